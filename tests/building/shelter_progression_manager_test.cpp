/*
 * Pins down the rules for shelter construction and daily output by driving a real
 * ShelterProgressionManager against the shipped building catalogue or a small one parsed inline.
 * The usual path fills a stockpile, marks buildings as done through room levels, starts a project
 * and steps the days with advance_day, which both counts construction down and settles production.
 * A Recorder captures the signals, so emission order is checked along with the resulting state.
 * Later tests send exported state through text and back, then feed in broken sections to show that
 * a refused restore leaves the manager as it was. Expected costs and durations follow the shipped
 * data and must change with it.
 */
#include "building/shelter_progression_manager.h"

#include "building/hostile_values.h"
#include "common/game_data.h"
#include "save/game_state_contract.h"
#include "support/qt_print.h"
#include "support/stock_fixture.h"
#include "weather/weather_definition.h"
#include "weather/weather_gameplay.h"

#include <gtest/gtest.h>

namespace {

// The function-local static loads the catalogue once per process. Callers share that one object
// and see it as const, so a test cannot change the data under another.
std::shared_ptr<const BuildingCatalog> shipped_catalog() {
    static const auto catalog = BuildingCatalog::load();
    return catalog;
}

// Fills in just the parts the output tests depend on and leaves the rest at their defaults. The
// default multiplier of 1.0 keeps the base yield: 5 units stay 5, while 1.5 would give 7.5 before
// rounding.
WeatherDefinition weather(const char* id, QStringList tags, double collection = 1.0) {
    WeatherDefinition w;
    w.weather_id = QString::fromLatin1(id);
    w.response_tags = std::move(tags);
    WeatherModifiers m;
    m.water_collection_multiplier = collection;
    w.modifiers = m;
    return w;
}

// Logs signals as readable strings in the order they are emitted. The connections have no receiver
// object, so the lambdas run synchronously and the log is complete as soon as the manager call
// returns, without an event loop. The lambdas capture this, so a Recorder must stay at its address
// for as long as the manager can emit.
struct Recorder {
    explicit Recorder(ShelterProgressionManager& m) {
        QObject::connect(&m, &ShelterProgressionManager::project_changed,
                         [this](const QString& id, const Record& s) {
                             // When nothing is left to track the ID is empty, and the entry reads
                             // "project_changed()".
                             events << "project_changed(" + id + ")";
                             last_changed = s;
                         });
        QObject::connect(&m, &ShelterProgressionManager::construction_started,
                         [this](const QString& id, const Record&) {
                             events << "construction_started(" + id + ")";
                         });
        QObject::connect(&m, &ShelterProgressionManager::building_completed,
                         [this](const QString& id, const Record& s) {
                             events << "building_completed(" + id + ")";
                             completed = s;
                         });
        QObject::connect(&m, &ShelterProgressionManager::daily_production_settled,
                         [this](qint64 day, const Record& r) {
                             events << QStringLiteral("daily_production_settled(%1)").arg(day);
                             report = r;
                         });
    }
    QStringList events;
    // Each record keeps only the latest payload of its signal, so read it before another step
    // overwrites it; events keeps growing until a test clears it.
    Record last_changed, completed, report;
};

// Keeps the order of the list, so a comparison against the result checks sorting as well as
// content.
QStringList ids_of(const Record& list) {
    QStringList out;
    for (const Record& r : list) out << rec::get_text(r, "item_id");
    return out;
}

// The order is part of the contract: when the tracked project is completed, tracking falls to the
// first building not yet built, so reordering the data would change which project the player is
// shown next.
TEST(BuildingCatalog, ShippedCatalogueHoldsTheFourBuildingsInOrder) {
    ASSERT_TRUE(shipped_catalog());
    EXPECT_TRUE(shipped_catalog()->validation_errors().isEmpty())
        << shipped_catalog()->validation_errors().join("\n").toStdString();
    QStringList ids;
    // A null entry is turned into an empty ID, so it appears as a mismatch in the comparison
    // below.
    for (const auto& d : shipped_catalog()->definitions) ids << (d ? d->building_id : QString());
    EXPECT_EQ(ids, GameStateContract::BUILDING_IDS);
    for (const auto& d : shipped_catalog()->definitions) {
        for (const auto& [item, units] : d->material_costs)
            EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(item)) << item.toStdString();
        if (!d->daily_output_item_id.isEmpty()) {
            EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(d->daily_output_item_id));
        }
    }
    // The kitchen rule advertises "雨天净水 +5".
    const BuildingDefinition* collector = shipped_catalog()->find_definition("rain_collector");
    EXPECT_EQ(collector->daily_output_item_id, "clean_water");
    EXPECT_EQ(collector->daily_output_base_units, 5);
    EXPECT_TRUE(collector->production_weather_tags.contains("rain"));
}

