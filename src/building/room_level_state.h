#pragma once
// The authoritative room levels and the one room upgrade under way, with its builders and day
// countdown. A plain object owned by the main screen; it announces nothing, readers poll it.

#include "common/game_ids.h"
#include "building/room_upgrade_catalog.h"
#include "common/record.h"

#include <QString>
#include <QStringList>

class RoomLevelState {
public:
    inline static const QStringList& UPGRADE_ROOM_IDS = game_ids::UPGRADE_ROOM_IDS;

    RoomLevelState();

    RoomLevelMap room_levels;
    QString active_upgrade_room_id;
    QStringList assigned_builder_ids;
    qint64 construction_started_absolute_day = 0;
    qint64 last_progress_absolute_day = 0;
    qint64 construction_days_remaining = 0;
    int target_room_level = 1;
    // Configuration from the recruitment data; never saved.
    int maximum_bedroom_level = 10;

    void configure_maximum_bedroom_level(int level);

    // Starts the room's next level. Pays nothing: the caller pays after a true result.
    bool start_upgrade(const QString& room_id, const QStringList& builder_ids, qint64 absolute_day,
                       qint64 duration_days);
    Record upgrade_rule(const QString& room_id) const;
    int maximum_level(const QString& room_id) const;
    int room_level(const QString& room_id) const { return room_levels.value(room_id, 1); }
    int daily_threat_pressure() const;
    int passive_food_reduction() const;

    // One countdown step (RoomUpgradeProgress): empty, running or completed.
    Record advance_to_day(qint64 absolute_day);

    Record export_state() const;
    // Loads without checks; validate a saved section on a scratch copy first.
    void restore_state(const Record& section);
    QStringList state_validation_errors() const;

private:
    void clear_upgrade();
};
