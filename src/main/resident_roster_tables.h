#pragma once
// The fixed roster of the 21 people who can ever live in the shelter: names, carrying
// capacities, profile entries, portraits and standing figures, all keyed by resident id in the
// save contract's roster order. The tables never change; a running game keeps its own copy of
// the profile entries (the metadata map) whose join days it updates.

#include "common/record.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// A constant table keyed by resident id that keeps the roster order.
template <typename T>
class RosterTable {
public:
    void insert(const QString& id, const T& value) {
        if (!values_.contains(id)) ids_.append(id);
        values_.insert(id, value);
    }
    const QStringList& ids() const { return ids_; }
    int size() const { return ids_.size(); }
    bool contains(const QString& id) const { return values_.contains(id); }
    T value(const QString& id, const T& fallback = T()) const {
        return values_.value(id, fallback);
    }
    QMap<QString, T> to_map() const {
        QMap<QString, T> map;
        for (auto it = values_.begin(); it != values_.end(); ++it) map.insert(it.key(), it.value());
        return map;
    }

private:
    QStringList ids_;
    QHash<QString, T> values_;
};

class ResidentRosterTables {
public:
    ResidentRosterTables() = delete;

    static constexpr double FALLBACK_CAPACITY_KG = 10.0;

    // Built on first use from GameStateContract::RESIDENT_IDS, so the tables cannot drift from
    // the save's roster.
    static const RosterTable<QString>& RESIDENT_NAMES();
    static const RosterTable<double>& RESIDENT_CAPACITIES();
    // ResidentMetadataEntry per resident: display_name, age, role, specialty, background,
    // strength, joined_absolute_day (1).
    static const RosterTable<Record>& RESIDENT_METADATA();
    static const RosterTable<QString>& RESIDENT_CARD_TEXTURES();
    static const RosterTable<QString>& COMBAT_RESIDENT_TEXTURES();

    // Lookups for ids that may be foreign or empty.
    static QString display_name_of(const QString& resident_id);  // the id itself when unknown
    static double capacity_of(const QString& resident_id);       // 10.0 kg when unknown
    static double party_capacity(const QStringList& resident_ids);
    static Record metadata_entry(const QString& resident_id);  // a fresh copy; empty when unknown

    // The per-game map (resident id -> ResidentMetadataEntry): a deep copy of RESIDENT_METADATA,
    // all 21 entries in roster order.
    static Record new_metadata_map();
    // A join replaces the entry with a fresh built-in copy and records the join day, at least 1.
    // Returns false for an id outside the roster.
    static bool record_join(Record& metadata, const QString& resident_id,
                            qint64 joined_absolute_day);
    // Puts the built-in entry back (join day 1). Returns false for an id outside the roster.
    static bool reset_entry(Record& metadata, const QString& resident_id);
};