// Errors are collected rather than stopping at the first. They come in definition order with the
// index as prefix, and the duplicate check is reported after the per-definition ones.
// definitions[2] yields the material error twice because each bad entry counts separately: the
// empty item ID and the zero quantity. In definitions[3] the text "x" is not accepted as a
// quantity.
TEST(BuildingCatalog, ValidationNamesEveryFault) {
    const Record bad = Record::parse(R"({"definitions": [
        {"building_id": "a", "display_name": "A", "room_id": "hall", "material_costs": {"wood_plank": 1}},
        null,
        {"building_id": "b", "required_building_id": "b", "material_costs": {"": 2, "cloth": 0},
         "build_duration_days": 0, "resident_capacity_bonus": -1, "daily_output_base_units": 3},
        {"building_id": "a", "display_name": "A2", "room_id": "hall", "material_costs": {"cloth": "x"}}
    ]})");
    EXPECT_EQ(
        BuildingCatalog::from_record(bad).validation_errors(),
        (QStringList{
            "definitions[1] must not be null", "definitions[2]: display_name must not be empty",
            "definitions[2]: room_id must not be empty",
            "definitions[2]: material costs must use a valid item ID and positive quantity",
            "definitions[2]: material costs must use a valid item ID and positive quantity",
            "definitions[2]: building cannot require itself",
            "definitions[2]: build_duration_days must be positive",
            "definitions[2]: resident_capacity_bonus must not be negative",
            "definitions[2]: daily_output_item_id is required when daily output is positive",
            "definitions[3]: material costs must use a valid item ID and positive quantity",
            "duplicate building_id: a"}));
    // A default-constructed definition fails on its four empty fields alone, so the defaults for
    // duration, capacity bonus and output are themselves valid.
    EXPECT_EQ(BuildingDefinition().validation_errors(),
              (QStringList{"building_id must not be empty", "display_name must not be empty",
                           "room_id must not be empty", "material_costs must not be empty"}));
    // Parsing keeps faulty entries instead of rejecting the catalogue, and a lookup on a
    // duplicated ID finds the first one, here the entry named "A" and not "A2".
    const BuildingCatalog catalog = BuildingCatalog::from_record(bad);
    EXPECT_EQ(catalog.find_definition("a")->display_name, "A");
    EXPECT_EQ(catalog.find_definition("zzz"), nullptr);
    // A path that cannot be loaded gives a null pointer rather than an empty catalogue.
    EXPECT_FALSE(BuildingCatalog::load("data/buildings/no_such_catalog"));
}

TEST(ShelterProgression, StartsTrackingTheRainCollector) {
    ShelterProgressionManager m(shipped_catalog());
    EXPECT_EQ(m.objectName(), "ShelterProgressionManager");
    EXPECT_EQ(m.tracked_project_id, "rain_collector");
    EXPECT_TRUE(m.completed_buildings.isEmpty());
    EXPECT_EQ(m.definitions().size(), 4u);
    // A manager built without a catalogue is still usable and simply has no definitions.
    EXPECT_TRUE(ShelterProgressionManager().definitions().empty());
}

// A room at level 2 counts as proof that its building exists. Kitchen 1 and hall 2 therefore
// complete nothing, while kitchen 2 completes rain_collector and moves tracking on to workbench.
// Higher levels count too, as bedroom 5 shows, and repeating a projection must not add the
// building a second time.
TEST(ShelterProgression, RoomLevelsImplyBuildingsAndMoveTracking) {
    ShelterProgressionManager m(shipped_catalog());
    Recorder r(m);
    m.apply_room_level_projection("kitchen", 1);
    m.apply_room_level_projection("hall", 2);
    EXPECT_TRUE(m.completed_buildings.isEmpty());
    m.apply_room_level_projection("kitchen", 2);
    EXPECT_TRUE(m.has_building("rain_collector"));
    EXPECT_EQ(m.tracked_project_id, "workbench");
    m.apply_room_level_projection("kitchen", 3);  // already built
    m.apply_room_level_projection("workshop", 2);
    m.apply_room_level_projection("bedroom", 5);
    EXPECT_EQ(m.completed_buildings,
              (QStringList{"rain_collector", "workbench", "bedroom_expansion"}));
    EXPECT_EQ(m.tracked_project_id, "field_radio");
    EXPECT_TRUE(r.events.isEmpty());  // the callers resynchronise the views themselves
}

