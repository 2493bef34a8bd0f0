/*
 * Exercises LocationDefinition and its ExplorationLootEntry rows, first on hand-built objects and
 * then on the data returned by load_shipped. Reading a record is lenient: a bad field keeps its
 * default and a bad row becomes an empty slot. Judging the result is left to validation_errors,
 * which returns a list of messages in a fixed order, with an empty list meaning valid. The
 * shipped-data tests join the two steps and add rules that validation does not express, such as
 * travel time and the kinds of loot a place must offer.
 */
#include "exploration/location_definition.h"

#include "save/game_state_contract.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Baseline that other tests spoil one field at a time. Fields not set here keep their defaults, so
// those defaults must pass validation too.
LocationDefinition valid_location() {
    LocationDefinition location;
    location.location_id = QStringLiteral("pharmacy");
    location.display_name = QStringLiteral("街角药店");
    location.distance = 1.5;
    location.danger = 1;
    ExplorationLootEntry entry;
    entry.item_id = QStringLiteral("bandage");
    location.loot_entries.append(entry);
    return location;
}

TEST(LocationDefinition, ValidRecordHasNoMessages) {
    EXPECT_TRUE(valid_location().validation_errors().isEmpty());
}

TEST(LocationDefinition, ChecksReportEveryFailureInOrder) {
    // Left at its defaults, so the id, the name and the loot list are empty and add their own
    // messages to those caused below.
    LocationDefinition location;
    location.distance = -0.1;
    location.danger = 6;
    location.resource_abundance = 100.5;
    // Breaks two rules at once: 0 is below the minimum of 1, and -1 is below 0. Both messages are
    // expected, as one failure does not hide the next.
    location.refresh_min_days = 0;
    location.refresh_max_days = -1;
    EXPECT_EQ(location.validation_errors(),
              (QStringList{"location_id must not be empty", "display_name must not be empty",
                           "distance must be >= 0.0", "danger must be between 0 and 5",
                           "resource_abundance must be between 0 and 100",
                           "loot_entries must not be empty", "refresh_min_days must be >= 1",
                           "refresh_max_days must be >= refresh_min_days"}));
}

TEST(LocationDefinition, RefreshRangeAndRowMessagesCarryTheirIndex) {
    LocationDefinition location = valid_location();
    // Both values are at least 1, so only the rule comparing them fails.
    location.refresh_min_days = 3;
    location.refresh_max_days = 2;
    location.loot_entries[0]->find_chance = 1.5;
    // An empty optional is a row without usable data. It is reported by its index, after the
    // messages of the location itself and of row 0.
    location.loot_entries.append(std::nullopt);
    EXPECT_EQ(location.validation_errors(),
              (QStringList{"refresh_max_days must be >= refresh_min_days",
                           "loot_entries[0]: find_chance must be between 0.0 and 1.0",
                           "loot_entries[1] must not be null"}));
}

TEST(ExplorationLootEntry, ChecksInOrderAndZeroMinimumIsValid) {
    ExplorationLootEntry entry;
    // Negative on both sides and in the wrong order, so the minimum rule and the range rule each
    // report.
    entry.min_quantity = -1;
    entry.max_quantity = -2;
    entry.unit_weight = -0.01;
    entry.find_chance = -0.1;
    EXPECT_EQ(entry.validation_errors(),
              (QStringList{"item_id must not be empty", "min_quantity must be >= 0",
                           "max_quantity must be >= min_quantity", "unit_weight must be >= 0.0",
                           "find_chance must be between 0.0 and 1.0"}));

    ExplorationLootEntry zero;
    zero.item_id = QStringLiteral("cloth");
    // Zero is the lowest minimum allowed. The maximum keeps its default, which must not be below
    // it.
    zero.min_quantity = 0;
    EXPECT_TRUE(zero.validation_errors().isEmpty());
}

TEST(LocationDefinition, AbundanceLabels) {
    // Each band includes its lower bound: 75, 45 and 20 belong to the higher label. Values just
    // below show that nothing is rounded first, since 44.99 would otherwise reach 45.
    const std::pair<double, const char*> cases[] = {
        {100.0, "丰富"}, {75.0, "丰富"}, {74.9, "一般"},  {45.0, "一般"},
        {44.99, "匮乏"}, {20.0, "匮乏"}, {19.99, "枯竭"}, {0.0, "枯竭"}};
    for (const auto& [value, label] : cases)
        EXPECT_EQ(LocationDefinition::abundance_label(value), QString::fromUtf8(label)) << value;
    LocationDefinition location = valid_location();
    // The overload without arguments reads the object's own field; 80 lies in the band from 75
    // upwards.
    location.resource_abundance = 80.0;
    EXPECT_EQ(location.abundance_label(), QStringLiteral("丰富"));
}

