#pragma once
// A whole game played through the application root the way a player would: every action is a
// tap on a control the player can see, the menus' and the game's clocks are stepped, and the
// end of the frame (deferred rebuilds and deletions) runs after each tap.

#include "app/app_fixture.h"
#include "combat/combat_manager.h"
#include "common/game_data.h"
#include "exploration/exploration_manager.h"
#include "items/inventory_manager.h"
#include "save/game_save_coordinator.h"
#include "survival/daily_survival_manager.h"
#include "main/modules/main_screen_exploration.h"
#include "weather/weather_sequence_manager.h"
#include "survival/ration_shortage_dialog.h"
#include "time/calendar_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>

class PlayFixture : public AppFixture {
public:
    MainScreen* game() const { return app.game; }

    // Deferred passes, single-shot rebuilds and deletions run; no game time passes.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The named control a player can press, or null.
    QAbstractButton* pressable(const QString& name) const {
        for (QAbstractButton* button : app.findChildren<QAbstractButton*>(name))
            if (button->isVisible() && button->isEnabled()) return button;
        return nullptr;
    }
    // Presses it the way a finger does, through the window at the control's centre after
    // scrolling its list to it, and lets the frame end. False when no player could have: it is
    // missing, hidden, disabled or covered by something else (`covered_by` names what).
    bool tap(const QString& name) {
        covered_by.clear();
        QAbstractButton* button = pressable(name);
        if (!button) return false;
        for (QWidget* p = button->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(button, 0, 0);
        const QPoint at = button->mapTo(&app, button->rect().center());
        QWidget* hit = app.childAt(at);
        if (hit != button && !button->isAncestorOf(hit)) {
            covered_by = hit ? hit->objectName() : QStringLiteral("<nothing>");
            for (QWidget* p = hit ? hit->parentWidget() : nullptr; p && p != &app;
                 p = p->parentWidget())
                covered_by += QLatin1Char('<') + p->objectName();
            return false;
        }
        QTest::mouseClick(app.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        return true;
    }
    QString covered_by;
    // Every named control the player can press now, in tree order.
    QStringList pressable_names() const {
        QStringList names;
        for (QAbstractButton* button : app.findChildren<QAbstractButton*>())
            if (!button->objectName().isEmpty() && button->isVisible() && button->isEnabled())
                names << button->objectName();
        return names;
    }
    QString last_toast() const { return toasts.isEmpty() ? QString() : toasts.last(); }

    bool fighting() const { return game() && game()->combat_manager->is_active(); }
    bool short_of_rations() const {
        return game() && game()->shell_ui.ration_shortage_dialog->isVisible();
    }


    // Taps each name in turn; stops at the first a player could not press.
    bool tap_all(std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (!tap(QString::fromUtf8(name))) return false;
        return true;
    }
    // Lets the game's clock run a little: tweens, dock slides, the toast.
    void wait_game(double seconds = 0.6) {
        for (double t = 0; t < seconds; t += 0.05) step_game(0.05);
        settle();
    }

    // The shelter tab on the named room ("Hall", "Workshop", …); the room on screen has no
    // button of its own.
    bool go_room(const QString& room) {
        leave_overlays();
        if (!tap(QStringLiteral("ShelterTabButton"))) return false;
        const QString name = room + QStringLiteral("RoomButton");
        return pressable(name) ? tap(name) : true;
    }

    // The day ended from the management tab the way a player does, the transition stepped out.
    // Any fight that opens on the way is fought out first.
    bool end_day() {
        if (fighting() && !fight_out()) return false;
        leave_overlays();
        if (!tap(QStringLiteral("ManagementTabButton"))) return false;
        const int day = game()->_get_calendar()->absolute_day();
        if (!tap(QStringLiteral("AdvanceToMorningButton"))) return false;
        for (int i = 0; i < 400 && game()->advance_day_transition_active; ++i) step_game(0.05);
        settle();
        return !game()->advance_day_transition_active &&
               game()->_get_calendar()->absolute_day() == day + 1;
    }
    // Closes whatever a finished fight or a panel leaves on screen.
    void leave_overlays() {
        for (const char* name : {"PostCombatContinueButton", "CombatAuxCloseButton",
                                 "CloseWorkshopButton", "ConstructionCloseButton",
                                 "ClosePlayerGoalCenterButton", "WarehouseBackButton",
                                 "ResidentDetailBackButton"})
            if (pressable(QString::fromUtf8(name))) tap(QString::fromUtf8(name));
    }

    // Splits the short morning on the dialog: the given policy for everyone, falling back to
    // leaner ones while the stock refuses it. False when the dialog is still up.
    bool answer_rations(const QString& first = game_ids::POLICY_NORMAL) {
        if (!short_of_rations()) return true;
        const QStringList order = {game_ids::POLICY_NORMAL, game_ids::POLICY_CONSERVE,
                                   game_ids::POLICY_WITHHOLD};
        for (int from = order.indexOf(first); from < order.size() && short_of_rations(); ++from) {
            const QString suffix = QLatin1Char('_') + order[from];
            for (const QString& name : pressable_names())
                if (name.endsWith(suffix) &&
                    (name.startsWith(QLatin1String("water_")) || name.startsWith(QLatin1String("food_"))))
                    tap(name);
            tap(QStringLiteral("ConfirmRationButton"));
        }
        return !short_of_rations();
    }

    // The resident's post changed on the residents tab.
    bool set_post(const QString& resident, const QString& post_button) {
        leave_overlays();
        return tap(QStringLiteral("StatusTabButton")) &&
               tap(QStringLiteral("View_") + resident) &&
               tap(QStringLiteral("StatusTasksSectionButton")) && tap(post_button) &&
               tap(QStringLiteral("ResidentDetailBackButton"));
    }

    // What happened on one trip out.
    struct Trip {
        bool left = false, routed = false, searched = false, looted = false, fought = false,
             home = false;
    };
    // A trip to `location` with whoever the dock proposes: the first route, a search, as much
    // loot as the party carries (or none), fights fought out, and home.
    Trip expedition(const QString& location, bool take_loot = true) {
        Trip trip;
        leave_overlays();
        tap(QStringLiteral("ExploreTabButton"));
        tap(QStringLiteral("LocationCard_") + location);
        wait_game();
        if (!pressable(QStringLiteral("StartExplorationButton")))
            tap(QStringLiteral("MapMissionDockToggle"));
        wait_game();
        if (!tap(QStringLiteral("StartExplorationButton"))) return trip;
        trip.left = true;
        for (int step = 0; step < 40; ++step) {
            wait_game(0.3);
            if (fighting()) {
                trip.fought = true;
                if (!fight_out()) return trip;
                leave_overlays();
                continue;
            }
            if (!game()->exploration_manager || !exploration_open()) {
                trip.home = true;
                return trip;
            }
            if (pressable(QStringLiteral("SearchButton"))) {
                trip.searched = tap(QStringLiteral("SearchButton")) || trip.searched;
                continue;
            }
            if (pressable(QStringLiteral("ReturnButton"))) {
                if (take_loot)
                    for (int i = 0; i < 12; ++i)
                        for (int n = 0; n < 30; ++n) {
                            if (!tap(QStringLiteral("LootIncrease_%1").arg(i))) break;
                            trip.looted = true;
                        }
                tap(QStringLiteral("ReturnButton"));
                continue;
            }
            QString route;
            for (const QString& name : pressable_names())
                if (name.startsWith(QLatin1String("StageChoice_")) &&
                    name != QLatin1String("StageChoice_go_deeper")) {
                    route = name;
                    if (name != QLatin1String("StageChoice_leave_now")) break;
                }
            if (route.isEmpty()) {
                leave_overlays();
                if (!pressable(QStringLiteral("PostCombatContinueButton")) && !fighting()) break;
                continue;
            }
            if (route != QLatin1String("StageChoice_leave_now")) trip.routed = true;
            tap(route);
        }
        trip.home = !exploration_open();
        return trip;
    }
    bool exploration_open() const;

    // Setting up the world: today's weather and what follows, as the weather service holds it.
    bool set_weather_today(const QString& weather_id, qint64 days_remaining,
                           const QString& next_id) {
        Record section = weather->export_state();
        section["current_weather_id"] = to_std(weather_id);
        section["days_remaining"] = days_remaining;
        section["cached_next_weather_id"] = to_std(next_id);
        return weather->restore_state(section, false);
    }

    Record snapshot() const { return game()->save_coordinator->create_snapshot(); }
    // The save file as written, its moment of writing set to 0; empty when unreadable.
    static Record written_save(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return Record();
        Record parsed;
        QString error;
        if (!parse_record_text(file.readAll(), parsed, error)) return Record();
        parsed["saved_at_unix"] = 0;
        return parsed;
    }
    // Two saves hold the same game: equal once the order of object keys (a stock's order of
    // arrival, say) is left aside. Names the paths that differ otherwise.
    static ::testing::AssertionResult same_game(const Record& a, const Record& b) {
        const nlohmann::json left = nlohmann::json::parse(a.dump());
        const nlohmann::json right = nlohmann::json::parse(b.dump());
        if (left == right) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << nlohmann::json::diff(left, right).dump().substr(0, 3000);
    }

    // Lets the fight on screen run on the game's clock until it ends; false if it never did.
    bool fight_out(int max_frames = 20000) {
        for (int i = 0; i < max_frames && fighting(); ++i) step_game(1.0 / 20.0);
        settle();
        return !fighting();
    }
};

inline bool PlayFixture::exploration_open() const {
    return game() && main_screen_exploration::unfinished_session(*game()) != nullptr;
}