// Only an unfinished building from the catalogue can be tracked. A refusal emits nothing, and
// success does not depend on materials: the stockpile here is empty and field_radio is still
// accepted.
TEST(ShelterProgression, TrackingRefusesUnknownAndCompleted) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock();
    Recorder r(m);
    // Completes workbench without paying for it, which gives the first refusal its reason.
    m.apply_room_level_projection("workshop", 2);
    EXPECT_FALSE(m.track_project("workbench", stock.get()));
    EXPECT_FALSE(m.track_project("moon_base", stock.get()));
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_TRUE(m.track_project("field_radio", stock.get()));
    EXPECT_EQ(m.tracked_project_id, "field_radio");
    EXPECT_EQ(r.events, QStringList{"project_changed(field_radio)"});
    EXPECT_TRUE(rec::get_flag(r.last_changed, "tracked"));
}

// Requirements are sorted by item ID, and missing is the shortfall with a floor of zero. For cloth
// that is 2 - 0 = 2; for scrap_metal 9 are owned against 4 required, so it is 0 and not -5.
TEST(ShelterProgression, SnapshotListsRequirementsByItemId) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"wood_plank", 1}, {"scrap_metal", 9}});
    const Record s = m.project_snapshot("rain_collector", stock.get());
    EXPECT_EQ(ids_of(rec::get_list(s, "requirements")),
              (QStringList{"cloth", "scrap_metal", "wood_plank"}));
    EXPECT_EQ(rec::get_list(s, "requirements")[0],
              (Record{{"item_id", "cloth"}, {"required", 2}, {"owned", 0}, {"missing", 2}}));
    EXPECT_EQ(rec::get_list(s, "requirements")[1],
              (Record{{"item_id", "scrap_metal"}, {"required", 4}, {"owned", 9}, {"missing", 0}}));
    // The fallback passed to the getter is the opposite of the expected value, so an absent key
    // fails the check instead of passing by accident. The same trick is used with -1 and "x"
    // elsewhere.
    EXPECT_FALSE(rec::get_flag(s, "can_build", true));
    EXPECT_TRUE(rec::get_flag(s, "tracked"));
    EXPECT_TRUE(rec::get_flag(s, "prerequisite_met"));
    EXPECT_FALSE(
        rec::get_flag(m.project_snapshot("field_radio", stock.get()), "prerequisite_met", true));
    EXPECT_TRUE(m.project_snapshot("moon_base", stock.get()).empty());
    // Looks only at the tracked project, rain_collector at this point. An item the project does
    // not need, such as bandage, gives an empty record.
    EXPECT_EQ(m.tracked_requirement("wood_plank", stock.get()),
              (Record{{"item_id", "wood_plank"}, {"required", 3}, {"owned", 1}, {"missing", 2}}));
    EXPECT_TRUE(m.tracked_requirement("bandage", stock.get()).empty());
    // Without a stockpile nothing is owned.
    EXPECT_EQ(rec::get_int(
                  rec::get_list(m.project_snapshot("rain_collector", nullptr), "requirements")[1],
                  "owned", -1),
              0);
}

