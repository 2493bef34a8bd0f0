#pragma once
// One enemy's mechanic during a fight: its timed state (telegraph, hide, stance) and the counters
// its rules keep. Made fresh for every fight and never saved.

#include "common/record.h"

#include <QString>

struct MonsterMechanicState {
    QString mechanic_id;  // empty: the enemy has no mechanic
    QString state = QStringLiteral("idle");
    double telegraph_elapsed = 0.0;
    double telegraph_duration = 0.0;
    int attack_count = 0;
    bool countered = false;
    int armor_layers = 0;
    int hit_count = 0;
    bool empowered = false;
    bool waiting = false;
    QString last_weapon_id;
    int repeat_count = 0;
    QString mimicked_resident_id;
    int threshold_index = 0;
    int pending_triggers = 0;

    bool has_mechanic() const { return !mechanic_id.isEmpty(); }
    bool is_idle() const { return state == QStringLiteral("idle"); }
    // The record form; empty for an enemy without a mechanic.
    Record to_record() const;
};
