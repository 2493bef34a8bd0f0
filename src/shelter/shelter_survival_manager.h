#pragma once
// What the rest and guard posts do over elapsed game time, and the safety value of the guards.
// Keeps nothing between calls and is not saved.

#include "common/game_ids.h"
#include "common/record.h"
#include "residents/resident_vitals.h"

#include <QObject>
#include <QString>

class ShelterSurvivalManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MINUTES_PER_DAY = game_ids::MINUTES_PER_DAY;
    static constexpr qint64 NIGHT_START_MINUTES = 1260;  // 21:00
    static constexpr qint64 NIGHT_END_MINUTES = 300;     // 05:00
    static constexpr double SLEEP_ENERGY_PER_HOUR = 4.0;
    static constexpr double REST_HEALTH_PER_HOUR = 1.0;
    static constexpr double REST_HEALTH_VITAL_THRESHOLD = 50.0;
    static constexpr double GUARD_ENERGY_COST_PER_HOUR = 3.0;
    static constexpr int BASE_SAFETY = 25;
    static constexpr int GUARD_SAFETY_BONUS = 35;
    inline static const QString REST_RECOVERY_CAUSE = QStringLiteral("rest_recovery");

    explicit ShelterSurvivalManager(QObject* parent = nullptr);

    // Rest and guard effects over [start, end) in absolute minutes. `tasks` is the
    // TaskAssignmentMap (resident id to task id, expedition members as "away"); the multiplier is
    // the climate's rest factor for the same stretch.
    void advance_time(qint64 start_total_minutes, qint64 end_total_minutes, const Record& tasks,
                      const ResidentVitalsMap& vitals_by_resident,
                      double rest_recovery_multiplier = 1.0);
    static int calculate_safety(int guard_count);
    // Minutes of [start, end) that fall between 21:00 and 05:00 of any day.
    static qint64 night_minutes_between(qint64 start_total_minutes, qint64 end_total_minutes);
};