// The full cost leaves the stockpile at the start, not day by day: 4 electronic_parts minus 3
// leaves 1, and the other two materials drop to 0. Starting a project also makes it the tracked
// one, and construction_started is emitted before project_changed.
TEST(ShelterProgression, StartPaysInFullAndAnnounces) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"electronic_parts", 4}, {"scrap_metal", 2}, {"mechanical_parts", 1}});
    m.apply_room_level_projection("workshop", 2);
    Recorder r(m);
    ASSERT_TRUE(m.can_build("field_radio", stock.get()));
    // Blank and repeated builder IDs are dropped while first-seen order is kept, so these four
    // entries become lin and chen.
    ASSERT_TRUE(m.start_building("field_radio", stock.get(), {"lin", "", "lin", "chen"}, 10));
    EXPECT_EQ(stock->get_quantity("electronic_parts"), 1);
    EXPECT_EQ(stock->get_quantity("scrap_metal"), 0);
    EXPECT_EQ(stock->get_quantity("mechanical_parts"), 0);
    EXPECT_EQ(m.active_project_id, "field_radio");
    EXPECT_EQ(m.tracked_project_id, "field_radio");
    EXPECT_EQ(m.assigned_builder_ids, (QStringList{"lin", "chen"}));
    EXPECT_EQ(m.construction_days_remaining, 2);
    EXPECT_EQ(r.events,
              (QStringList{"construction_started(field_radio)", "project_changed(field_radio)"}));
    EXPECT_TRUE(m.is_resident_building("chen"));
    EXPECT_FALSE(m.is_resident_building("yun"));

    // While in progress every material shows as owned, whatever the stock.
    const Record s = m.project_snapshot("field_radio", stock.get());
    // The materials are already spent, so comparing with the stockpile would show a paid project
    // as short: mechanical_parts stands at 0 in stock but must read as owned here.
    for (const Record& req : rec::get_list(s, "requirements")) {
        EXPECT_EQ(rec::get_int(req, "owned"), rec::get_int(req, "required"));
        EXPECT_EQ(rec::get_int(req, "missing", -1), 0);
    }
    EXPECT_TRUE(rec::get_flag(s, "in_progress"));
    EXPECT_EQ(rec::get_string_list(s, "builder_ids"), (QStringList{"lin", "chen"}));
    EXPECT_EQ(rec::get_int(s, "construction_started_absolute_day"), 10);
    EXPECT_FALSE(rec::get_flag(s, "can_build", true));
    // The snapshot of another building still names the running project, but it must not list that
    // project's builders as its own.
    EXPECT_EQ(rec::get_text(m.project_snapshot("rain_collector", stock.get()), "active_project_id"),
              "field_radio");
    EXPECT_TRUE(
        rec::get_string_list(m.project_snapshot("rain_collector", stock.get()), "builder_ids")
            .isEmpty());
}

// The stockpile is large enough for these projects, so each refusal has a cause other than cost:
// an unmet prerequisite, no usable builder, no stockpile, an unknown ID. The exported stock is
// compared as a whole to catch a partial payment.
TEST(ShelterProgression, StartRefusalsRemoveNothing) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"wood_plank", 20},
                             {"scrap_metal", 20},
                             {"cloth", 20},
                             {"electronic_parts", 5},
                             {"mechanical_parts", 5}});
    const Record before = stock->export_state();
    EXPECT_FALSE(m.start_building("field_radio", stock.get(), {"lin"}, 3));  // needs the workbench
    EXPECT_FALSE(m.start_building("rain_collector", stock.get(), {"", ""}, 3));
    EXPECT_FALSE(m.start_building("rain_collector", nullptr, {"lin"}, 3));
    EXPECT_FALSE(m.start_building("moon_base", stock.get(), {"lin"}, 3));
    EXPECT_EQ(stock->export_state(), before);
    ASSERT_TRUE(m.start_building("rain_collector", stock.get(), {"lin"}, 3));
    const Record paid = stock->export_state();
    // After rain_collector is paid the stock could still cover workbench, so it is the running
    // project that blocks this one.
    EXPECT_FALSE(m.can_build("workbench", stock.get()));
    EXPECT_FALSE(m.start_building("workbench", stock.get(), {"chen"}, 3));  // one at a time
    EXPECT_EQ(stock->export_state(), paid);
    // Only cloth falls short, 1 against 2, while wood_plank and scrap_metal match the cost
    // exactly. The wood_plank count staying at 3 shows that every material is checked before the
    // first is taken.
    auto poor = make_stock({{"wood_plank", 3}, {"scrap_metal", 4}, {"cloth", 1}});
    ShelterProgressionManager fresh(shipped_catalog());
    EXPECT_FALSE(fresh.start_building("rain_collector", poor.get(), {"lin"}, 3));
    EXPECT_EQ(poor->get_quantity("wood_plank"), 3);
}

