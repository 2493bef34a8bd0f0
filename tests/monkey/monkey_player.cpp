/*
 * Drives the application with seeded random input and checks it as it goes. play() alternates
 * act(), which picks one move by a weighted roll, with after_action(), which lets posted events
 * run, hooks a newly started game's save signals and looks for logged errors and failed saves;
 * every few actions the costlier round-trip and route checks follow. The random choices share one
 * generator, so adding, dropping or reordering a draw changes what a seed plays from there on. The
 * first failure is kept in failure_, which ends the loops, together with the trail of recent
 * moves.
 */
#include "monkey/monkey_player.h"

#include "combat/combat_manager.h"
#include "common/service_registry.h"
#include "main/day_cycle_driver.h"
#include "main/shelter_world.h"
#include "save/game_save_coordinator.h"
#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "weather/weather_sequence_manager.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

// Moves a failure report looks back on. Route checks write to the same trail, so a long route
// pushes out the actions before it.
constexpr int TRAIL_LENGTH = 24;
// A route to the end of the day may take this many guided moves (fights take the most).
constexpr int ROUTE_MOVES = 400;

// An unnamed object shows as its class, such as <QLabel>, so no step of a path is blank.
QString name_of(const QObject* object) {
    const QString name = object->objectName();
    return name.isEmpty() ? QStringLiteral("<%1>").arg(object->metaObject()->className()) : name;
}

// Where a widget sits in the tree, by names, for failure output.
QString path_of(const QWidget* widget, const QWidget* root) {
    // Climbs from the widget and prepends, so the outermost name comes first. The root itself is
    // left out.
    QStringList parts;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget())
        parts.prepend(name_of(w));
    return parts.join(QLatin1Char('/'));
}

// The services a fresh game is built on, in place of the registered ones while this lives, so
// loading into it leaves the running game's calendar and weather alone.
struct BorrowedServices {
    // Parent of both services. Declared first, it exists before they are created and is destroyed
    // after the members that follow.
    QObject root;
    CalendarManager* const calendar = new CalendarManager(&root);
    WeatherSequenceManager* const weather = new WeatherSequenceManager(&root);
    // Looked up while the members are initialised, before the constructor body registers the
    // replacements; after that the lookup would only find the borrowed ones.
    QObject* const previous_calendar = ServiceRegistry::find(QStringLiteral("GameCalendar"));
    QObject* const previous_weather = ServiceRegistry::find(WeatherSequenceManager::SERVICE_NAME);

    BorrowedServices() {
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
        ShelterWorld::reset_services_for_new_game(calendar, weather);
    }
    // The body runs before root deletes the borrowed services, so the registry already points back
    // at the previous ones when they go.
    ~BorrowedServices() {
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), previous_calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, previous_weather);
    }
};

// The base is built first and torn down last, so the world and its driver live wholly within the
// time the borrowed services are registered.
struct FreshGame : BorrowedServices {
    ShelterWorld world{&root};
    DayCycleDriver driver{world};
};

