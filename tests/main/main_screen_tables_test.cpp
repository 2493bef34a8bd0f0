/*
 * Checks the fixed tables and constants behind the main screen without building the screen itself.
 * The first test pins down how an IdTable treats missing and foreign keys, and the table checks
 * after it rely on that rule to catch rows that have drifted from their master list. The remaining
 * tests sample individual values, look up fallbacks and confirm that the data paths the screen
 * names can be found by GameData.
 */
#include "main/main_screen.h"

#include "common/game_data.h"
#include "common/game_ids.h"
#include "common/id_table.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

namespace residents = main_screen_residents;
namespace management = main_screen_management;
namespace warehouse = main_screen_warehouse;
namespace exploration = main_screen_exploration;
namespace goals = main_screen_goals;
namespace shell = main_screen_shell;

// The rows arrive as c, x, a against the master list a, b, c. The table keeps a and c in master
// order, reports b as missing because it has no row, and sets x aside as foreign so that lookups
// never find it.
TEST(IdTableRule, KeysFollowTheMasterListAndForeignRowsAreDropped) {
    const IdTable<int> table(QStringList{"a", "b", "c"}, {{"c", 3}, {"x", 9}, {"a", 1}});
    EXPECT_EQ(table.ids(), (QStringList{"a", "c"}));
    EXPECT_EQ(table.missing_ids(), QStringList{"b"});
    EXPECT_EQ(table.foreign_keys(), QStringList{"x"});
    EXPECT_FALSE(table.contains("x"));
    // An id without a row yields the caller's default, here -1, and not a zero that could pass for
    // real data.
    EXPECT_EQ(table.value("b", -1), -1);
}

// Missing ids are passed in explicitly, so a gap is accepted only where a test names it. The
// comparison is between lists, which makes their order count too.
template <typename T>
void expect_keyed(const IdTable<T>& table, const QStringList& missing, const char* name) {
    // The checks below sit on the same lines for every table, so without the trace a failure would
    // not tell which table it came from.
    SCOPED_TRACE(name);
    EXPECT_TRUE(table.foreign_keys().isEmpty());
    EXPECT_EQ(table.missing_ids(), missing);
}

TEST(MainScreenTables, EveryTableIsKeyedByItsMasterList) {
    expect_keyed(shell::WEATHER_LABELS(), {}, "WEATHER_LABELS");
    expect_keyed(shell::WEATHER_RISK_LABELS(), {}, "WEATHER_RISK_LABELS");
    expect_keyed(shell::WEATHER_RESPONSE_HINTS(), {}, "WEATHER_RESPONSE_HINTS");
    // A table can be complete against the wrong list; this ties the weather labels to the game's
    // own weather ids.
    EXPECT_EQ(shell::WEATHER_LABELS().master_ids(), game_ids::WEATHER_IDS);
    expect_keyed(residents::VITAL_ICON_PATHS(), {}, "VITAL_ICON_PATHS");
    // The warehouse post has no quick button picture; `away` is no post at all.
    expect_keyed(residents::TASK_CARD_TEXTURES(), {"organize", "away"}, "TASK_CARD_TEXTURES");
    // Unlike the pictures, the effect texts do cover "organize", so "away" is the only gap
    // allowed.
    expect_keyed(residents::TASK_EFFECTS(), {"away"}, "TASK_EFFECTS");
    expect_keyed(management::MANAGEMENT_ART_PATHS(), {}, "MANAGEMENT_ART_PATHS");
    expect_keyed(management::MANAGEMENT_ICON_PATHS(), {}, "MANAGEMENT_ICON_PATHS");
    expect_keyed(management::ROOM_FUNCTION_ICON_PATHS(), {}, "ROOM_FUNCTION_ICON_PATHS");
    expect_keyed(warehouse::FILTER_CATEGORIES(), {}, "FILTER_CATEGORIES");
    expect_keyed(warehouse::CATEGORY_LABELS(), {}, "CATEGORY_LABELS");
    expect_keyed(exploration::LOCATION_MAP_POSITIONS(), {}, "LOCATION_MAP_POSITIONS");
    expect_keyed(exploration::LOCATION_MAP_SHORT_NAMES(), {}, "LOCATION_MAP_SHORT_NAMES");
    expect_keyed(goals::GOAL_VISUAL_PATHS(), {}, "GOAL_VISUAL_PATHS");
}

TEST(MainScreenTables, WarehouseFiltersShowTheirCategories) {
    const auto& filters = warehouse::FILTER_CATEGORIES();
    EXPECT_EQ(filters.ids(), warehouse::WAREHOUSE_FILTER_IDS);
    // The row for "all" names no categories, so a plain contains() test against its list would
    // match nothing; code using this filter has to handle the empty list separately.
    EXPECT_TRUE(filters.value("all").isEmpty());
    EXPECT_EQ(filters.value("food_water"), (QStringList{"food", "water"}));
    EXPECT_EQ(filters.value("materials"), (QStringList{"building", "parts", "fuel", "core"}));
    EXPECT_EQ(filters.value("equipment"), (QStringList{"tool", "weapon"}));
    // "weapon" is a category and not a filter: it is reached through "equipment", and the two
    // kinds of id must not be mixed up in lookups.
    EXPECT_FALSE(filters.contains("weapon"));
    // Each category named by a filter must be a real item category, since a misspelt one would
    // match no item and quietly hide goods from that filter.
    for (const QString& filter : filters.ids())
        for (const QString& category : filters.value(filter))
            EXPECT_TRUE(game_ids::ITEM_CATEGORY_IDS.contains(category)) << category.toStdString();
    EXPECT_EQ(warehouse::CATEGORY_LABELS().value("weapon"), "装备");
    EXPECT_EQ(warehouse::CATEGORY_LABELS().value("core"), "核心");
}