// Started on day 10 with a duration of 2, the project drops to 1 on day 11 and is done on day 12.
// On the last day completion is announced first, then the new tracked project, then the production
// report; listeners may rely on that order.
TEST(ShelterProgression, TwoDayProjectCountsDownAndCompletes) {
    ShelterProgressionManager m(shipped_catalog());
    // Sets the day the manager has already reached, so that day 11 is the next one to settle.
    m.begin_at_day(10);
    auto stock = make_stock({{"wood_plank", 4}, {"scrap_metal", 5}, {"mechanical_parts", 2}});
    // Starting workbench replaces this choice, and completion does not bring it back: tracking
    // goes to the first unfinished building in the catalogue instead.
    m.track_project("bedroom_expansion", stock.get());
    ASSERT_TRUE(m.start_building("workbench", stock.get(), {"chen", "lin"}, 10));
    EXPECT_EQ(m.construction_days_remaining, 2);
    Recorder r(m);
    m.advance_day(11, nullptr, stock.get(), nullptr);
    EXPECT_EQ(m.construction_days_remaining, 1);
    EXPECT_EQ(r.events,
              (QStringList{"project_changed(workbench)", "daily_production_settled(11)"}));
    r.events.clear();
    m.advance_day(12, nullptr, stock.get(), nullptr);
    EXPECT_EQ(r.events,
              (QStringList{"building_completed(workbench)", "project_changed(rain_collector)",
                           "daily_production_settled(12)"}));
    EXPECT_TRUE(m.has_building("workbench"));
    EXPECT_TRUE(m.active_project_id.isEmpty());
    EXPECT_TRUE(m.assigned_builder_ids.isEmpty());
    EXPECT_EQ(m.construction_started_absolute_day, 0);
    // The manager has cleared its own builder list by now, so the completion payload is where a
    // listener can still learn who did the work.
    EXPECT_EQ(rec::get_string_list(r.completed, "builder_ids"), (QStringList{"chen", "lin"}));
    EXPECT_TRUE(rec::get_flag(r.completed, "completed"));
    // Tracking moved from the finished project to the first incomplete building.
    EXPECT_EQ(m.tracked_project_id, "rain_collector");
    EXPECT_FALSE(m.is_resident_building("chen"));
}

// rain_collector yields only when the weather carries one of its tags. The scaled amount is
// rounded down: 5 * 1.5 = 7.5 gives 7. A day without output is still settled and reported, with an
// empty produced record.
TEST(ShelterProgression, OutputFollowsTheWeatherTags) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock();
    WeatherGameplay rules;
    m.apply_room_level_projection("kitchen", 2);
    Recorder r(m);

    const WeatherDefinition storm = weather("thunderstorm", {"rain", "heavy_rain"}, 1.5);
    Record report = m.advance_day(2, &storm, stock.get(), &rules);
    EXPECT_EQ(report, (Record{{"absolute_day", 2},
                              {"weather_id", "thunderstorm"},
                              {"produced", {{"clean_water", 7}}}}));
    EXPECT_EQ(stock->get_quantity("clean_water"), 7);
    EXPECT_EQ(r.report, report);
    EXPECT_EQ(m.last_production_report, report);

    // A day that was already settled returns an empty record and adds nothing, which guards
    // against paying out twice.
    EXPECT_TRUE(m.advance_day(2, &storm, stock.get(), &rules).empty());  // same day once
    EXPECT_EQ(stock->get_quantity("clean_water"), 7);

    const WeatherDefinition clear = weather("clear", {});
    report = m.advance_day(3, &clear, stock.get(), &rules);
    EXPECT_TRUE(rec::get_record(report, "produced").empty());
    EXPECT_EQ(r.events.count("daily_production_settled(3)"), 1);

    report = m.advance_day(4, nullptr, stock.get(), &rules);  // no weather: tagged buildings idle
    EXPECT_EQ(rec::get_text(report, "weather_id", "x"), "");
    EXPECT_TRUE(rec::get_record(report, "produced").empty());

    // The rain tag matches, but the multiplier of 0.0 brings the yield to nothing, and the item is
    // then left out of the report instead of being listed with 0.
    const WeatherDefinition acid = weather("acid_rain", {"rain", "toxic"}, 0.0);
    EXPECT_TRUE(rec::get_record(m.advance_day(5, &acid, stock.get(), &rules), "produced").empty());

    const WeatherDefinition rain = weather("rain", {"rain"});
    m.advance_day(6, &rain, stock.get(), nullptr);  // without the rules the base is used
    // 7 from the storm plus the base 5 makes 12, which also confirms that days 3 to 5 added
    // nothing.
    EXPECT_EQ(stock->get_quantity("clean_water"), 12);
    // Without a stockpile the day is not consumed: the result is empty and the last settled day
    // stays at 6.
    EXPECT_TRUE(m.advance_day(7, &rain, nullptr, &rules).empty());
    EXPECT_EQ(m.last_production_absolute_day, 6);
}

