// A walk through every screen of the application as a player reaches it, from the splash to a
// fight, on the real application root offscreen: at each stop the screen is checked at the
// phone's 1080 × 1920 and at the wide 1440 × 1920, with large text off and on. A shot of each
// stop lands under $QUORVANE_TOUR_OUTPUT/<text>/ when that is set, for a look.

#include "app/app_fixture.h"
#include "tour/screen_audit.h"

#include "combat/combat_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_session.h"
#include "exploration/exploration_stage_catalog.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/modules/main_screen_exploration.h"
#include "main/modules/main_screen_management.h"
#include "recruitment/recruitment_manager.h"
#include "shelter/shelter_screen.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "weather/weather_sequence_manager.h"

#include <QMap>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Drives the whole application in one long walk: each part presses named controls or calls the
// game's own methods, then calls stop(), which audits the screen at two sizes. The parts share one
// fixture and one game, so their order matters: menus() creates the game, and the later ones start
// from the state the earlier ones left. Where a part changes stock just for a picture, it puts it
// back. Faults gather in one map and are reported together at the end, so a finished run names
// them all.
const QSize COMPACT(1080, 1920);
const QSize WIDE(1440, 1920);

class Tour : public ::testing::TestWithParam<bool> {
protected:
    AppFixture f;
    const bool large = GetParam();
    // Each fault once, with the first stop that showed it.
    QMap<QString, QString> faults;
    int stops = 0;

    // Brings the widgets to rest before they are audited or pressed. Handling one event can post
    // others, such as layout requests, hence three rounds. Deferred deletes are asked for by type
    // because a plain sendPostedEvents() outside an event loop leaves them waiting, and a widget
    // due to go would still be in the tree.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Checks the screen as it is now at both sizes and keeps a shot of each.
    void stop(const QString& name) {
        ++stops;
        screen_audit::Options options;
        // Until menus() has started a game the pointer is null, so the title screens skip the
        // readability check. With large text a base size of 50 must show at 58.
        if (f.app.game) {
            options.scaled_root = f.app.game;
            options.text_factor = large ? 1.16 : 1.0;
        }
        const QString folder = qEnvironmentVariable("QUORVANE_TOUR_OUTPUT");
        for (const QSize size : {COMPACT, WIDE}) {
            f.app.resize(size);
            settle();
            const QString shot = QStringLiteral("%1_%2").arg(name).arg(size.width());
            if (!folder.isEmpty()) {
                const QString dir = QDir(folder).filePath(large ? "large" : "normal");
                QDir().mkpath(dir);
                f.app.grab().save(QDir(dir).filePath(shot + QStringLiteral(".png")), "PNG", 80);
            }
            // insert() would replace the value, so a fault already known is passed over: one seen
            // at splash_1080 and again at splash_1440 stays under the first.
            for (const QString& fault : screen_audit::faults(&f.app, options))
                if (!faults.contains(fault)) faults.insert(fault, shot);
        }
        // Back to the phone's size, so the next control is pressed there and not at the wide one.
        f.app.resize(COMPACT);
        settle();
    }

    void press(const QString& name) {
        f.press(name);
        settle();
    }
    void press_in_game(const QString& name) {
        f.step_game(3.0);  // past any toast over the control
        press(name);
    }

    MainScreen& game() { return *f.app.game; }

    // The room in view has its button switched off.
    void show_room(const QString& button) {
        // The room already in view cannot be pressed and is left alone; after a press the button
        // must have gone off, which shows that the room did change.
        if (f.can_press(button)) press(button);
        ASSERT_FALSE(f.can_press(button)) << button.toStdString();
    }

    // Changes two keys of the exported state and restores the whole, so the other keys go back
    // with the values they had. A refused restore ends the method.
    void set_weather(const QString& weather_id) {
        Record section = f.weather->export_state();
        section["current_weather_id"] = to_std(weather_id);
        section["days_remaining"] = 2;
        ASSERT_TRUE(f.weather->restore_state(section, true));
        settle();
    }