// Both sides of a comparison pass through here. The save time and version are dropped because they
// describe the act of saving, not the game, and the trip through text leaves plain JSON, whose
// objects compare without regard to key order.
nlohmann::json as_file_keeps_it(const Record& snapshot) {
    Record normalized = GameStateContract::normalized_snapshot(snapshot);
    if (normalized.is_object()) {
        normalized.erase("saved_at_unix");
        normalized.erase("save_version");
    }
    return nlohmann::json::parse(normalized.dump());
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(AppFixture& app, std::uint64_t seed)
    : f_(app), seed_(seed), random_(seed) {}

// Each arg() fills the lowest-numbered marker still open, so the calls must stay in the order of
// the numbers.
QString MonkeyPlayer::summary() const {
    return QStringLiteral(
               "seed %1: %2 actions, %3 taps, %4 games (%5 continued), %6 days ended, day %7 "
               "reached, %8 fights, %9 saves, %10 round trips, %11 routes, %12 controls")
        .arg(seed_)
        .arg(stats_.actions)
        .arg(stats_.taps)
        .arg(stats_.games)
        .arg(stats_.continues)
        .arg(stats_.days_ended)
        .arg(stats_.last_day)
        .arg(stats_.fights)
        .arg(stats_.saves)
        .arg(stats_.round_trips)
        .arg(stats_.routes)
        .arg(stats_.controls.size());
}

// Keeps the first of each repeated warning, in the order they were logged.
QStringList MonkeyPlayer::warnings() const {
    QStringList distinct = log_.warnings();
    distinct.removeDuplicates();
    return distinct;
}

// The title screen is checked too, before any action. check_every must not be zero, as it is a
// divisor.
QString MonkeyPlayer::play(int actions, int check_every, QSize window) {
    f_.start_at_title(window);
    after_action();
    for (action_ = 1; action_ <= actions && failure_.isEmpty(); ++action_) {
        act();
        ++stats_.actions;
        if (failure_.isEmpty()) after_action();
        // The last action gets the full checks even off the beat: 310 actions with a check every
        // 25 give 12 regular ones and one more at 310. The route check plays real moves and may
        // draw random numbers, so a seed replays the same game only with the same check_every.
        if (failure_.isEmpty() && (action_ % check_every == 0 || action_ == actions)) {
            check_round_trip();
            if (failure_.isEmpty()) check_route_to_end_of_day();
        }
    }
    return failure_;
}

// ---------------------------------------------------------------------------------------------
// Actions

void MonkeyPlayer::act() {
    // The thresholds cut 0 to 99 into shares: 58 for control taps, 3 for blind taps, 7 for drags,
    // 4 for the wheel, 4 for Escape, 20 for short clock steps and 4 for long ones. A roll of 60 is
    // a blind tap, 61 a drag.
    const int roll = int(random_.randi_range(0, 99));
    if (roll < 58) {
        tap_control();
    } else if (roll < 61) {
        tap_anywhere();
    } else if (roll < 68) {
        drag_list();
    } else if (roll < 72) {
        wheel_list();
    } else if (roll < 76) {
        press_escape();
    } else if (roll < 96) {
        step_game(random_.randf_range(0.05, 2.5));
    } else {
        // Long enough for the interval auto-save and the toasts to run out.
        step_game(random_.randf_range(20.0, 100.0));
    }
}

void MonkeyPlayer::tap_control() {
    const QList<QWidget*> controls = reachable_controls();
    // With nothing to press, time passes instead, so the action is not wasted.
    if (controls.isEmpty()) {
        step_game(0.5);
        return;
    }
    // The end of the day is one button among dozens; lean on it a little so days go by.
    QWidget* advance = f_.app.game ? f_.app.game->management_ui.advance_day_button : nullptr;
    // One chance in four, rolled only when the button can be pressed. This way out leaves
    // last_offered_ as it was.
    if (advance && controls.contains(advance) && random_.randi_range(0, 3) == 0) {
        tap(advance);
        return;
    }
    // A player follows what a tap opened (a card's sheet, a dialog's answers) more often than
    // not, and seldom walks out of a game; both keep games going deep enough to matter.
    QList<QWidget*> fresh;
    // The old set is compared by address and never dereferenced, since its widgets may have been
    // deleted by now.
    for (QWidget* w : controls)
        if (!last_offered_.contains(w)) fresh << w;
    last_offered_.clear();
    for (QWidget* w : controls) last_offered_.insert(w);
    // The coin is tossed only when something new has appeared; otherwise the pool is everything on
    // offer.
    const QList<QWidget*>& pool =
        !fresh.isEmpty() && random_.randi_range(0, 1) == 0 ? fresh : controls;
    QWidget* pick = pool[int(random_.randi_range(0, pool.size() - 1))];
    // Nine times in ten such a pick is drawn again, once, and the second draw stands whatever it
    // is. One leaving button among ten comes up in 0.1 x (0.1 + 0.9 x 0.1) = 1.9 percent of picks
    // instead of 10; alone in the pool it is still pressed.
    if (leaves_the_game(pick) && random_.randi_range(0, 9) != 0)
        pick = pool[int(random_.randi_range(0, pool.size() - 1))];
    tap(pick);
}

// Matched by object name, so a renamed button has to be renamed here as well.
bool MonkeyPlayer::leaves_the_game(const QWidget* control) {
    static const QStringList names = {QStringLiteral("ReturnTitleButton"),
                                      QStringLiteral("ClearSaveButton"),
                                      QStringLiteral("ConfirmNewGame")};
    return names.contains(control->objectName());
}

void MonkeyPlayer::tap_anywhere() {
    // Any point of the root will do, so this also hits gaps, labels and disabled controls that
    // tap_control() passes over.
    const QPoint at(int(random_.randi_range(0, f_.app.width() - 1)),
                    int(random_.randi_range(0, f_.app.height() - 1)));
    QWidget* under = f_.app.childAt(at);
    // Noted before the click, which may close or delete what lies there.
    note(QStringLiteral("tap at (%1, %2) on %3")
             .arg(at.x())
             .arg(at.y())
             .arg(under ? path_of(under, &f_.app) : QStringLiteral("the root")));
    click_at(at);
}

void MonkeyPlayer::drag_list() {
    const QList<QAbstractScrollArea*> lists = reachable_lists();
    if (lists.isEmpty()) {
        tap_control();
        return;
    }
    QAbstractScrollArea* list = lists[int(random_.randi_range(0, lists.size() - 1))];
    QWidget* viewport = list->viewport();
    // The visible part of the viewport in root coordinates, drawn in by 4 pixels a side to keep
    // off the border. A part only 8 pixels high shrinks to nothing, and the drag is skipped.
    const QRect area = QRect(viewport->mapTo(&f_.app, QPoint(0, 0)), viewport->size())
                           .intersected(f_.app.rect())
                           .adjusted(4, 4, -4, -4);
    if (area.isEmpty()) return;
    const QPoint start(int(random_.randi_range(area.left(), area.right())),
                       int(random_.randi_range(area.top(), area.bottom())));
    // One drag in five goes sideways; the sign of the distance picks the direction.
    const bool sideways = random_.randi_range(0, 4) == 0;
    const int distance = int(random_.randi_range(-900, 900));
    const QPoint move = sideways ? QPoint(distance, 0) : QPoint(0, distance);
    const int steps = int(random_.randi_range(1, 8));
    // Records the move as drawn; the pointer itself may stop earlier, at the screen's edge.
    note(QStringLiteral("drag %1 by (%2, %3) from (%4, %5)")
             .arg(path_of(list, &f_.app))
             .arg(move.x())
             .arg(move.y())
             .arg(start.x())
             .arg(start.y()));
    QWindow* window = f_.app.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // A finger stops at the edge of the screen.
    const QRect screen = f_.app.rect();
    const auto on_screen = [&screen](const QPoint& p) {
        return QPoint(std::clamp(p.x(), screen.left(), screen.right()),
                      std::clamp(p.y(), screen.top(), screen.bottom()));
    };
    // Evenly spaced points: 900 pixels in 4 steps pass 225, 450, 675 and 900. Each is clamped by
    // itself, so from y = 1500 in a window 1920 high the pointer stays at 1919 once it gets there.
    // The last one is also where the button is released.
    for (int s = 1; s <= steps; ++s) QTest::mouseMove(window, on_screen(start + move * s / steps));
    QTest::mouseRelease(window, Qt::LeftButton, {}, on_screen(start + move));
}

void MonkeyPlayer::wheel_list() {
    const QList<QAbstractScrollArea*> lists = reachable_lists();
    if (lists.isEmpty()) {
        step_game(0.3);
        return;
    }
    QAbstractScrollArea* list = lists[int(random_.randi_range(0, lists.size() - 1))];
    QWidget* viewport = list->viewport();
    const QRect area =
        QRect(viewport->mapTo(&f_.app, QPoint(0, 0)), viewport->size()).intersected(f_.app.rect());
    if (area.isEmpty()) return;
    const QPoint at(int(random_.randi_range(area.left(), area.right())),
                    int(random_.randi_range(area.top(), area.bottom())));
    // The event goes to the topmost widget at the point, as with a real wheel, so something lying
    // over the list receives it first.
    QWidget* under = f_.app.childAt(at);
    if (!under) return;
    const int notches = int(random_.randi_range(-6, 6));
    note(QStringLiteral("wheel %1 notches over %2").arg(notches).arg(path_of(under, &f_.app)));
    const QPointF local = under->mapFrom(&f_.app, at);
    // A notch is 120 units in Qt, and negative units scroll down: 3 notches send -360, towards the
    // end of the list.
    QWheelEvent event(local, under->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
}

void MonkeyPlayer::press_escape() {
    // The key goes where the focus is, unless that widget is hidden or in another window. Then the
    // visible game screen gets it, or the root when there is none.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &f_.app || !target->isVisible())
        target = f_.app.game && f_.app.game->isVisible() ? static_cast<QWidget*>(f_.app.game)
                                                         : static_cast<QWidget*>(&f_.app);
    note(QStringLiteral("Escape on %1").arg(path_of(target, &f_.app)));
    QTest::keyClick(target, Qt::Key_Escape);
}

// Steps one clock only: the game's as soon as a game exists, else the root's, which runs the
// menus.
void MonkeyPlayer::step_game(double seconds) {
    if (f_.app.game) {
        note(QStringLiteral("game clock +%1 s").arg(seconds, 0, 'f', 2));
        f_.app.game->time_domain().step(seconds);
    } else {
        note(QStringLiteral("menu clock +%1 s").arg(seconds, 0, 'f', 2));
        f_.app.time_domain().step(seconds);
    }
}

void MonkeyPlayer::tap(QWidget* control) {
    ++stats_.taps;
    // A set, so repeated taps on one control count once in the summary.
    stats_.controls.insert(control->objectName());
    if (control->objectName() == QLatin1String("ContinueButton")) {
        // What the file holds now is what the game must come back as.
        SaveManager reader;
        const Record loaded = reader.load_snapshot(SaveManager::DEFAULT_SAVE_PATH);
        // The file is read before the click, and after_action() compares the started game with it.
        // If the file does not load, the flag stays false and nothing is compared.
        continue_pressed_ = rec::get_flag(loaded, "ok");
        continue_expected_ = rec::get_record(loaded, "snapshot");
    }
    // The same point that reachable() tested, so the click lands on this control or a child of it.
    const QPoint at = control->mapTo(&f_.app, control->rect().center());
    QString text;
    // Sliders have no caption and are noted by path alone.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text().simplified().left(24);
    note(QStringLiteral("tap %1%2")
             .arg(path_of(control, &f_.app))
             .arg(text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text)));
    click_at(at);
}

// Sent to the window rather than to a widget, so Qt's own hit test picks the receiver and a
// covering overlay takes the click.
void MonkeyPlayer::click_at(const QPoint& at) {
    QTest::mouseClick(f_.app.windowHandle(), Qt::LeftButton, {}, at);
}

// What the event loop does between two taps: posted events, layouts, deferred deletes.
void MonkeyPlayer::settle() {
    // The order matters: handlers run here may call deleteLater(), and processEvents() does not
    // carry out those deletions by itself. The second call does, so widgets on their way out are
    // not found by the next search.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------------
// What can be reached

bool MonkeyPlayer::reachable(const QWidget* widget) const {
    // Visible in Qt's sense says nothing about being covered or scrolled out of view, which the
    // test of the centre below settles.
    if (!widget || !widget->isVisible() || !widget->isEnabled() || widget->window() != &f_.app)
        return false;
    const QPoint centre = widget->mapTo(&f_.app, widget->rect().center());
    if (!f_.app.rect().contains(centre)) return false;
    // childAt() returns the deepest child, so a label inside a button counts as the button. Only
    // the centre is asked: a control covered there is out of reach even if an edge shows.
    const QWidget* under = f_.app.childAt(centre);
    return under && (under == widget || widget->isAncestorOf(under));
}

QList<QWidget*> MonkeyPlayer::reachable_controls() const {
    QList<QWidget*> controls;
    for (QAbstractButton* button : f_.app.findChildren<QAbstractButton*>())
        if (reachable(button)) controls << button;
    // Scroll bars are sliders to Qt, but lists are moved by drags and the wheel here.
    for (QAbstractSlider* slider : f_.app.findChildren<QAbstractSlider*>())
        if (!qobject_cast<QScrollBar*>(slider) && reachable(slider)) controls << slider;
    // Sorting by name rather than by address keeps replays the same, and the stable sort leaves
    // controls of equal name in the order they were found.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
        return a->objectName() < b->objectName();
    });
    return controls;
}

