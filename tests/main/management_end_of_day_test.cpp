// The end of the day on a new game: the minutes to the next 05:00, the transition on stepped
// time with its texts, layer and re-entry guard, and a room upgrade finishing in the night.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "combat/combat_enemy_definition.h"
#include "combat/combat_manager.h"
#include "main/modules/main_screen_shell.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/kit_progress_bar.h"
#include "ui/layers.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The members depend on their order: main, ui and calendar are all taken from game, so game has to
// be declared before them. A fresh game is built for each test.
class ManagementEndOfDayTest : public ::testing::Test {
protected:
    MainScreenGame game;
    MainScreen& main = game.main;
    ManagementUi& ui = game.main.management_ui;
    CalendarManager* calendar = game.main._get_calendar();

    // Poses the clock first and resets the driver's baselines second, so that the baselines belong
    // to the posed time and not to the one before the jump.
    void set_clock(int day, int minutes) {
        pose_clock(*calendar, day, minutes);
        game.driver.reset_baselines();
    }
    // Looks the overlay up by name on each call and gives null when there is none. The transition
    // removes its overlay when it ends, so ask again after a step instead of keeping the pointer.
    QWidget* overlay() { return game.child<QWidget>(QStringLiteral("AdvanceDayTransition")); }
    QString overlay_text(const QString& name) {
        auto* label = game.child<KitLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Goes through a real click on the button, after bringing up its tab, so the tests cover the
    // same route as a player's tap.
    void tap_advance() {
        main.select_tab(MainScreen::TAB_MANAGEMENT);
        QTest::mouseClick(ui.advance_day_button, Qt::LeftButton);
    }
};

TEST_F(ManagementEndOfDayTest, EndingTheDayMovesTheClockToTheNextFiveOClock) {
    struct Case {
        int day;
        int minutes;
        int expected_day;
        qint64 advanced;
        bool day_changes;
    };
    // 480 is 08:00, so 960 minutes to midnight plus 300 make 1260. Starting exactly at 05:00 gives
    // a whole day, 1440, and not zero. 120 is 02:00, where five o'clock is still ahead on the same
    // day, so 180 minutes pass and the day stays. 1439 is the last minute of a day: 1 + 300 = 301.
    for (const Case& c : {Case{1, 480, 2, 1260, true}, Case{3, 300, 4, 1440, true},
                          Case{2, 120, 2, 180, false}, Case{2, 1439, 3, 301, true}}) {
        SCOPED_TRACE(c.minutes);
        set_clock(c.day, c.minutes);
        // The starting minute is read and the spy attached after set_clock, so that posing the
        // clock counts neither as minutes advanced nor as a change of day.
        const qint64 before = calendar->absolute_minutes();
        QSignalSpy day_changed(calendar, &CalendarManager::day_changed);
        main._advance_to_morning();
        EXPECT_EQ(calendar->absolute_minutes() - before, c.advanced);
        EXPECT_EQ(calendar->day, c.expected_day);
        EXPECT_EQ(calendar->time_minutes, 300);
        EXPECT_EQ(day_changed.count(), c.day_changes ? 1 : 0);
        // A morning with too little food or water ends on a different toast, so the success text
        // is expected only when no shortage is pending.
        if (!game.daily_survival->has_pending_shortage()) {
            EXPECT_EQ(game.toasts.last(), QStringLiteral("夜间和配给结算完成，已到次日 05:00"));
        }
    }
}

// Walks one transition along its timeline: evening texts at 0 s, the settling status by 0.3 s, the
// calendar still untouched at 0.6 s and moved by 0.8 s, the overlay still up at 1.67 s and gone at
// 1.68 s. The step sizes matter, since the checks sit close to these edges.
TEST_F(ManagementEndOfDayTest, ATapRunsTheTransitionOnSteppedTimeAndMovesTheCalendarOnce) {
    main.resize(1080, 1920);
    tap_advance();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(main.advance_day_transition_active);
    EXPECT_FALSE(ui.advance_day_button->isEnabled());
    // The layer value and the place among main's children are both checked. Qt paints later
    // siblings over earlier ones, so the overlay has to be the last child as well as carry the
    // highest layer.
    EXPECT_EQ(draw_layer(overlay()), 1000);
    EXPECT_GT(draw_layer(overlay()), draw_layer(main.shell_ui.ration_shortage_dialog));
    EXPECT_EQ(main.children().last(), overlay()) << "drawn above every other layer";
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionPhase")),
              QStringLiteral("夜幕降临"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionTitle")),
              QStringLiteral("第 1 天  →  第 2 天"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionStatus")),
              QStringLiteral("整理今日状态…"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionHint")),
              QStringLiteral("日期将在结算完成后推进"));

    game.step(0.3);
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionStatus")),
              QStringLiteral("结算配给、工程与夜间风险…"));
    // A second start while running does nothing.
    QWidget* first = overlay();
    // Calls the request directly, because the button is disabled by now and a click would not get
    // through to the guard. The same pointer and a count of one show that no second overlay was
    // made.
    main._request_advance_to_morning();
    EXPECT_EQ(overlay(), first);
    EXPECT_EQ(main.findChildren<QWidget*>(QStringLiteral("AdvanceDayTransition")).size(), 1);

    game.step(0.3);  // 0.6 s
    // The evening part only shows texts; day and minutes stay at their old values until the
    // settlement runs, somewhere between this step and the next.
    EXPECT_EQ(calendar->day, 1);
    EXPECT_EQ(calendar->time_minutes, 480);
    game.step(0.2);  // 0.8 s
    EXPECT_EQ(calendar->day, 2);
    EXPECT_EQ(calendar->time_minutes, 300);
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionPhase")),
              QStringLiteral("清晨到来"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionTitle")),
              QStringLiteral("第 2 天 · 清晨 05:00"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionStatus")),
              QStringLiteral("新的一天开始"));
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionHint")),
              QStringLiteral("庇护所状态已更新"));

    // 0.3 + 0.3 + 0.2 + 0.87 = 1.67 s. The new day has long begun, but the button stays disabled
    // until the overlay goes, so a second day cannot be started under it.
    game.step(0.87);  // 1.67 s
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(ui.advance_day_button->isEnabled());
    game.step(0.01);  // 1.68 s
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(ui.advance_day_transition_overlay, nullptr);
    EXPECT_EQ(ui.advance_day_transition_title, nullptr);
    EXPECT_FALSE(main.advance_day_transition_active);
    EXPECT_TRUE(ui.advance_day_button->isEnabled());
    EXPECT_EQ(calendar->day, 2) << "the calendar moved once";

    // And a second day runs the same way.
    tap_advance();
    // One step of 1.7 s passes both the settlement and the end at 1.68 s, so a single large step
    // must still run the two in order.
    game.step(1.7);
    EXPECT_EQ(calendar->day, 3);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(ManagementEndOfDayTest, EndedBeforeFiveTheTransitionNamesTheSameDay) {
    // 120 is 02:00, so the next 05:00 falls on day 3 itself and the title has the same day on both
    // sides of the arrow.
    set_clock(3, 120);
    tap_advance();
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionTitle")),
              QStringLiteral("第 3 天  →  第 3 天"));
    game.step(0.8);
    EXPECT_EQ(overlay_text(QStringLiteral("AdvanceDayTransitionTitle")),
              QStringLiteral("第 3 天 · 清晨 05:00"));
    // Brings the total to 1.8 s, past the end of the transition, so the test does not finish with
    // it half run.
    game.step(1.0);
}

TEST_F(ManagementEndOfDayTest, TheOverlayTakesEveryTapWhileShown) {
    tap_advance();
    game.step(0.3);
    KitButton* survival =
        ui.management_section_buttons.value(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    // childAt works in main's coordinates, so the button's centre is mapped there first. The
    // topmost widget at that point may be the overlay or something inside it, and both count as
    // covered.
    const QPoint centre = survival->mapTo(&main, survival->rect().center());
    EXPECT_EQ(main.childAt(centre) == survival, false);
    QWidget* top = main.childAt(centre);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == overlay() || overlay()->isAncestorOf(top));
    game.step(1.5);
}

TEST_F(ManagementEndOfDayTest, AShortMorningLeavesTheShortageToastAndTheDialogUnderTheOverlay) {
    // Takes out the whole stock of water, so the ration settlement at 05:00 is sure to come up
    // short.
    game.inventory->remove_item(QStringLiteral("clean_water"),
                                game.inventory->get_quantity(QStringLiteral("clean_water")));
    tap_advance();
    game.step(0.8);
    ASSERT_TRUE(game.daily_survival->has_pending_shortage());
    EXPECT_FALSE(game.toasts.contains(QStringLiteral("夜间和配给结算完成，已到次日 05:00")));
    EXPECT_EQ(game.toasts.last(), QStringLiteral("今日食水不足，请完成配给分配"));
    // 0.8 + 0.9 = 1.7 s, just past the end at 1.68 s: the overlay is gone and the dialog raised
    // during the settlement is what remains.
    game.step(0.9);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(game.dialog->isHidden());
}

TEST_F(ManagementEndOfDayTest, AFightThatTheNightStartsEndsTheTransitionAtOnce) {
    // A gate fight starting inside the settlement, as a breach would start one.
    QObject::connect(calendar, &CalendarManager::state_changed, &main, [this] {
        CombatEnemyDefinition beast;
        beast.enemy_id = QStringLiteral("aaa_test_beast");
        beast.display_name = beast.enemy_id;
        beast.max_health = 1000.0;
        beast.attack_damage = 0.1;
        beast.action_speed = 1.0;
        game.combat->start_combat({QStringLiteral("chen")}, game.vitals, {beast}, game.inventory,
                                  game.mortality, calendar->absolute_day(),
                                  QStringLiteral("shelter_defense"));
    });
    tap_advance();
    game.step(0.8);
    ASSERT_TRUE(game.combat->is_active());
    // Only 0.8 s have passed, well short of the usual 1.68 s, so it is the fight that removed the
    // overlay. The day has still moved to 2: the transition is cut short, the settlement is not
    // undone.
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(main.advance_day_transition_active);
    EXPECT_TRUE(ui.advance_day_button->isEnabled());
    EXPECT_EQ(calendar->day, 2);
}

TEST_F(ManagementEndOfDayTest, AHallUpgradeFinishingInTheNightRaisesTheGateAndFreesTheBuilder) {
    const QString chen = QStringLiteral("chen");
    // Half of the maximum of 60, so the upgrade has damage to carry over. The new maximum is 100,
    // and the gate gains the difference: 30 + 40 = 70. The 30 points of damage stay; the gate is
    // not repaired to full.
    game.gate->current_durability = 30;
    ASSERT_EQ(game.gate->max_durability(), 60);
    // The hall's next level needs the workshop at 2; one of its two days is left.
    game.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
    ASSERT_TRUE(game.room_levels.start_upgrade(game_ids::ROOM_HALL, {chen},
                                               calendar->absolute_day(), 2));
    game.room_levels.construction_days_remaining = 1;
    // Puts chen on a locked repair task, the state a builder is in. The finished upgrade must
    // clear both the task and the lock, or chen could not be given other work.
    ASSERT_TRUE(game.tasks->assign_task(chen, game_ids::TASK_REPAIR));
    game.tasks->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);
    game.clear_logs();

    main._advance_to_morning();
    EXPECT_EQ(game.room_levels.room_level(game_ids::ROOM_HALL), 2);
    EXPECT_EQ(game.gate->level, 2);
    EXPECT_EQ(game.gate->current_durability, 70);
    EXPECT_EQ(game.gate->max_durability(), 100);
    EXPECT_EQ(rec::get_text(game.task_assignments(), "chen"), game_ids::TASK_IDLE);
    EXPECT_FALSE(game.tasks->is_resident_task_locked(chen));
    EXPECT_TRUE(game.sounds.contains(QStringLiteral("construction_complete")));
    EXPECT_TRUE(game.toasts.contains(QStringLiteral("大厅已升至 Lv.2 · 施工人员已回到待命")));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("room_upgrade_completed")));
    // A later toast of the same night (here the first morning's short rations) replaces it.
    EXPECT_LT(game.toasts.indexOf(QStringLiteral("大厅已升至 Lv.2 · 施工人员已回到待命")),
              game.toasts.indexOf(QStringLiteral("今日食水不足，请完成配给分配")));
}

