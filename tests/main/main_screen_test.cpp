/*
 * Checks the state a bare MainScreen holds before start-up has run, and the small methods that
 * already work on it: choosing a tab or section, opening the workshop and refusing to save. A new
 * screen is built in each test, so nothing carries over. Managers and the shared maps are still
 * null here, so the tests stay with calls that do without them. Time runs through the screen's own
 * time domain, which is stepped by hand instead of waited for.
 */
#include "main/main_screen.h"

#include "ui/stepped_time.h"

#include <gtest/gtest.h>

TEST(MainScreenSkeleton, StartsWithTheFieldTableValues) {
    MainScreen main;
    EXPECT_EQ(main.objectName(), "MainScreen");
    EXPECT_EQ(main.current_tab, "shelter");
    EXPECT_EQ(main.current_status_section, "profile");
    EXPECT_EQ(main.current_resident_overview, "roster");
    EXPECT_EQ(main.previous_resident_overview, "roster");
    EXPECT_EQ(main.current_resident_filter, "all");
    EXPECT_EQ(main.resident_overview_scroll_positions,
              (QHash<QString, int>{{"roster", 0}, {"roles", 0}}));
    EXPECT_EQ(main.current_management_section, "overview");
    EXPECT_EQ(main.current_goal_center_section, "survival");
    EXPECT_EQ(main.selected_status_resident_id, "lin");
    EXPECT_EQ(main.selected_workshop_room_id, "kitchen");
    EXPECT_EQ(main.warehouse_filter, "all");
    EXPECT_EQ(main.selected_warehouse_resident_id, "lin");
    EXPECT_EQ(main.selected_explorer_ids, QStringList{"lin"});
    EXPECT_EQ(main.selected_explorer_id, "lin");
    EXPECT_FALSE(main.map_detail_expanded || main.goal_completion_feedback_pending ||
                 main.advance_day_transition_active);
    EXPECT_EQ(main.last_calendar_absolute_day(), 1);
    EXPECT_EQ(main.last_calendar_total_minutes(), 0);
    EXPECT_EQ(main.pending_world_day_advances(), 0);
    EXPECT_FALSE(main.startup_load_requested || main.auto_save_enabled || main.large_text_enabled ||
                 main.save_system_ready || main.restoring_snapshot);
    EXPECT_TRUE(main.pending_auto_save_reason.isEmpty());
    // Managers and the shared maps arrive with start-up.
    EXPECT_EQ(main.inventory, nullptr);
    EXPECT_EQ(main.resident_vitals, nullptr);
    EXPECT_EQ(main.active_explorer_ids, nullptr);
    EXPECT_EQ(main.world(), nullptr);
    EXPECT_EQ(main.save_state.auto_save_timer, nullptr);
}

TEST(MainScreenSkeleton, OwnsOneTimeDomainForTheGame) {
    MainScreen main;
    TimeDomain& domain = main.time_domain();
    // Both calls must give the same object, or timers built on one domain would not move when the
    // other is stepped.
    EXPECT_EQ(&domain, &main.time_domain());
    domain.set_manual(true);
    int fired = 0;
    SteppedTimer timer(domain);
    timer.set_single_shot(true);
    QObject::connect(&timer, &SteppedTimer::timeout, [&] { ++fired; });
    timer.start(2.0);
    // The steps add up: 1.9 s leaves the 2.0 s timer waiting, and the further 0.1 s reaches it.
    domain.step(1.9);
    EXPECT_EQ(fired, 0);
    domain.step(0.1);
    EXPECT_EQ(fired, 1);
}

TEST(MainScreenSkeleton, ForwardersPassTheirArgumentsThrough) {
    MainScreen main;
    main._select_management_section("survival");
    EXPECT_EQ(main.current_management_section, "survival");
    // "survival" is not the starting section, so falling back to the default on an unknown name
    // would show up here too.
    main._select_management_section("no_such_section");
    EXPECT_EQ(main.current_management_section, "survival");

    // Leaves the starting tab first; otherwise the later check for "shelter" would hold even if
    // _open_workshop never switched tabs.
    main.select_tab("management");
    main._open_workshop("bedroom");
    EXPECT_EQ(main.selected_workshop_room_id, "bedroom");
    EXPECT_EQ(main.current_tab, "shelter");
    main._open_workshop();  // the default: no room, the choice stays
    EXPECT_EQ(main.selected_workshop_room_id, "bedroom");
}

TEST(MainScreenSkeleton, SaveGameNowRefusesBeforeStartUpWithAndWithoutAReason) {
    MainScreen main;
    EXPECT_FALSE(main.save_game_now());
    EXPECT_FALSE(main.save_game_now("return_to_title"));
}

TEST(MainScreenSkeleton, SelectTabIgnoresUnknownTabs) {
    MainScreen main;
    main.select_tab("warehouse");
    EXPECT_EQ(main.current_tab, "warehouse");
    main.select_tab("archive");
    EXPECT_EQ(main.current_tab, "warehouse");
}