TEST(MainScreenTables, GoalsWithoutAPictureShowTheOverviewIcon) {
    const QString fallback = management::MANAGEMENT_ICON_PATHS().value("overview");
    // Pinning the path also guards the next check: if "overview" had no row, the fallback would be
    // an empty string and comparing it with itself would prove nothing.
    EXPECT_EQ(fallback, "assets/game/items/item_toolbox_v1.png");
    // The fallback goes in as the default of value(), so an id without a row shows the toolbox,
    // while the recruiting goal below has its own row and ignores the default.
    EXPECT_EQ(goals::GOAL_VISUAL_PATHS().value("free_survival", fallback), fallback);
    EXPECT_EQ(goals::GOAL_VISUAL_PATHS().value("recruit_third_resident", fallback),
              "assets/game/residents/yun_portrait_v2.png");
}

TEST(MainScreenTables, SampleTexts) {
    EXPECT_EQ(shell::WEATHER_LABELS().value("dust_storm"), "沙尘暴");
    EXPECT_EQ(shell::WEATHER_RISK_LABELS().value("acid_rain"), "腐蚀性降雨，禁止露天集水");
    EXPECT_EQ(shell::WEATHER_RESPONSE_HINTS().value("snow"), "检查壁炉与柴火储备");
    EXPECT_EQ(residents::TASK_EFFECTS().value("guard"),
              "大厅值守 · +22防御；夜间每小时消耗3点精力");
    EXPECT_EQ(exploration::LOCATION_MAP_SHORT_NAMES().value("water_plant"), "旧净水厂");
    // QPointF equality allows for tiny rounding differences, so comparing these decimal fractions
    // directly is reliable.
    EXPECT_EQ(exploration::LOCATION_MAP_POSITIONS().value("hospital"), QPointF(0.23, 0.35));
    EXPECT_EQ(exploration::SHELTER_MAP_POSITION, QPointF(0.18, 0.74));
}

TEST(MainScreenTables, TheDataItLoadsIsShipped) {
    for (const QString& path :
         {MainScreen::ITEM_CATALOG_PATH, MainScreen::DAILY_SURVIVAL_CONFIG_PATH,
          MainScreen::WEATHER_GAMEPLAY_CONFIG_PATH, MainScreen::SHELTER_CLIMATE_CONFIG_PATH,
          MainScreen::RESIDENT_MORTALITY_CONFIG_PATH, MainScreen::BUILDING_CATALOG_PATH,
          MainScreen::GATE_CONFIG_PATH, MainScreen::THREAT_CONFIG_PATH,
          MainScreen::RECRUITMENT_CONFIG_PATH, MainScreen::RESEARCH_CONFIG_PATH,
          MainScreen::PLAYER_GOAL_CATALOG_PATH})
        EXPECT_TRUE(GameData::exists(path)) << path.toStdString();
    // Data paths are written without a file extension, and GameData::exists is given them in that
    // form.
    EXPECT_EQ(MainScreen::PLAYER_GOAL_CATALOG_PATH, "data/goals/first_survival_goals");
    const QStringList locations = MainScreen::LOCATION_PATHS();
    // This must stop the test on a wrong count, because first() and last() may not be called on an
    // empty list. The order matters as well, as both ends of the list are checked by name.
    ASSERT_EQ(locations.size(), 7);
    EXPECT_EQ(locations.first(), "data/locations/supermarket");
    EXPECT_EQ(locations.last(), "data/locations/freight_depot");
    // EXPECT lets the loop carry on after a failure, so one run reports all the absent files, each
    // by its path.
    for (const QString& path : locations) EXPECT_TRUE(GameData::exists(path)) << path.toStdString();
    for (const QString& path : main_screen_combat::COMBAT_ENEMY_PATHS)
        EXPECT_TRUE(GameData::exists(path)) << path.toStdString();
}

TEST(MainScreenTables, PaletteAndFrame) {
    EXPECT_EQ(MainScreen::COLOR_BACKGROUND, QColor(0x171a1b));
    EXPECT_EQ(MainScreen::COLOR_SURFACE_LIGHT, QColor(0x303536));
    EXPECT_EQ(MainScreen::COLOR_BRASS, QColor(0xb79959));
    EXPECT_EQ(MainScreen::COLOR_TEXT, QColor(0xeee9dc));
    EXPECT_EQ(MainScreen::COLOR_MUTED, QColor(0xaaa99f));
    EXPECT_EQ(MainScreen::COLOR_DANGER, QColor(0xd06f5f));
    EXPECT_EQ(MainScreen::TAB_IDS.size(), 6);
    // Just the sum of the two heights is fixed here, so a change to one has to be balanced by the
    // other to keep the total at 284.
    EXPECT_DOUBLE_EQ(MainScreen::GLOBAL_HEADER_HEIGHT + MainScreen::GLOBAL_NAVIGATION_HEIGHT,
                     284.0);
}

}  // namespace