QList<QAbstractScrollArea*> MonkeyPlayer::reachable_lists() const {
    QList<QAbstractScrollArea*> lists;
    for (QAbstractScrollArea* list : f_.app.findChildren<QAbstractScrollArea*>()) {
        if (!list->isVisible()) continue;
        // Reachable when the pointer lands inside it somewhere near its middle.
        const QWidget* viewport = list->viewport();
        // The viewport's middle is tested, not the whole area's. Unlike in reachable(), a disabled
        // list still counts.
        const QPoint centre = viewport->mapTo(&f_.app, viewport->rect().center());
        const QWidget* under = f_.app.rect().contains(centre) ? f_.app.childAt(centre) : nullptr;
        if (under && (under == list || list->isAncestorOf(under))) lists << list;
    }
    std::stable_sort(lists.begin(), lists.end(), [](const QWidget* a, const QWidget* b) {
        return a->objectName() < b->objectName();
    });
    return lists;
}

// False without a game or a combat manager, so callers need not check for either.
bool MonkeyPlayer::fighting() const {
    return f_.app.game && f_.app.game->combat_manager && f_.app.game->combat_manager->is_active();
}

// ---------------------------------------------------------------------------------------------
// Checks

void MonkeyPlayer::after_action() {
    // Events run first, as they may bring up or remove the game screen that is read next.
    settle();
    MainScreen* game = f_.app.game;
    // hooked_game_ turns null when its game is destroyed, so a later game counts as new even at
    // the same address. A game that has not started yet is looked at again after the next action.
    if (game != hooked_game_ && game && game->is_started()) {
        hooked_game_ = game;
        ++stats_.games;
        // Connected once per game, so no save counts twice; one written before this point is not
        // counted.
        QObject::connect(game->save_manager, &SaveManager::save_completed, &hooks_,
                         [this](const QString&) { ++stats_.saves; });
        QObject::connect(game->save_manager, &SaveManager::save_failed, &hooks_,
                         [this](const QString& path, const QString& error) {
                             save_failures_ << QStringLiteral("%1: %2").arg(path, error);
                         });
        if (continue_pressed_) {
            ++stats_.continues;
            // Compared at once, before another action can move the game on from what was loaded.
            const QString differences =
                snapshot_differences(continue_expected_, game->save_coordinator->create_snapshot());
            if (!differences.isEmpty())
                return fail(QStringLiteral("Continue brought back another game than the file "
                                           "holds:\n") +
                            differences);
        }
    }
    // Cleared even when no game started, so a later game is not held against this file.
    continue_pressed_ = false;

    if (!log_.messages().isEmpty())
        return fail(QStringLiteral("error log: ") + log_.messages().join(QStringLiteral(" | ")));
    if (!save_failures_.isEmpty())
        return fail(QStringLiteral("a save failed: ") + save_failures_.join(QStringLiteral(" | ")));
    // Goes on from where the last call stopped, so each toast is looked at once.
    for (; toasts_seen_ < f_.toasts.size(); ++toasts_seen_) {
        const QString& toast = f_.toasts[toasts_seen_];
        // Matches the displayed words for "save failed", so the two have to change together.
        if (toast.contains(QStringLiteral("保存失败")))
            return fail(QStringLiteral("toast: ") + toast);
    }

    if (game && game->is_started()) {
        const bool now = fighting();
        // Counts the change from no fight to a fight, as seen between actions; one that begins and
        // ends within a single action goes unseen.
        if (now && !was_fighting_) ++stats_.fights;
        was_fighting_ = now;
        if (CalendarManager* calendar = game->_get_calendar()) {
            const qint64 day = calendar->absolute_day();
            // Only growth within one game counts: going from day 3 to day 5 adds 2, while another
            // game just sets a new starting day.
            if (game == counted_game_ && day > counted_day_)
                stats_.days_ended += int(day - counted_day_);
            counted_game_ = game;
            counted_day_ = day;
            stats_.last_day = std::max(stats_.last_day, day);
        }
    }
}

