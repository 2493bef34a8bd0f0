#pragma once
// The fixed rule book of room upgrades: materials, duration, effect texts and prerequisite of
// each room's next level. Stateless; every lookup hands out an independent copy.

#include "common/record.h"

#include <QString>
#include <QStringList>

// Room id -> level, kept in the order the levels were set (the save keeps its key order).
// Readers treat a missing room as level 1.
class RoomLevelMap {
public:
    RoomLevelMap() = default;
    RoomLevelMap(std::initializer_list<std::pair<QString, int>> entries);

    int value(const QString& room_id, int fallback = 1) const;
    bool contains(const QString& room_id) const;
    // Replaces the level in place, or appends the room.
    void insert(const QString& room_id, int level);
    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }
    QStringList keys() const;
    const std::vector<std::pair<QString, int>>& entries() const { return entries_; }

    Record to_record() const;

    bool operator==(const RoomLevelMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<std::pair<QString, int>> entries_;
};

class RoomUpgradeCatalog {
public:
    RoomUpgradeCatalog() = delete;

    // room id -> target level (as text) -> RoomUpgradeRule. The bedroom's rules are computed.
    static const Record FIXED_RULES;

    static Record upgrade_rule(const QString& room_id, int target_level, int maximum_bedroom_level);
    static int maximum_level(const QString& room_id, int maximum_bedroom_level);
    static bool prerequisite_met(const Record& rule, const RoomLevelMap& room_levels);
    static QString prerequisite_text(const Record& rule);
    static QString room_short_name(const QString& room_id);

    // 2 for each of kitchen, hall and workshop at level 2 or more.
    static int daily_threat_pressure(const RoomLevelMap& room_levels);
    // 1 from kitchen level 3 on.
    static int passive_food_reduction(const RoomLevelMap& room_levels);

private:
    static Record bedroom_rule(int target_level, int maximum_bedroom_level);
};
