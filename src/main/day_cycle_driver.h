#pragma once
// The only place where elapsed game time is settled. The calendar never runs by itself; every
// change it announces is settled here against the world in one fixed order: the climate's
// mornings, rest and guard over the stretch, one pass of world steps for each midnight crossed,
// then the 05:00 rations. It announces what it settled; the main screen turns that into
// dialogs, toasts and auto-save requests.

#include "common/record.h"

#include <QObject>
#include <QString>

#include <functional>

class ShelterWorld;

class DayCycleDriver : public QObject {
    Q_OBJECT
public:
    // The steps, as step_started names them.
    inline static const QString STEP_CLIMATE = QStringLiteral("climate");
    inline static const QString STEP_REST = QStringLiteral("rest");
    inline static const QString STEP_MORTALITY = QStringLiteral("mortality");
    inline static const QString STEP_THREAT = QStringLiteral("threat");
    inline static const QString STEP_WEATHER = QStringLiteral("weather");
    inline static const QString STEP_EXPLORATION = QStringLiteral("exploration");
    inline static const QString STEP_ROOM_UPGRADE = QStringLiteral("room_upgrade");
    inline static const QString STEP_BUILDINGS = QStringLiteral("buildings");
    inline static const QString STEP_RECRUITMENT = QStringLiteral("recruitment");
    inline static const QString STEP_RATIONS = QStringLiteral("rations");

    // One day's room-upgrade step, run between the expedition cooldowns and the buildings.
    using RoomUpgradeStep = std::function<void(qint64 absolute_day)>;

    explicit DayCycleDriver(ShelterWorld& world, QObject* parent = nullptr);

    // The bookkeeping. Baselines come from the calendar when the driver is wired and after a
    // restore (reset_baselines); a total of 0 means no baseline, and nothing is settled.
    qint64 last_calendar_absolute_day = 1;
    qint64 last_calendar_total_minutes = 0;
    qint64 pending_world_day_advances = 0;  // midnights counted whose world steps have not run

    // Headless play: subscribes the two handlers below to the calendar service and takes the
    // baselines. The main screen instead connects the calendar to its own handlers, which call
    // these and then do the screen's part. Without a calendar nothing is subscribed.
    void connect_to_calendar();
    // Baselines from the calendar as it stands now, and no pending day.
    void reset_baselines();

    // `day_changed`: counts the midnights crossed (at least one) for the next settlement.
    void on_calendar_day_changed(int day, qint64 year);
    // `state_changed`: settles the stretch since the last baseline. A change announced while a
    // settlement runs is not settled inside it: it is queued and settled once the running one
    // has finished, so no stretch and no day is settled twice.
    void on_calendar_state_changed();

    // Loads a snapshot into the world and takes new baselines before the services announce
    // their restored state, so the load settles nothing and counts no day. Refused on the error
    // log while a settlement runs.
    bool restore_snapshot(const Record& snapshot);

    // The main screen plugs in its own room-upgrade step (with the sound, toast and syncs); an
    // empty step puts back the rule step of the world.
    void set_room_upgrade_step(RoomUpgradeStep step);

    bool is_settling() const { return settling_; }
    // The ClimateAdvanceReport of the last settlement; empty before the first.
    const Record& last_climate_report() const { return last_climate_report_; }

signals:
    // A calendar change crossed `days` midnights, the last being `absolute_day` (the main
    // screen asks for the `new_day` auto-save).
    void day_counted(qint64 absolute_day, qint64 days);
    // Just before a step runs: for the climate, rest and rations the day the stretch ends on,
    // for the world steps the day being passed. Listeners see the world as the step will.
    void step_started(const QString& step, qint64 absolute_day);
    // A stretch was settled: start_total_minutes, end_total_minutes, world_days (in order),
    // climate (the ClimateAdvanceReport), water_consumption_multiplier, cook_units,
    // passive_food_reduction and ration_shortage_pending.
    void stretch_settled(const Record& report);

private:
    void _settle_once();
    Record _settle_stretch(qint64 start_total_minutes, qint64 end_total_minutes);
    Record _advance_pending_world_days();
    void _step(const QString& step, qint64 absolute_day);

    ShelterWorld& world_;
    RoomUpgradeStep room_upgrade_step_;
    Record last_climate_report_ = Record::object();
    bool settling_ = false;
    bool change_queued_ = false;
};