    void menus() {
        // A save on disk, so Continue and both confirmations are on offer.
        ASSERT_TRUE(AppFixture::write(f.save_path(), "{}"));
        f.start();
        stop(QStringLiteral("splash"));
        f.step_menus(1.15);
        settle();
        stop(QStringLiteral("title"));

        press(QStringLiteral("OpenResidentArchiveButton"));
        stop(QStringLiteral("archive"));
        auto* list = f.node<QScrollArea>(QStringLiteral("ResidentArchiveList"));
        ASSERT_NE(list, nullptr);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        stop(QStringLiteral("archive_end"));
        press(QStringLiteral("CloseResidentArchive"));

        press(QStringLiteral("OpenSettingsButton"));
        // Set on the title screen, before the game exists, so the new game has to take the setting
        // over; the check after the start makes sure it did.
        if (large) press(QStringLiteral("LargeTextToggle"));
        stop(QStringLiteral("settings_title"));
        press(QStringLiteral("CloseSettings"));

        // Both questions are first answered with cancel, so the save is still there for the second
        // one, and the real start comes after.
        press(QStringLiteral("NewGameButton"));
        stop(QStringLiteral("confirm_new_game"));
        press(QStringLiteral("CancelNewGame"));
        press(QStringLiteral("ClearSaveButton"));
        stop(QStringLiteral("confirm_clear_save"));
        press(QStringLiteral("CancelClearSave"));

        press(QStringLiteral("NewGameButton"));
        press(QStringLiteral("ConfirmNewGame"));
        ASSERT_TRUE(f.app.game);
        ASSERT_EQ(game().large_text_enabled, large);
        settle();
    }

    void shelter() {
        stop(QStringLiteral("shelter_first_morning"));
        for (const QString& button : ShelterScreen::ROOM_BUTTON_NAMES) {
            show_room(button);
            // Cuts the ten characters of "RoomButton", so "HallRoomButton" gives the shot name
            // "shelter_Hall".
            stop(QStringLiteral("shelter_") + button.chopped(QStringLiteral("RoomButton").size()));
        }
        show_room(QStringLiteral("HallRoomButton"));
        game()._show_toast(QStringLiteral("今日配给已完成：消耗饮水 2、食物 2；剩余饮水 1、食物 1"));
        stop(QStringLiteral("shelter_toast"));
        f.step_game(3.0);
        set_weather(QStringLiteral("thunderstorm"));
        stop(QStringLiteral("shelter_thunderstorm"));
        set_weather(QStringLiteral("snow"));
        show_room(QStringLiteral("KitchenRoomButton"));
        stop(QStringLiteral("shelter_kitchen_snow"));
        set_weather(QStringLiteral("clear"));
        // Adds what is missing to 1320 minutes: a clock at 480 moves on by 840. The clock must not
        // be past 22:00 yet, or the difference is negative.
        f.calendar->advance_minutes(22 * 60 - f.calendar->time_minutes);  // 22:00, day one
        f.step_game(3.0);
        settle();
        show_room(QStringLiteral("HallRoomButton"));
        stop(QStringLiteral("shelter_night"));
        show_room(QStringLiteral("BedroomRoomButton"));
        stop(QStringLiteral("shelter_bedroom_night"));
        show_room(QStringLiteral("HallRoomButton"));
    }

    void residents() {
        press_in_game(QStringLiteral("StatusTabButton"));
        stop(QStringLiteral("residents_roster"));
        press(QStringLiteral("ResidentRoleOverviewButton"));
        stop(QStringLiteral("residents_roles"));
        game().get_resident_vitals(QStringLiteral("chen"))->health = 28;
        game()._open_resident_issue(QStringLiteral("chen"), QStringLiteral("health"));
        settle();
        stop(QStringLiteral("residents_detail"));
        // With no medical supplies the panel says where to find them, in full.
        QMap<QString, qint64> medical;
        // Takes the whole stock of medical items out and notes how much of each there was, so it
        // can be given back after the shot. Ids without a definition or with nothing held are
        // passed over.
        for (const QString& id : game_ids::ITEM_IDS) {
            const ItemDefinition* item = game().item_catalog->find_definition(id);
            const qint64 held = game().inventory->get_quantity(id);
            if (item && item->category == QLatin1String("medical") && held > 0) {
                medical.insert(id, held);
                game().inventory->remove_item(id, held);
            }
        }
        game()._refresh_status_supply_options();
        settle();
        if (QWidget* panel = game().residents_ui.status_supply_panel)
            if (auto* scroll = f.node<QScrollArea>(QStringLiteral("StatusScroll")))
                scroll->ensureWidgetVisible(panel, 0, 0);
        stop(QStringLiteral("residents_detail_no_supplies"));
        for (auto it = medical.cbegin(); it != medical.cend(); ++it)
            game().inventory->add_item(it.key(), it.value());
        game()._refresh_status_supply_options();
        game()._select_status_section(MainScreen::STATUS_SECTION_TASKS);
        stop(QStringLiteral("residents_detail_tasks"));
        game()._select_status_section(MainScreen::STATUS_SECTION_ARCHIVE);
        stop(QStringLiteral("residents_detail_archive"));
    }

