/*
 * Checks the static lookups of ExplorationStageCatalog, which hand out exploration choices as
 * Record objects found by location id and option id. One test walks
 * GameStateContract::LOCATION_IDS and holds each profile to the same shape, and the next pins
 * exact titles and numbers for two rows. The others cover lookups that match nothing, edits to
 * returned records, and the text that option_summary builds from a record.
 */
#include "exploration/exploration_stage_catalog.h"

#include "save/game_state_contract.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

using Catalog = ExplorationStageCatalog;

// Keeps the order of the options, so comparing the result with a literal list checks sequence as
// well as membership.
QStringList ids_of(const QList<Record>& options) {
    QStringList ids;
    for (const Record& option : options) ids << rec::get_text(option, "id");
    return ids;
}

TEST(ExplorationStageCatalog, EveryShippedLocationHasTwoRoutesAndAWayDeeper) {
    for (const QString& id : GameStateContract::LOCATION_IDS) {
        ASSERT_TRUE(Catalog::has_profile(id)) << id.toStdString();
        const QList<Record> routes = Catalog::approach_options(id);
        // Has to be fatal, because routes[0] and routes[1] are indexed below.
        ASSERT_EQ(routes.size(), 2);
        // Careful route first: it costs energy and lowers the chance; the fast one is free.
        EXPECT_GT(rec::get_real(routes[0], "energy_cost"), 0.0);
        EXPECT_LT(rec::get_real(routes[0], "encounter_modifier"), 0.0);
        EXPECT_EQ(rec::get_real(routes[1], "energy_cost"), 0.0);
        EXPECT_EQ(rec::get_int(routes[1], "elapsed_minutes"), 10);
        for (const Record& route : routes) {
            // The fallback of -1 differs from the expected 0, so a route that lacks the key fails
            // instead of passing as zero.
            EXPECT_EQ(rec::get_int(route, "threat_pressure", -1), 0);
            EXPECT_TRUE(rec::has(route, "reveal_ratio"));
            EXPECT_FALSE(rec::get_text(route, "description").isEmpty());
        }
        EXPECT_EQ(ids_of(Catalog::depth_options(id)), (QStringList{"leave_now", "go_deeper"}));
        // Only approach routes carry a reveal share.
        EXPECT_FALSE(rec::has(Catalog::depth_option(id, "go_deeper"), "reveal_ratio"));
    }
    EXPECT_EQ(Catalog::VALID_PHASE_IDS,
              (QStringList{"approach", "search", "depth_choice", "loot"}));
}

TEST(ExplorationStageCatalog, PharmacyRowsAsTabled) {
    const Record back = Catalog::approach_option("pharmacy", "pharmacy_back_window");
    EXPECT_EQ(rec::get_text(back, "title"), QStringLiteral("后巷通风窗"));
    EXPECT_DOUBLE_EQ(rec::get_real(back, "energy_cost"), 1.0);
    EXPECT_EQ(rec::get_int(back, "elapsed_minutes"), 20);
    // Modifiers and shares are stored as signed fractions: -0.15 here is shown as -15% in the
    // summary test, and 0.55 as 55%.
    EXPECT_DOUBLE_EQ(rec::get_real(back, "encounter_modifier"), -0.15);
    EXPECT_DOUBLE_EQ(rec::get_real(back, "reveal_ratio"), 0.55);

    const Record deep = Catalog::depth_option("freight_depot", "go_deeper");
    EXPECT_EQ(rec::get_text(deep, "title"), QStringLiteral("深入封存货柜"));
    EXPECT_DOUBLE_EQ(rec::get_real(deep, "energy_cost"), 5.0);
    EXPECT_EQ(rec::get_int(deep, "elapsed_minutes"), 50);
    EXPECT_EQ(rec::get_int(deep, "threat_pressure"), 3);
    EXPECT_DOUBLE_EQ(rec::get_real(deep, "encounter_modifier"), 0.25);
}

TEST(ExplorationStageCatalog, LookupsOutsideTheTableAreEmpty) {
    EXPECT_FALSE(Catalog::has_profile("bunker"));
    EXPECT_TRUE(Catalog::approach_options("bunker").isEmpty());
    EXPECT_TRUE(Catalog::depth_options("bunker").isEmpty());
    // "go_deeper" is a real depth option id, but an unknown location still yields an empty Record.
    EXPECT_TRUE(Catalog::approach_option("bunker", "go_deeper").empty());
    EXPECT_TRUE(Catalog::depth_option("bunker", "leave_now").empty());
    // Another location's route, a route asked as a depth option, and leaving asked as a route.
    EXPECT_TRUE(Catalog::approach_option("pharmacy", "supermarket_loading_bay").empty());
    EXPECT_TRUE(Catalog::depth_option("pharmacy", "pharmacy_shutter").empty());
    EXPECT_TRUE(Catalog::approach_option("pharmacy", "leave_now").empty());
}

TEST(ExplorationStageCatalog, ReturnedOptionsAreCopies) {
    Record route = Catalog::approach_option("pharmacy", "pharmacy_shutter");
    route["disabled"] = true;
    route["title"] = "changed";
    // Repeats the check through the list lookup, since both ways of fetching options must leave
    // the table untouched.
    QList<Record> routes = Catalog::approach_options("pharmacy");
    routes[0]["summary"] = "x";
    const Record fresh = Catalog::approach_option("pharmacy", "pharmacy_shutter");
    EXPECT_FALSE(rec::has(fresh, "disabled"));
    EXPECT_EQ(rec::get_text(fresh, "title"), QStringLiteral("撬开卷帘门"));
    EXPECT_FALSE(rec::has(Catalog::approach_options("pharmacy")[0], "summary"));
}

TEST(ExplorationStageCatalog, OptionSummaries) {
    // The reveal flag decides whether the share found is added to the text. Parts that would be
    // zero are dropped: the shutter route shows no energy, and leave_now has nothing left to show,
    // so it gets the fixed phrase.
    const struct {
        Record option;
        bool reveal;
        const char* text;
    } cases[] = {
        {Catalog::approach_option("pharmacy", "pharmacy_back_window"), true,
         "全队精力 -1 · 耗时 20 分钟 · 遭遇 -15% · 外围发现约 55%"},
        {Catalog::approach_option("pharmacy", "pharmacy_shutter"), true,
         "耗时 10 分钟 · 遭遇 +10% · 外围发现约 70%"},
        {Catalog::depth_option("pharmacy", "go_deeper"), false,
         "全队精力 -3 · 耗时 30 分钟 · 外围威胁 +1 · 遭遇 +15%"},
        {Catalog::depth_option("pharmacy", "leave_now"), false, "不增加消耗与风险"},
        // A missing reveal share reads as the whole find.
        {Record::object(), true, "外围发现约 100%"},
        {Record::object(), false, "不增加消耗与风险"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Catalog::option_summary(c.option, c.reveal), QString::fromUtf8(c.text));
}

}  // namespace