// The day can always be ended: from here, going back (Escape), letting time run, fighting on
// and opening the management tab lead to a pressable end-of-day button within a bounded number
// of moves. The button itself is not pressed.
void MonkeyPlayer::check_route_to_end_of_day() {
    if (!f_.app.game || !f_.app.game->is_started()) return;
    ++stats_.routes;
    note(QStringLiteral("-- route to the end of the day --"));
    for (int move = 0; move < ROUTE_MOVES && failure_.isEmpty(); ++move) {
        // Read anew each time round, since the last move may have closed the game.
        MainScreen* game = f_.app.game;
        if (!game) return fail(QStringLiteral("the route to the end of the day left the game"));
        if (reachable(game->management_ui.advance_day_button)) return;
        QWidget* tab = game->shell_ui.navigation_buttons.value(MainScreen::TAB_MANAGEMENT);
        // Outside a fight the tab is pressed whenever it can be. Otherwise the moves go in fours:
        // 0 and 2 answer what is on screen, 1 presses Escape and 3 lets a second pass.
        if (!fighting() && reachable(tab)) {
            tap(tab);
        } else if (move % 4 == 1) {
            press_escape();
        } else if (move % 4 == 3) {
            step_game(1.0);
        } else {
            // Whatever stands in the way (a fight, a dialog, an overlay) is answered by what it
            // offers; leaving for the title is no way to end the day.
            QList<QWidget*> controls = reachable_controls();
            controls.removeIf([](const QWidget* w) {
                const QString name = w->objectName();
                return name == QLatin1String("SettingsButton") ||
                       name == QLatin1String("ReturnTitleButton");
            });
            // Short of food and water, giving nothing always fits the stock, and the
            // confirmation then ends the day; a blind walk over the rows seldom finds it.
            const QList<QWidget*> forward = route_hints(controls);
            // Hints replace the whole offer, so the random pick below falls among them alone.
            if (!forward.isEmpty()) controls = forward;
            if (controls.isEmpty())
                step_game(0.5);
            else
                tap(controls[int(random_.randi_range(0, controls.size() - 1))]);
        }
        // Route moves get the same checks as ordinary actions, and a failure found here ends the
        // loop.
        after_action();
    }
    if (!failure_.isEmpty()) return;
    QStringList offered;
    // Lists what could still be pressed, to show where the route got stuck.
    for (QWidget* w : reachable_controls()) offered << path_of(w, &f_.app);
    fail(QStringLiteral("dead end: no way to the end of the day in %1 moves; offered: %2")
             .arg(ROUTE_MOVES)
             .arg(offered.join(QStringLiteral(", "))));
}