TEST(LocationDefinition, FromRecordReadsFieldsAndTreatsNonObjectRowsAsEmpty) {
    // Mixes good input with gaps: resource_abundance is left out, danger is text, the first row
    // has no min_quantity, and two rows are not objects.
    const Record record = Record::parse(R"({
        "location_id": "apartment", "display_name": "住宅区", "distance": 2,
        "danger": "high", "loot_entries": [{"item_id": "cloth", "max_quantity": 3}, 7, null],
        "refresh_min_days": 2, "refresh_max_days": 4})");
    const LocationDefinition location = LocationDefinition::from_record(record);
    EXPECT_EQ(location.location_id, QStringLiteral("apartment"));
    EXPECT_DOUBLE_EQ(location.distance, 2.0);
    EXPECT_EQ(location.danger, 0);  // wrong type keeps the default
    EXPECT_DOUBLE_EQ(location.resource_abundance, 50.0);
    // Unusable rows stay in the list as empty slots, so indexes in later validation messages still
    // match the source array.
    ASSERT_EQ(location.loot_entries.size(), 3);
    ASSERT_TRUE(location.loot_entries[0].has_value());
    EXPECT_EQ(location.loot_entries[0]->min_quantity, 1);
    EXPECT_EQ(location.loot_entries[0]->max_quantity, 3);
    EXPECT_FALSE(location.loot_entries[1].has_value());
    EXPECT_FALSE(location.loot_entries[2].has_value());
    EXPECT_EQ(location.refresh_max_days, 4);
}

// Every shipped file must pass its checks, carry its own id and only name catalogue items.
TEST(ShippedLocations, AllSevenLoadAndValidate) {
    const QList<LocationDefinition> locations = LocationDefinition::load_shipped();
    // Fatal because the loop pairs both lists by index. It also relies on load_shipped keeping the
    // order of LOCATION_IDS.
    ASSERT_EQ(locations.size(), GameStateContract::LOCATION_IDS.size());
    std::set<qint64> dangers;
    for (qsizetype i = 0; i < locations.size(); ++i) {
        const LocationDefinition& location = locations.at(i);
        EXPECT_EQ(location.location_id, GameStateContract::LOCATION_IDS.at(i));
        EXPECT_EQ(location.validation_errors(), QStringList{})
            << location.location_id.toStdString();
        EXPECT_FALSE(location.description.isEmpty());
        EXPECT_FALSE(location.image_path.isEmpty());
        // The trip home (60 min per km plus 120) must fit inside one night.
        EXPECT_LE(location.distance * 60.0 + 120.0, 8 * 60.0);
        dangers.insert(location.danger);
        for (const auto& entry : location.loot_entries) {
            // Must stop the test on an empty slot, because the entry is dereferenced next.
            ASSERT_TRUE(entry.has_value());
            EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(entry->item_id))
                << entry->item_id.toStdString();
        }
    }
    // The set is sorted, so its ends are the lowest and highest danger. Together the shipped
    // places must reach both limits that validation accepts, 0 and 5; values in between are not
    // checked.
    EXPECT_EQ(*dangers.begin(), 0);
    EXPECT_EQ(*dangers.rbegin(), 5);
}

TEST(ShippedLocations, EachPlaceCarriesItsKindOfSupplies) {
    const QList<LocationDefinition> locations = LocationDefinition::load_shipped();
    // An id that is not found gives an empty list, so the expectations below fail with the id
    // printed instead of following a null pointer.
    auto items_of = [&](const QString& id) {
        QStringList items;
        if (const LocationDefinition* location = LocationDefinition::find_in(locations, id))
            for (const auto& entry : location->loot_entries) items << entry->item_id;
        return items;
    };
    // Only the presence of these items is required. More loot can be added to a place freely, but
    // removing one of them fails here.
    for (const char* id : {"supermarket", "water_plant"}) {
        const QStringList items = items_of(id);
        EXPECT_TRUE(items.contains("clean_water")) << id;
        EXPECT_TRUE(items.contains("canned_food")) << id;
    }
    for (const char* id : {"pharmacy", "hospital"}) {
        const QStringList items = items_of(id);
        EXPECT_TRUE(items.contains("bandage")) << id;
        EXPECT_TRUE(items.contains("first_aid_kit")) << id;
    }
    for (const char* id : {"hardware_store", "freight_depot"}) {
        const QStringList items = items_of(id);
        EXPECT_TRUE(items.contains("scrap_metal")) << id;
        EXPECT_TRUE(items.contains("crowbar")) << id;
    }
}

TEST(LocationDefinition, MissingFileLoadsNothing) {
    // A missing file is reported as an empty optional, and a failed search as a null pointer, so
    // callers have to test either result before using it.
    EXPECT_FALSE(LocationDefinition::load(QStringLiteral("no_such_place")).has_value());
    EXPECT_EQ(LocationDefinition::find_in({}, QStringLiteral("pharmacy")), nullptr);
}

}  // namespace
