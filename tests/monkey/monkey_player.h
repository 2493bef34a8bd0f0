#pragma once
// A seeded random player on the real application root, offscreen, on stepped clocks: it taps
// what a player could tap on the screen as it stands (shown, enabled and not covered, picked in
// object-name order so a seed always plays the same game), drags and turns the wheel over lists,
// presses Escape and lets the game's time run. After every action nothing may be on the error
// log and no save of the game may have failed; every few actions it checks that the day can
// still be ended from where it stands, and that the game as it stands saves and loads back into
// a fresh game as the same snapshot. A Continue must bring back exactly the game in the file.

#include "app/app_fixture.h"
#include "common/record.h"
#include "common/seeded_random.h"
#include "support/error_log_capture.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>

class QAbstractScrollArea;

class MonkeyPlayer {
public:
    struct Stats {
        int actions = 0;
        int taps = 0;
        int games = 0;
        int continues = 0;
        int days_ended = 0;  // new days a game went on to
        int fights = 0;
        int saves = 0;  // saves the games wrote
        int round_trips = 0;
        int routes = 0;
        QSet<QString> controls;  // names of the controls tapped
        qint64 last_day = 1;
    };

    MonkeyPlayer(AppFixture& app, std::uint64_t seed);

    // Plays `actions` actions with the full checks every `check_every`; empty when all held,
    // else what failed, with the seed, the action and the last actions that led there.
    QString play(int actions, int check_every, QSize window = QSize(1080, 1920));

    const Stats& stats() const { return stats_; }
    QString summary() const;
    // The distinct warnings the run logged (they fail nothing, but are worth a look).
    QStringList warnings() const;

    // The game's snapshot as it comes back from a save file, in a fresh headless game on
    // services of its own; the differences from `live` (empty when equal).
    static QString round_trip_differences(const MainScreen& game, const QString& file);
    // Two snapshots as the file keeps them: normalised, without the save stamp, keys sorted.
    static QString snapshot_differences(const Record& expected, const Record& actual);

private:
    // One random action; false when the run already failed.
    void act();
    void tap_control();
    void tap_anywhere();
    static bool leaves_the_game(const QWidget* control);
    void drag_list();
    void wheel_list();
    void press_escape();
    void step_game(double seconds);
    void settle();

    // After each action: the log, the saves, a new game's hooks, a Continue's load.
    void after_action();
    void check_route_to_end_of_day();
    void check_round_trip();
    // Among what stands in the way, the moves that lead on towards the end of the day.
    static QList<QWidget*> route_hints(const QList<QWidget*>& controls);

    // What a player could press now, in object-name order.
    QList<QWidget*> reachable_controls() const;
    QList<QAbstractScrollArea*> reachable_lists() const;
    bool reachable(const QWidget* widget) const;
    bool fighting() const;
    void click_at(const QPoint& at);
    void tap(QWidget* control);

    // The root as it stands, as <name>.png under $QUORVANE_TEST_OUTPUT.
    void save_picture(const QString& name);
    void note(const QString& what);
    void fail(const QString& why);

    AppFixture& f_;
    const std::uint64_t seed_;
    SeededRandom random_;
    ErrorLogCapture log_;
    QPointer<MainScreen> hooked_game_;
    QStringList save_failures_;
    qsizetype toasts_seen_ = 0;
    QPointer<MainScreen> counted_game_;  // the game whose days are being counted
    qint64 counted_day_ = 0;
    bool was_fighting_ = false;
    bool continue_pressed_ = false;
    Record continue_expected_;
    int action_ = 0;
    QStringList trail_;
    QSet<const QWidget*> last_offered_;  // what the previous tap could choose from
    QString failure_;
    Stats stats_;
    // The context of the hooks on each game's saves: the fixture's game outlives the player and
    // still saves when the fixture shuts down, so the hooks end with the player. Last, so it
    // goes first.
    QObject hooks_;
};
