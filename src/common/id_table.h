#pragma once
// A constant table keyed by the ids of one master list (common/game_ids.h): its keys follow the
// list's order, and a row whose key the list does not hold is dropped, so a table cannot speak
// of an id the game does not know. Readers supply their own fallback for a missing entry.

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

template <typename T>
class IdTable {
public:
    IdTable(const QStringList& master_ids, std::initializer_list<std::pair<QString, T>> rows)
        : master_ids_(master_ids) {
        for (const auto& [id, value] : rows) {
            if (master_ids.contains(id))
                values_.insert(id, value);
            else
                foreign_keys_.append(id);
        }
        for (const QString& id : master_ids) {
            if (values_.contains(id))
                ids_.append(id);
            else
                missing_ids_.append(id);
        }
    }

    // The keys, in master-list order.
    const QStringList& ids() const { return ids_; }
    int size() const { return int(ids_.size()); }
    bool contains(const QString& id) const { return values_.contains(id); }
    T value(const QString& id, const T& fallback = T()) const {
        return values_.value(id, fallback);
    }

    const QStringList& master_ids() const { return master_ids_; }
    // Ids of the master list without an entry.
    const QStringList& missing_ids() const { return missing_ids_; }
    // Keys of rows that were dropped (not in the master list).
    const QStringList& foreign_keys() const { return foreign_keys_; }

private:
    QStringList master_ids_;
    QStringList ids_;
    QStringList missing_ids_;
    QStringList foreign_keys_;
    QHash<QString, T> values_;
};