// The night brings snow while the management tab is up: the shelter's pictures for it are
// decoded when the shelter is shown, not at 05:00 behind the tab the day was ended from.
TEST_F(ManagementEndOfDayTest, TheNextWeathersShelterPicturesAreDecodedWhenTheShelterShowsThem) {
    auto* room = game.child<TintedPicture>(QStringLiteral("NeutralShelterBase"));
    auto* outside = game.child<TintedPicture>(QStringLiteral("ExteriorBackground"));
    ASSERT_NE(room, nullptr);
    ASSERT_NE(outside, nullptr);
    // Clear weather today and snow for the day after, so the change of weather happens in the
    // advance itself.
    ASSERT_TRUE(game.set_weather_today(QStringLiteral("clear"), 1, QStringLiteral("snow")));
    // Enough for the morning's rations, so no dialog covers the shelter in the grabs.
    game.inventory->add_item(QStringLiteral("clean_water"), 10);
    game.inventory->add_item(QStringLiteral("canned_food"), 10);
    main.select_tab(MainScreen::TAB_MANAGEMENT);
    game.grab(QStringLiteral("end_of_day_before_snow"));
    TextureCache& cache = TextureCache::shared();
    // Emptied after the first grab, so whatever that grab decoded cannot be mistaken for work done
    // by the advance.
    cache.clear();
    const QString room_before = room->image_path();

    main._advance_to_morning();
    ASSERT_EQ(game.current_weather_id(), QStringLiteral("snow"));
    // The widgets already name the snow pictures at this point; only the decoding is put off. That
    // is why the paths can be compared before either image is loaded.
    const QStringList snowy = {room->image_path(), outside->image_path()};
    EXPECT_NE(snowy.first(), room_before);
    for (const QString& path : snowy) {
        ASSERT_TRUE(path.contains(QStringLiteral("snow"))) << path.toStdString();
        EXPECT_FALSE(cache.decoded(path)) << path.toStdString();
    }
    // Painting the window with the management tab in front must not touch the shelter's pictures,
    // so the cache is asked again after the grab.
    game.grab(QStringLiteral("end_of_day_snow_behind_the_tab"));
    for (const QString& path : snowy) EXPECT_FALSE(cache.decoded(path)) << path.toStdString();

    main.select_tab(MainScreen::TAB_SHELTER);
    game.grab(QStringLiteral("end_of_day_snow_on_the_shelter"));
    for (const QString& path : snowy) EXPECT_TRUE(cache.decoded(path)) << path.toStdString();
    EXPECT_FALSE(room->painted_copy().isNull());
}

}  // namespace