    void management() {
        press_in_game(QStringLiteral("ManagementTabButton"));
        stop(QStringLiteral("management_today"));
        ManagementUi& ui = game().management_ui;
        ui.management_scroll->verticalScrollBar()->setValue(
            ui.management_scroll->verticalScrollBar()->maximum());
        stop(QStringLiteral("management_today_end"));
        press(QStringLiteral("ManagementSurvivalButton"));
        stop(QStringLiteral("management_rations"));
        // Without a briefing panel this stop is left out, so the number of stops is not fixed.
        if (ui.night_briefing_panel) {
            ui.management_scroll->ensureWidgetVisible(ui.night_briefing_panel, 0, 0);
            stop(QStringLiteral("management_night_briefing"));
        }
        ui.management_scroll->verticalScrollBar()->setValue(
            ui.management_scroll->verticalScrollBar()->maximum());
        stop(QStringLiteral("management_rations_end"));

        // The night passes: the transition, then a morning two residents cannot be fed in full.
        press(QStringLiteral("AdvanceToMorningButton"));
        // The steps add up: pictures at 0.14, 0.3 and 0.9 after the press, and the dialog is
        // looked for at 1.9. Changing one step shifts those that follow.
        f.step_game(0.14);  // half way through the fade in
        stop(QStringLiteral("end_of_day_fading_in"));
        f.step_game(0.16);
        stop(QStringLiteral("end_of_day_evening"));
        f.step_game(0.6);
        stop(QStringLiteral("end_of_day_morning"));
        f.step_game(1.0);
        settle();
        ASSERT_TRUE(f.shows(QStringLiteral("RationShortageDialog")));
        stop(QStringLiteral("ration_dialog"));
        press(QStringLiteral("ConfirmRationButton"));
        f.step_game(3.0);
        stop(QStringLiteral("management_morning"));
        // Past the first day the today page shows its summary cards and the duty row.
        press(QStringLiteral("ManagementOverviewButton"));
        stop(QStringLiteral("management_today_day_two"));
        if (QWidget* grid = f.node<QWidget>(QStringLiteral("ManagementOverviewGrid"))) {
            ui.management_scroll->ensureWidgetVisible(grid, 0, 0);
            stop(QStringLiteral("management_summary_cards"));
        }
    }

    void warehouse() {
        game().select_tab(MainScreen::TAB_WAREHOUSE);
        settle();
        for (const char* filter :
             {"FilterAll", "FilterFoodWater", "FilterMedical", "FilterMaterials", "FilterEquipment"}) {
            press(QString::fromLatin1(filter));
            stop(QStringLiteral("warehouse_") + QString::fromLatin1(filter).mid(6).toLower());
        }
        press(QStringLiteral("WarehouseBackButton"));
    }

    void expedition() {
        press_in_game(QStringLiteral("ExploreTabButton"));
        stop(QStringLiteral("explore_map"));
        press(QStringLiteral("MapMissionDockToggle"));
        stop(QStringLiteral("explore_departure"));
        // The first press takes the explorer off the plan for the empty look; the second puts the
        // same one back, so that the start below has someone to send.
        press(QStringLiteral("ExplorerCard_lin"));
        stop(QStringLiteral("explore_departure_empty"));
        press(QStringLiteral("ExplorerCard_lin"));
        // Another place chosen with the planning sheet open, then the map closed on it.
        press(QStringLiteral("LocationCard_hardware_store"));
        stop(QStringLiteral("explore_departure_hardware_store"));
        press(QStringLiteral("MapMissionDockToggle"));
        stop(QStringLiteral("explore_map_hardware_store"));
        // Choosing a place opens the planning sheet again.
        press(QStringLiteral("LocationCard_supermarket"));
        press(QStringLiteral("StartExplorationButton"));
        ExplorationSession* session = main_screen_exploration::unfinished_session(game());
        ASSERT_NE(session, nullptr);
        stop(QStringLiteral("search_arrival"));
        const Record options = rec::get_list(session->stage_snapshot(), "options");
        ASSERT_FALSE(options.empty());
        // The button's name ends in the option's id, so the walk follows whatever the session
        // offers first instead of a fixed choice.
        press_in_game(QStringLiteral("StageChoice_") + rec::get_text(options[0], "id"));
        stop(QStringLiteral("search_inside"));
        press_in_game(QStringLiteral("SearchButton"));
        stop(QStringLiteral("search_searched"));
        press_in_game(QStringLiteral("StageChoice_") + ExplorationStageCatalog::LEAVE_NOW);
        stop(QStringLiteral("search_loot"));
        // Cloth the tracked project still needs: its row carries the project's line.
        const qint64 cloth = game().inventory->get_quantity(QStringLiteral("cloth"));
        // For this one shot the stock of cloth is emptied and a cloth entry is added to the finds.
        game().inventory->remove_item(QStringLiteral("cloth"), cloth);
        session->generated_loot.append({QStringLiteral("cloth"), 2, 0.3, 0});
        game()._refresh_loot_list();
        settle();
        stop(QStringLiteral("search_loot_tracked"));
        // Undoes both changes before the return: the last entry is the cloth appended above, as
        // nothing is appended in between, and the stock gets its old amount back.
        session->generated_loot.removeLast();
        game().inventory->add_item(QStringLiteral("cloth"), cloth);
        game()._refresh_loot_list();
        settle();
        press_in_game(QStringLiteral("ReturnButton"));
        stop(QStringLiteral("explore_back_home"));
    }

