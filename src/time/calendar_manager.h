#pragma once
// The game clock. It never moves by itself: callers advance it by minutes or whole days, and
// every advance ends with state_changed, from which the day cycle settles everything.

#include "common/game_ids.h"
#include "common/record.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CalendarManager : public QObject {
    Q_OBJECT
public:
    static constexpr int MINUTES_PER_DAY = game_ids::MINUTES_PER_DAY;
    static constexpr int DAYS_PER_SEASON = 30;
    static constexpr int SEASONS_PER_YEAR = 4;
    static constexpr int DAYS_PER_YEAR = DAYS_PER_SEASON * SEASONS_PER_YEAR;
    static constexpr int DAWN_START_MINUTES = 300;
    static constexpr int DAY_START_MINUTES = 480;
    static constexpr int DUSK_START_MINUTES = 1080;
    static constexpr int NIGHT_START_MINUTES = 1260;
    static constexpr qint64 MAX_YEAR = 1000000;
    inline static const QStringList& SEASON_IDS = game_ids::SEASON_IDS;

    explicit CalendarManager(QObject* parent = nullptr);

    int day = 1;
    qint64 year = 1;
    int time_minutes = DAY_START_MINUTES;
    QString season_id = QStringLiteral("spring");
    QString time_phase = QStringLiteral("day");

    void advance_minutes(qint64 minutes);
    void advance_day(qint64 days = 1);

    Record export_state() const;
    static QStringList state_validation_errors(const Record& state);
    bool restore_state(const Record& state, bool emit_changes = true);
    void notify_state_restored();

    static QString season_for_day(int day);
    static QString phase_for_minutes(int minutes);
    // absolute day = (year - 1) * 120 + day; absolute minutes = (absolute day - 1) * 1440 + minute.
    static qint64 absolute_day_of(qint64 year, int day);
    static qint64 absolute_minutes_of(qint64 year, int day, int time_minutes);
    qint64 absolute_day() const { return absolute_day_of(year, day); }
    qint64 absolute_minutes() const { return absolute_minutes_of(year, day, time_minutes); }

    // The process-wide service: "GameCalendar", or "CalendarManager" when there is none.
    static CalendarManager* find_service();

signals:
    void day_changed(int day, qint64 year);
    void time_changed(int time_minutes);
    void season_changed(const QString& season_id);
    void time_phase_changed(const QString& time_phase);
    void state_changed(int day, qint64 year, int time_minutes, const QString& season_id,
                       const QString& time_phase);

private:
    struct Snapshot {
        int day;
        qint64 year;
        int time_minutes;
        QString season_id;
        QString time_phase;
    };
    Snapshot snapshot() const;
    void roll_days(qint64 n);
    void announce_changes(const Snapshot& before);
};