// Buildings without weather tags produce even when there is no weather at all, and outputs of the
// same item are summed: 2 from the well plus 3 from the still gives 5. An item the stockpile does
// not accept is left out of the report, so it never claims goods that were not stored.
TEST(ShelterProgression, UntaggedAndRefusedOutput) {
    const Record data = Record::parse(R"({"definitions": [
        {"building_id": "well", "display_name": "井", "room_id": "hall", "material_costs": {"cloth": 1},
         "daily_output_item_id": "clean_water", "daily_output_base_units": 2},
        {"building_id": "still", "display_name": "蒸馏器", "room_id": "kitchen", "material_costs": {"cloth": 1},
         "daily_output_item_id": "clean_water", "daily_output_base_units": 3},
        {"building_id": "mystery", "display_name": "怪机", "room_id": "hall", "material_costs": {"cloth": 1},
         "daily_output_item_id": "unobtainium", "daily_output_base_units": 4}
    ]})");
    auto catalog = std::make_shared<BuildingCatalog>(BuildingCatalog::from_record(data));
    ShelterProgressionManager m(catalog);
    auto stock = make_stock({{"cloth", 3}});
    for (const char* id : {"well", "still", "mystery"}) {
        ASSERT_TRUE(m.start_building(id, stock.get(), {"lin"}, 1));
        // Adding 2 to the last settled day gives a day that is both unsettled and later than the
        // start on day 1, so each one-day project finishes before the next one starts.
        m.advance_day(m.last_production_absolute_day + 2, nullptr, stock.get(), nullptr);
    }
    const Record report = m.advance_day(20, nullptr, stock.get(), nullptr);
    EXPECT_EQ(rec::get_record(report, "produced"), (Record{{"clean_water", 5}}));
    EXPECT_TRUE(m.tracked_project_id.isEmpty());
}

// Completing the last building leaves the tracked ID empty. Listeners still get project_changed,
// with an empty ID and an empty record, so a view can clear itself. Queries made with no tracked
// project answer with empty records.
TEST(ShelterProgression, EverythingBuiltLeavesNothingTracked) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"electronic_parts", 3}, {"scrap_metal", 2}, {"mechanical_parts", 1}});
    Recorder r(m);
    m.apply_room_level_projection("kitchen", 2);
    m.apply_room_level_projection("workshop", 2);
    m.apply_room_level_projection("bedroom", 2);
    ASSERT_TRUE(m.start_building("field_radio", stock.get(), {"lin"}, 4));
    m.advance_day(5, nullptr, stock.get(), nullptr);
    m.advance_day(6, nullptr, stock.get(), nullptr);
    EXPECT_TRUE(m.has_building("field_radio"));
    EXPECT_TRUE(m.tracked_project_id.isEmpty());
    EXPECT_TRUE(r.last_changed.empty());
    EXPECT_TRUE(r.events.contains("project_changed()"));
    EXPECT_TRUE(m.project_snapshot(m.tracked_project_id, stock.get()).empty());
    for (const QString& item : GameStateContract::ITEM_IDS)
        EXPECT_TRUE(m.tracked_requirement(item, stock.get()).empty());
}

// Only a day later than the start day counts towards construction. The start is on day 8, so the
// step for day 5 leaves the remaining day untouched and day 9 completes the project.
TEST(ShelterProgression, CountdownWaitsForTheDayAfterTheStart) {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"wood_plank", 3}, {"scrap_metal", 4}, {"cloth", 2}});
    m.begin_at_day(3);
    ASSERT_TRUE(m.start_building("rain_collector", stock.get(), {"lin"}, 8));
    m.advance_day(5, nullptr, stock.get(), nullptr);  // a step for a day before the start
    EXPECT_EQ(m.construction_days_remaining, 1);
    m.advance_day(9, nullptr, stock.get(), nullptr);
    EXPECT_TRUE(m.has_building("rain_collector"));
}