    void fight() {
        // The damage comes first, because the event is resolved against this same gate state. The
        // assertion after it makes sure a fight came of it, since the stops below need one.
        game().gate_state->apply_damage(100000);
        game().threat_manager->resolve_event(game()._calendar_absolute_day(f.calendar), 1300, 54,
                                             {.gate = game().gate_state,
                                              .task_map = game()._get_task_assignments(),
                                              .stockpile = game().inventory,
                                              .vitals = game().resident_vitals});
        settle();
        ASSERT_TRUE(game().combat_manager->is_active());
        stop(QStringLiteral("combat_start"));
        // At most 45 steps of 1/30, 1.5 in all, and fewer if the fight ends sooner.
        for (int i = 0; i < 45 && game().combat_manager->is_active(); ++i)
            f.step_game(1.0 / 30.0);
        stop(QStringLiteral("combat_running"));
        press(QStringLiteral("CombatRetreatButton"));
        stop(QStringLiteral("post_combat"));
        press(QStringLiteral("PostCombatContinueButton"));
    }

    void workshop_comm_goals() {
        for (const char* room : {"hall", "kitchen", "workshop", "bedroom"}) {
            // Opens the next room without closing the one before, so a single close after the loop
            // is enough.
            game()._open_workshop(QString::fromLatin1(room));
            settle();
            stop(QStringLiteral("workshop_") + QString::fromLatin1(room));
        }
        press(QStringLiteral("CloseWorkshopButton"));

        press_in_game(QStringLiteral("CommTabButton"));
        stop(QStringLiteral("comm_idle"));
        RecruitmentManager* recruitment = game().recruitment_manager;
        const QString place = game().world()->recruitment_config->signal_location_ids.value(0);
        // A call need not bring a visitor, so up to 20 are made and the loop ends at the first
        // that leaves one pending.
        for (int i = 0; i < 20 && recruitment->pending_visitor.empty(); ++i)
            recruitment->discover_search_candidate(place, 1);
        recruitment->pending_visitor["source_id"] = "visitor";
        game()._refresh_recruitment_panel();
        stop(QStringLiteral("comm_visitor"));
        recruitment->pending_visitor = Record::object();
        game()._scan_recruitment_signal();
        f.step_game(3.0);
        stop(QStringLiteral("comm_signal"));

        f.step_game(3.0);
        game()._toggle_goal_center();
        settle();
        ASSERT_TRUE(f.shows(QStringLiteral("PlayerGoalCenter")));
        stop(QStringLiteral("goal_centre"));
        game()._close_goal_center();

        // Raises the game's own signal in place of a press; the page it opens is closed with the
        // same button as on the title.
        emit game().settings_requested();
        settle();
        stop(QStringLiteral("settings_game"));
        press(QStringLiteral("CloseSettings"));
    }
};

TEST_P(Tour, EveryScreenFitsAtBothSizes) {
    menus();
    // A failed ASSERT leaves just the method it stands in, so the walk itself has to ask. Going on
    // after menus() failed could mean using a game that does not exist.
    if (HasFatalFailure()) return;
    shelter();
    residents();
    management();
    if (HasFatalFailure()) return;
    warehouse();
    expedition();
    if (HasFatalFailure()) return;
    fight();
    if (HasFatalFailure()) return;
    workshop_comm_goals();
    // A floor, not an exact count: two stops in management() are taken just when their panel is
    // there.
    EXPECT_GT(stops, 50);
    QStringList lines;
    // The map is sorted by fault text, which begins with the control's path, so faults of one
    // control stand together; a line reads "[splash_1080]" and then the fault.
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        lines << QStringLiteral("[%1] %2").arg(it.value(), it.key());
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " faults:\n"
                                 << lines.join(QLatin1Char('\n')).toStdString();
}

// Runs the walk twice, each time on a fresh fixture, and ends the test's name in "Off" or "On".
INSTANTIATE_TEST_SUITE_P(LargeText, Tour, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "On" : "Off";
                         });

}  // namespace