// An empty result means no advice, and the caller then picks from everything on offer.
QList<QWidget*> MonkeyPlayer::route_hints(const QList<QWidget*>& controls) {
    QList<QWidget*> confirm;
    QList<QWidget*> withhold;
    for (QWidget* w : controls) {
        const QString name = w->objectName();
        if (name == QLatin1String("ConfirmRationButton")) confirm << w;
        if (name.endsWith(QLatin1String("_withhold"))) withhold << w;
    }
    // The dialog keeps the stock it found: when some was lost since (a gate fight fled), it
    // refuses the split it offered, and cutting back is the way on.
    const auto* hint =
        withhold.isEmpty()
            ? nullptr
            : withhold.first()->window()->findChild<QLabel*>(QStringLiteral("RationHint"));
    // The hint says that the split exceeds the stock. Both kinds are returned, so with three
    // withhold buttons and one confirm, three picks in four cut a ration and the fourth tries to
    // confirm.
    if (hint && hint->text().startsWith(QStringLiteral("当前分配超过库存")))
        return withhold + confirm;
    // Confirming comes alone when it can be pressed; withholding is advised only while it cannot.
    if (!confirm.isEmpty()) return confirm;
    return withhold;
}

// Does nothing unless the output folder is set. A picture that cannot be written does not fail the
// run.
void MonkeyPlayer::save_picture(const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    f_.app.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

void MonkeyPlayer::check_round_trip() {
    // QV_MONKEY_PICTURES=1 keeps the screen at every full check, to see where the seeds go.
    static const bool pictures = qEnvironmentVariableIsSet("QV_MONKEY_PICTURES");
    // Taken before the early return below, so titles and fights are pictured as well. The action
    // number is padded, 25 becoming 00025, to keep the files in order.
    if (pictures)
        save_picture(
            QStringLiteral("monkey_seed_%1_%2").arg(seed_).arg(action_, 5, 10, QLatin1Char('0')));
    MainScreen* game = f_.app.game;
    if (!game || !game->is_started() || fighting()) return;  // the game never saves in a fight
    ++stats_.round_trips;
    // The same file in the fixture's folder is used for each check.
    const QString file = QDir(f_.path()).filePath(QStringLiteral("monkey_round_trip.json"));
    const QString differences = round_trip_differences(*game, file);
    if (!differences.isEmpty()) fail(QStringLiteral("save and load disagree:\n") + differences);
}

QString MonkeyPlayer::round_trip_differences(const MainScreen& game, const QString& file) {
    const Record live = game.save_coordinator->create_snapshot();
    // The running game's own rules judge the snapshot both when it is written and when it is read
    // back.
    const auto validator = [&game](const Record& snapshot) {
        return game.save_coordinator->validation_errors(snapshot);
    };
    // A separate manager, so this save does not reach the hooks on the game's own and is not
    // counted in its saves.
    SaveManager writer;
    QString error;
    QObject::connect(&writer, &SaveManager::save_failed,
                     [&error](const QString&, const QString& message) { error = message; });
    if (!writer.save_snapshot(live, file, validator))
        return QStringLiteral("the game as it stands does not save: ") + error;
    const Record loaded = writer.load_snapshot(file, validator);
    if (!rec::get_flag(loaded, "ok"))
        return QStringLiteral("the save does not load: ") + rec::get_text(loaded, "error");

    // Built only once the live snapshot is taken and the file read back, because its services
    // stand in for the registered ones from here until the function returns.
    FreshGame fresh;
    const Record snapshot = rec::get_record(loaded, "snapshot");
    // The reasons are worked out only after a refusal, to explain it.
    if (!fresh.driver.restore_snapshot(snapshot))
        return QStringLiteral("a fresh game refuses the save: ") +
               fresh.world.save_coordinator.validation_errors(snapshot).join(QStringLiteral("; "));
    return snapshot_differences(live, fresh.world.save_coordinator.create_snapshot());
}

QString MonkeyPlayer::snapshot_differences(const Record& expected, const Record& actual) {
    const nlohmann::json a = as_file_keeps_it(expected);
    const nlohmann::json b = as_file_keeps_it(actual);
    if (a == b) return {};
    QStringList lines;
    // The diff is a JSON Patch that turns the expected snapshot into the actual one. It carries no
    // old values, so they are looked up in the expected one: a day gone from 3 to 4 reads "replace
    // /day: 3 -> 4", and an added entry shows null on the left.
    for (const auto& op : nlohmann::json::diff(a, b)) {
        const std::string path = op.value("path", std::string());
        const nlohmann::json was = a.contains(nlohmann::json::json_pointer(path))
                                       ? a.at(nlohmann::json::json_pointer(path))
                                       : nlohmann::json();
        lines << QStringLiteral("  %1 %2: %3 -> %4")
                     .arg(QString::fromStdString(op.value("op", std::string())),
                          QString::fromStdString(path),
                          QString::fromStdString(was.dump()).left(160),
                          QString::fromStdString(op.value("value", nlohmann::json()).dump())
                              .left(160));
        // Twelve lines, with values cut at 160 characters, keep a badly broken load readable.
        if (lines.size() >= 12) break;
    }
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------

void MonkeyPlayer::note(const QString& what) {
    static const bool verbose = qEnvironmentVariableIsSet("QV_MONKEY_VERBOSE");
    if (verbose) std::fprintf(stderr, "#%d %s\n", action_, qPrintable(what));
    trail_ << QStringLiteral("#%1 %2").arg(action_).arg(what);
    // Each call adds one entry, so dropping one is enough to hold the limit.
    if (trail_.size() > TRAIL_LENGTH) trail_.removeFirst();
}

void MonkeyPlayer::fail(const QString& why) {
    // The first failure stands; later ones are often only its consequences.
    if (!failure_.isEmpty()) return;
    save_picture(QStringLiteral("monkey_seed_%1").arg(seed_));  // the screen as it stood
    // The seed's marker appears twice, and a single arg() fills both.
    failure_ = QStringLiteral(
                   "seed %1, action %2: %3\nreplay with QV_MONKEY_SEED=%1\n"
                   "last actions:\n  %4")
                   .arg(seed_)
                   .arg(action_)
                   .arg(why)
                   .arg(trail_.join(QStringLiteral("\n  ")));
}