// Gives a state with its fields in use: two buildings completed through room levels, field_radio
// started on day 7 with one of its two days left, and a day 8 report showing 5 clean_water. The
// save tests depend on these values.
Record busy_state() {
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"electronic_parts", 3}, {"scrap_metal", 2}, {"mechanical_parts", 1}});
    m.apply_room_level_projection("workshop", 2);
    m.apply_room_level_projection("kitchen", 2);
    m.start_building("field_radio", stock.get(), {"chen", "lin"}, 7);
    const WeatherDefinition rain = weather("rain", {"rain"});
    m.advance_day(8, &rain, stock.get(), nullptr);
    return m.export_state();
}

// Goes through real text instead of copying the record, so a value whose type or form changes when
// written and parsed would show up. Both a fresh manager and a busy one must export exactly what
// they loaded.
TEST(ShelterProgression, SaveRoundTripsARunningProject) {
    const Record states[] = {ShelterProgressionManager(shipped_catalog()).export_state(),
                             busy_state()};
    for (const Record& state : states) {
        Record parsed;
        QString error;
        ASSERT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error));
        ShelterProgressionManager loaded(shipped_catalog());
        EXPECT_TRUE(loaded.state_validation_errors(parsed).isEmpty())
            << loaded.state_validation_errors(parsed).join("\n").toStdString();
        ASSERT_TRUE(loaded.restore_state(parsed, false));
        EXPECT_EQ(loaded.export_state(), state);
    }
    ShelterProgressionManager loaded(shipped_catalog());
    loaded.restore_state(busy_state(), false);
    EXPECT_EQ(loaded.active_project_id, "field_radio");
    EXPECT_EQ(loaded.assigned_builder_ids, (QStringList{"chen", "lin"}));
    EXPECT_EQ(loaded.construction_days_remaining, 1);
    EXPECT_EQ(rec::get_record(loaded.last_production_report, "produced"),
              (Record{{"clean_water", 5}}));
    // The stockpile is empty, so finishing on day 9 shows that a loaded project is not charged
    // again.
    auto stock = make_stock();
    loaded.advance_day(9, nullptr, stock.get(), nullptr);
    EXPECT_TRUE(loaded.has_building("field_radio"));  // the paid radio is finished after a load
}

// For this while, workbench is both completed and active. Validation must accept that pair, and
// when the project runs out it is announced as completed but must not enter the completed list
// twice.
TEST(ShelterProgression, ProjectOvertakenByItsRoomUpgradeSavesAndLoads) {
    // The workshop upgrade finishes while a workbench project still runs: the game goes on,
    // and a save made then must load again.
    ShelterProgressionManager m(shipped_catalog());
    auto stock = make_stock({{"wood_plank", 4}, {"scrap_metal", 5}, {"mechanical_parts", 2}});
    ASSERT_TRUE(m.start_building("workbench", stock.get(), {"lin"}, 3));
    m.apply_room_level_projection("workshop", 2);
    ASSERT_TRUE(m.has_building("workbench"));
    ASSERT_EQ(m.active_project_id, "workbench");

    Record parsed;
    QString error;
    ASSERT_TRUE(parse_record_text(rec::dump(m.export_state()).toUtf8(), parsed, error));
    ShelterProgressionManager loaded(shipped_catalog());
    EXPECT_TRUE(loaded.state_validation_errors(parsed).isEmpty())
        << loaded.state_validation_errors(parsed).join("\n").toStdString();
    ASSERT_TRUE(loaded.restore_state(parsed, false));
    EXPECT_EQ(loaded.export_state(), m.export_state());
    Recorder r(loaded);
    loaded.advance_day(4, nullptr, stock.get(), nullptr);
    loaded.advance_day(5, nullptr, stock.get(), nullptr);
    EXPECT_TRUE(r.events.contains("building_completed(workbench)"));
    EXPECT_TRUE(loaded.active_project_id.isEmpty());
    EXPECT_EQ(loaded.completed_buildings.count("workbench"), 1);
}

