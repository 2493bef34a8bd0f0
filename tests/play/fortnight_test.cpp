// A fortnight played from the splash: every action a tap, the stock and the weather set up
// where the game would need luck.

#include "play/play_fixture.h"

#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "defense/shelter_gate_state.h"
#include "goals/player_goal_manager.h"
#include "main/main_screen.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"


namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TEST(Fortnight, FromTheSplashThroughTheMenusToTwoWeeksOfPlay) {
    PlayFixture f;
    f.start_at_title();
    ASSERT_TRUE(f.tap(S("NewGameButton")));
    ASSERT_NE(f.game(), nullptr);
    MainScreen& g = *f.game();

    // Set-up: the materials and the core an expedition would have to be lucky to bring home.
    for (const auto& [item, units] :
         {std::pair{"wood_plank", 40}, {"scrap_metal", 40}, {"cloth", 20},
          {"mechanical_parts", 10}, {"perception_core", 1}, {"clean_water", 30},
          {"canned_food", 30}, {"firewood", 10}})
        g.inventory->add_item(S(item), units);

    bool rations = false, posts = false, cold_fire = false, cold_no_fire = false,
         upgrade = false, building = false, routed = false, searched = false, looted = false,
         fought = false, breach = false, recruited = false, researched = false;
    for (int day = 1; day <= 14; ++day) {
        SCOPED_TRACE(day);
        const int residents_before = g.resident_vitals->size();
        if (day == 1) {
            // A cold night by the fire.
            ASSERT_TRUE(f.set_weather_today(S("snow"), 1, S("snow")));
            ASSERT_TRUE(f.go_room(S("Hall")) && f.tap(S("FireplaceButton")));
            EXPECT_TRUE(g.shelter_climate_manager->fireplace_requested_lit());
            // The workshop's upgrade, Chen building.
            EXPECT_TRUE(f.go_room(S("Workshop")) && f.tap_all({"RoomFunctionAction",
                                   "OpenRoomUpgrade_workshop", "Builder_workshop_chen",
                                   "StartUpgrade_workshop"}))
                << f.covered_by.toStdString() << " " << f.pressable_names().join(' ').toStdString();
            upgrade = !g.room_level_state->active_upgrade_room_id.isEmpty();
            const auto trip = f.expedition(S("supermarket"));
            routed |= trip.routed;
            searched |= trip.searched;
            looted |= trip.looted;
            fought |= trip.fought;
            EXPECT_TRUE(trip.home);
        }
        if (day == 2) {
            // The second cold night with the fire put out.
            ASSERT_TRUE(f.go_room(S("Hall")) && f.tap(S("FireplaceButton")));
            EXPECT_FALSE(g.shelter_climate_manager->fireplace_requested_lit());
            posts = f.set_post(S("lin"), S("AssignRepairButton"));
        }
        if (day == 3) {
            // The upgraded workshop takes the core: the research choice.
            researched = f.go_room(S("Workshop")) && f.tap(S("RoomFunctionAction")) &&
                         f.tap(S("ChooseWarningResearch"));
            // Two more beds: the bedroom's upgrade, Chen back from the workshop building it.
            EXPECT_TRUE(f.go_room(S("Workshop")) &&
                        f.tap_all({"RoomFunctionAction", "OpenRoomUpgrade_bedroom",
                                   "Builder_bedroom_chen", "StartUpgrade_bedroom"}))
                << f.pressable_names().join(' ').toStdString();
            // The bedroom's bunks, Lin on the repair post building them. The project card
            // opens the way the goal centre's action opens it (reached in).
            f.leave_overlays();
            g._open_building_project(S("bedroom_expansion"));
            f.settle();
            building = f.tap(S("ConstructionBuildButton"));
            f.leave_overlays();
        }
        if (day == 6) {
            // The hospital, where something usually waits on the way in.
            const auto trip = f.expedition(S("hospital"));
            fought |= trip.fought;
            looted |= trip.looted;
            EXPECT_TRUE(trip.home) << f.toasts.join(' ').toStdString();
        }
        if (day >= 5 && !g.recruitment_manager->pending_visitor.empty()) {
            f.leave_overlays();
            f.tap(S("CommTabButton"));
            if (f.tap(S("LiaisonPrimaryButton"))) recruited = g.resident_vitals->size() > residents_before;
            f.leave_overlays();
        }
        ASSERT_TRUE(f.end_day()) << f.covered_by.toStdString();
        if (day == 1) cold_fire = f.toasts.contains(S("雪夜壁炉消耗 1 份柴火，庇护所保持温暖"));
        if (day == 2) cold_no_fire = f.toasts.contains(S("雪夜没有有效供暖，休息恢复下降并承受健康压力"));
        if (f.fighting()) {
            breach = true;
            EXPECT_TRUE(f.fight_out());
        }
        f.leave_overlays();
        if (f.short_of_rations()) rations |= f.answer_rations();
        EXPECT_FALSE(f.short_of_rations()) << f.covered_by.toStdString();
    }
    EXPECT_TRUE(rations);
    EXPECT_TRUE(posts);
    EXPECT_TRUE(upgrade);
    EXPECT_TRUE(routed && searched && looted);
    EXPECT_TRUE(cold_fire);
    EXPECT_TRUE(cold_no_fire);
    EXPECT_TRUE(building);
    EXPECT_TRUE(breach);
    EXPECT_TRUE(recruited);
    EXPECT_TRUE(researched);
    EXPECT_TRUE(g.research_manager->has_warning_array());
    EXPECT_EQ(g.room_level_state->room_level(S("workshop")), 2);
    EXPECT_EQ(g.room_level_state->room_level(S("bedroom")), 2);
    EXPECT_GE(g.goal_manager->completed_goal_ids.size(), 2);
    EXPECT_EQ(g._get_calendar()->absolute_day(), 15);
    EXPECT_TRUE(fought);
    f.grab(S("play_fortnight_end"));
}