// Each patch is laid over a valid fresh state, so the listed errors come from the patched keys
// alone. The error lists are compared in order and in full, which means that independent faults
// are reported together. A builder list holding only a blank ID counts as having no builder, and
// the number 7 counts as an unknown building.
TEST(ShelterProgression, RestoreRefusesBrokenSectionsAndKeepsState) {
    struct Case {
        const char* patch;
        QStringList errors;
    };
    const Case cases[] = {
        {R"({"tracked_project_id": "moon_base"})",
         {"shelter.building_progression.tracked_project_id is unknown"}},
        {R"({"completed_buildings": "workbench"})",
         {"shelter.building_progression.completed_buildings must be an Array"}},
        {R"({"completed_buildings": ["workbench", 7]})",
         {"shelter.building_progression.completed_buildings contains an unknown building"}},
        {R"({"last_production_absolute_day": -1, "last_production_report": []})",
         {"shelter.building_progression.last_production_absolute_day must be >= 0",
          "shelter.building_progression.last_production_report must be a Dictionary"}},
        {R"({"active_project_id": "field_radio", "assigned_builder_ids": [""], "construction_days_remaining": 0})",
         {"shelter.building_progression.active project requires at least one builder",
          "shelter.building_progression.active project requires remaining days > 0"}},
        {R"({"active_project_id": "workbench", "assigned_builder_ids": ["lin"],
             "construction_days_remaining": 9})",
         {"shelter.building_progression.construction_days_remaining exceeds the build duration"}},
        {R"({"active_project_id": "moon_base", "assigned_builder_ids": ["lin"], "construction_days_remaining": 1})",
         {"shelter.building_progression.active_project_id is unknown"}},
        {R"({"assigned_builder_ids": ["lin"], "construction_days_remaining": 2, "construction_started_absolute_day": -3})",
         {"shelter.building_progression.construction_started_absolute_day must be >= 0",
          "shelter.building_progression.inactive project cannot keep builders",
          "shelter.building_progression.inactive project requires remaining days == 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        Record state = ShelterProgressionManager(shipped_catalog()).export_state();
        state.update(Record::parse(c.patch));
        ShelterProgressionManager m(shipped_catalog());
        // Makes the manager differ from a fresh one; otherwise a refused restore that reset
        // everything to defaults would look like unchanged state.
        m.apply_room_level_projection("kitchen", 2);
        const Record before = m.export_state();
        EXPECT_EQ(m.state_validation_errors(state), c.errors);
        EXPECT_FALSE(m.restore_state(state));
        EXPECT_EQ(m.export_state(), before);
    }
    ShelterProgressionManager m(shipped_catalog());
    EXPECT_EQ(m.state_validation_errors(Record::array()),
              QStringList{"shelter.building_progression must be a Dictionary"});
}

// The tracked project must be an unfinished building, so restore corrects a saved value that
// breaks this: a completed rain_collector gives way to workbench, and an empty ID is filled with
// the first unfinished building. Keys absent from the section fall back to defaults, which is why
// the second restore forgets the completed rain_collector.
TEST(ShelterProgression, RestoreKeepsTheTrackingInvariant) {
    ShelterProgressionManager m(shipped_catalog());
    Recorder r(m);
    ASSERT_TRUE(m.restore_state(Record{{"tracked_project_id", "rain_collector"},
                                       {"completed_buildings", {"rain_collector"}}}));
    EXPECT_EQ(m.tracked_project_id, "workbench");
    EXPECT_EQ(r.events, QStringList{"project_changed(workbench)"});
    ASSERT_TRUE(m.restore_state(Record{{"tracked_project_id", ""}}, false));
    EXPECT_EQ(m.tracked_project_id, "rain_collector");
    // The count is still 1 because passing false restores without emitting project_changed.
    EXPECT_EQ(r.events.size(), 1);
}

// Replaces one key at a time in a valid state with each hostile value, so a failure points at a
// single key through the trace. A value may be accepted or refused; what must hold is that nothing
// throws and that a refusal leaves the state alone.
TEST(ShelterProgression, HostileValuesNeverThrowAndRefusalsChangeNothing) {
    const Record base = busy_state();
    for (const auto& [key, unused] : base.items()) {
        for (const Record& value : hostile_values()) {
            SCOPED_TRACE(key + " = " + value.dump());
            Record state = base;
            state[key] = value;
            // A new manager for each combination keeps an accepted value from affecting the next
            // round.
            ShelterProgressionManager m(shipped_catalog());
            m.apply_room_level_projection("kitchen", 2);
            const Record before = m.export_state();
            bool restored = false;
            EXPECT_NO_THROW(restored = m.restore_state(state, false));
            if (!restored) {
                EXPECT_EQ(m.export_state(), before);
            }
            auto stock = make_stock();
            // Runs after accepted restores as well, since a bad value that slipped into the state
            // might only cause trouble once a day is processed.
            EXPECT_NO_THROW(m.advance_day(9, nullptr, stock.get(), nullptr));
        }
    }
}

}  // namespace
