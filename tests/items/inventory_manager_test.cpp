/*
 * Exercises the stockpile by itself, on a five-item catalogue built in code, so the expected
 * numbers do not depend on the shipped item data. The fixture hands a test a stockpile with that
 * catalogue already set. Where announcements matter, an EventLog attached after the stock is laid
 * in turns the signals of the stockpile and of one vitals record into a single list of strings, so
 * a test can check what was announced and in what order. The later tests pass the stock through
 * its saved section and check what a restore keeps, refuses and announces.
 */
#include "items/inventory_manager.h"

#include "common/game_data.h"
#include "residents/resident_vitals.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The id doubles as display name, description and icon path, as these tests tell items apart by id
// alone. Leaving out effects gives an item without any, which use_item refuses.
ItemDefinition item(const QString& id, const QString& category, double weight, int max_stack,
                    std::optional<ItemUseEffects> effects = std::nullopt) {
    ItemDefinition d;
    d.item_id = id;
    d.display_name = id;
    d.category = category;
    d.description = id;
    d.icon_path = id;
    d.weight = weight;
    d.max_stack = max_stack;
    d.use_effects = effects;
    return d;
}

std::shared_ptr<ItemCatalog> small_catalog() {
    auto catalog = std::make_shared<ItemCatalog>();
    catalog->definitions.emplace_back(
        item("clean_water", "water", 1.0, 10, ItemUseEffects{30, 0, 0, 0}));
    // The first effect number goes to hydration and the fourth to health: one dirty_water takes a
    // resident from hydration 50 and health 60 to 70 and 52.
    catalog->definitions.emplace_back(
        item("dirty_water", "water", 1.0, 10, ItemUseEffects{20, 0, 0, -8}));
    // A stack limit of 1 makes the stack count equal the quantity, so 25 bandages are 25 stacks.
    catalog->definitions.emplace_back(
        item("bandage", "medical", 0.1, 1, ItemUseEffects{0, 0, 0, 12}));
    catalog->definitions.emplace_back(item("crowbar", "tool", 2.5, 1));
    catalog->definitions.emplace_back(item("firewood", "fuel", 1.5, 10));
    return catalog;
}

// Records every announcement of the stockpile and of one vitals record, in order.
struct EventLog {
    QStringList events;
    // The lambdas hold this log by pointer and the connections last as long as the sender, so the
    // log must stay in place and alive for as long as the sender may still emit.
    void watch(InventoryManager& inv) {
        QObject::connect(&inv, &InventoryManager::item_added, [this](const QString& id, int q) {
            events << QStringLiteral("added %1 %2").arg(id).arg(q);
        });
        QObject::connect(&inv, &InventoryManager::inventory_changed,
                         [this](const QString& id, int a, int b) {
                             events << QStringLiteral("changed %1 %2 %3").arg(id).arg(a).arg(b);
                         });
        QObject::connect(&inv, &InventoryManager::item_used,
                         [this](const QString& id, ResidentVitals*) { events << "used " + id; });
    }
    void watch(ResidentVitals& v) {
        // Health is read from the record when the signal fires, so the text shows the values at
        // that moment; the dying flag prints as 0 or 1.
        QObject::connect(&v, &ResidentVitals::vitals_changed, [this, &v] {
            events << QStringLiteral("vitals health=%1 dying=%2").arg(v.health).arg(v.is_dying);
        });
    }
};

class InventoryTest : public ::testing::Test {
protected:
    // Has to come before any stocking: without a catalogue add_item knows no ids and refuses them.
    void SetUp() override { inv.set_catalog(small_catalog()); }
    InventoryManager inv;
};

TEST_F(InventoryTest, AddRefusesBadQuantitiesAndUnknownIdsSilently) {
    EventLog log;
    log.watch(inv);
    EXPECT_FALSE(inv.add_item("clean_water", 0));
    EXPECT_FALSE(inv.add_item("clean_water", -3));
    EXPECT_FALSE(inv.add_item("golden_apple", 1));
    // The id is good here and the quantity too; what is missing is a catalogue to look the id up
    // in.
    InventoryManager no_catalog;
    EXPECT_FALSE(no_catalog.add_item("clean_water", 1));
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_TRUE(inv.quantities().isEmpty());
}

TEST_F(InventoryTest, AddAnnouncesTheAdditionThenTheNewCount) {
    EventLog log;
    log.watch(inv);
    EXPECT_TRUE(inv.add_item("clean_water", 2));
    EXPECT_TRUE(inv.add_item("clean_water"));
    EXPECT_EQ(inv.get_quantity("clean_water"), 3);
    // An addition gives two announcements: the amount added, then the count before and after. The
    // second call leaves the quantity out and adds 1, so the count goes from 2 to 3.
    EXPECT_EQ(log.events, (QStringList{"added clean_water 2", "changed clean_water 0 2",
                                       "added clean_water 1", "changed clean_water 2 3"}));
}

TEST_F(InventoryTest, AddRefusesACountPastTheIntRange) {
    ASSERT_TRUE(inv.add_item("firewood", std::numeric_limits<int>::max() - 1));
    // The sum would be one past the largest int. It is refused outright: the count is neither
    // capped at the limit nor wrapped to a negative number.
    EXPECT_FALSE(inv.add_item("firewood", 2));
    EXPECT_EQ(inv.get_quantity("firewood"), std::numeric_limits<int>::max() - 1);
}

TEST_F(InventoryTest, RemoveIsAllOrNothingAndEmptiedIdsLeave) {
    inv.add_item("bandage", 3);
    // Attached after the bandages are in, so their own announcements do not show up in the lists
    // compared below.
    EventLog log;
    log.watch(inv);
    EXPECT_FALSE(inv.remove_item("bandage", 5));
    EXPECT_FALSE(inv.remove_item("bandage", 0));
    EXPECT_FALSE(inv.remove_item("crowbar", 1));
    EXPECT_EQ(inv.get_quantity("bandage"), 3);
    EXPECT_TRUE(log.events.isEmpty());

    EXPECT_TRUE(inv.remove_item("bandage", 3));
    EXPECT_EQ(log.events, QStringList{"changed bandage 3 0"});
    EXPECT_TRUE(inv.list_items().isEmpty());
    // An id whose count reaches 0 leaves the map altogether, so the section holds an empty map and
    // no "bandage": 0.
    EXPECT_EQ(inv.export_state(), Record::parse(R"({"quantities": {}})"));
}

TEST_F(InventoryTest, QuantityOfAnythingNotHeldIsZero) {
    EXPECT_EQ(inv.get_quantity("crowbar"), 0);
    EXPECT_EQ(inv.get_quantity("golden_apple"), 0);
    // An id the catalogue lacks has no stack limit to divide by, and still answers 0.
    EXPECT_EQ(inv.get_stack_count("golden_apple"), 0);
    EXPECT_EQ(inv.get_stack_count("crowbar"), 0);
}

TEST_F(InventoryTest, StacksRoundUpAndListsSortById) {
    inv.add_item("firewood", 25);     // max_stack 10
    inv.add_item("bandage", 25);      // max_stack 1
    inv.add_item("clean_water", 10);  // exactly one stack
    // A part stack counts as a whole one: 25 at 10 a stack makes 3, while exactly 10 makes 1 and
    // no empty second stack.
    EXPECT_EQ(inv.get_stack_count("firewood"), 3);
    EXPECT_EQ(inv.get_stack_count("bandage"), 25);
    EXPECT_EQ(inv.get_stack_count("clean_water"), 1);

    const QList<InventoryEntry> entries = inv.list_items();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].definition.item_id, "bandage");
    EXPECT_EQ(entries[1].definition.item_id, "clean_water");
    EXPECT_EQ(entries[2].definition.item_id, "firewood");
    EXPECT_EQ(entries[2].quantity, 25);
    EXPECT_EQ(entries[2].stack_count, 3);
    EXPECT_DOUBLE_EQ(entries[2].total_weight, 37.5);
    // 25 x 0.1 + 10 x 1.0 + 25 x 1.5 = 50. The comparison allows for rounding, as 0.1 has no exact
    // binary form.
    EXPECT_DOUBLE_EQ(inv.get_total_weight(), 2.5 + 10.0 + 37.5);
    // Insertion order is kept underneath; only the listing sorts.
    EXPECT_EQ(inv.quantities().first().first, "firewood");
}

TEST_F(InventoryTest, EmptyStockpileWeighsNothing) {
    EXPECT_TRUE(inv.list_items().isEmpty());
    EXPECT_DOUBLE_EQ(inv.get_total_weight(), 0.0);
}

TEST_F(InventoryTest, UseRefusalsChangeNeitherStockNorVitals) {
    inv.add_item("crowbar", 1);
    inv.add_item("clean_water", 1);
    ResidentVitals dying;
    dying.health = 0;
    ASSERT_TRUE(dying.enter_dying(5, "combat"));
    ResidentVitals dead;
    dead.mark_dead();
    ResidentVitals well;
    well.hydration = 40;

    struct Case {
        const char* item;
        ResidentVitals* target;
    };
    // The first three rows fail on the target: dying, dead, none. The other three have a healthy
    // target and fail on the item: no use effects, none in stock, not in the catalogue.
    const Case cases[] = {{"clean_water", &dying}, {"clean_water", &dead}, {"clean_water", nullptr},
                          {"crowbar", &well},      {"bandage", &well},     {"golden_apple", &well}};
    for (const Case& c : cases) {
        EventLog log;
        log.watch(inv);
        if (c.target) log.watch(*c.target);
        EXPECT_FALSE(inv.use_item(c.item, c.target)) << c.item;
        EXPECT_TRUE(log.events.isEmpty()) << c.item;
    }
    EXPECT_EQ(inv.get_quantity("clean_water"), 1);
    EXPECT_EQ(inv.get_quantity("crowbar"), 1);
    EXPECT_DOUBLE_EQ(well.hydration, 40.0);
}

TEST_F(InventoryTest, UseAppliesEffectsThenTakesTheUnitThenAnnounces) {
    inv.add_item("dirty_water", 2);
    ResidentVitals target;
    target.hydration = 50;
    target.health = 60;
    EventLog log;
    log.watch(inv);
    log.watch(target);
    EXPECT_TRUE(inv.use_item("dirty_water", &target));
    EXPECT_DOUBLE_EQ(target.hydration, 70.0);
    EXPECT_DOUBLE_EQ(target.health, 52.0);
    EXPECT_EQ(target.last_health_change_cause_id, "dirty_water");
    // Hydration and health both change, yet the vitals announce once. The stock count follows, and
    // the use itself is announced last, when both sides are settled.
    EXPECT_EQ(log.events, (QStringList{"vitals health=52 dying=0", "changed dirty_water 2 1",
                                       "used dirty_water"}));
}

TEST_F(InventoryTest, FatalUseLeavesHealthAtZeroBeforeTheStockMoves) {
    inv.add_item("dirty_water", 1);
    ResidentVitals target;
    target.health = 5;
    // Starts at a value that health does not take here, so a listener that was not called would
    // show up as -1 instead of passing for a zero.
    int health_seen_by_stock_listener = -1;
    QObject::connect(&inv, &InventoryManager::inventory_changed,
                     [&] { health_seen_by_stock_listener = static_cast<int>(target.health); });
    EXPECT_TRUE(inv.use_item("dirty_water", &target));
    // 5 - 8 would be -3; health stops at 0, and it is already there when the stock announces its
    // change.
    EXPECT_EQ(health_seen_by_stock_listener, 0);
    EXPECT_EQ(inv.get_quantity("dirty_water"), 0);
}

TEST_F(InventoryTest, RestoreKeepsOnlyKnownPositiveCounts) {
    inv.add_item("crowbar", 1);
    const Record state = Record::parse(
        R"({"quantities": {"clean_water": 3, "golden_apple": 2, "bandage": 0, "firewood": 2.9}})");
    // Unknown ids, zeros and fractions are no validation errors; the restore itself sorts them
    // out.
    EXPECT_TRUE(InventoryManager::state_validation_errors(state).isEmpty());
    ASSERT_TRUE(inv.restore_state(state, false));
    // golden_apple is not in the catalogue and bandage has a count of 0, so both are dropped, and
    // 2.9 is cut to 2. The crowbar held before goes too, since a restore replaces the stock and
    // does not add to it.
    EXPECT_EQ(inv.export_state(),
              Record::parse(R"({"quantities": {"clean_water": 3, "firewood": 2}})"));
    EXPECT_EQ(inv.get_quantity("crowbar"), 0);
}

TEST_F(InventoryTest, RestoreRefusesBadSectionsAndKeepsTheOldContent) {
    inv.add_item("clean_water", 4);
    struct Case {
        const char* json;
        QStringList errors;
    };
    // One negative count refuses the whole section, good entries included. The -0.5 draws no
    // message, in keeping with fractions being cut towards zero.
    const Case cases[] = {
        {R"({"quantities": {"clean_water": 1, "bandage": -2, "firewood": -0.5, "crowbar": -1}})",
         {"inventory quantity must not be negative: bandage",
          "inventory quantity must not be negative: crowbar"}},
        {R"({"quantities": [1, 2]})", {"inventory.quantities must be a Dictionary"}},
        {R"({"quantities": "lots"})", {"inventory.quantities must be a Dictionary"}},
        {R"([{"clean_water": 1}])", {"inventory must be a Dictionary"}},
        {"null", {"inventory must be a Dictionary"}},
    };
    for (const Case& c : cases) {
        const Record state = Record::parse(c.json);
        EXPECT_EQ(InventoryManager::state_validation_errors(state), c.errors) << c.json;
        EXPECT_FALSE(inv.restore_state(state)) << c.json;
        EXPECT_EQ(inv.get_quantity("clean_water"), 4);
    }
    // A missing map is an empty stockpile, not an error.
    EXPECT_TRUE(inv.restore_state(Record::object(), false));
    EXPECT_TRUE(inv.quantities().isEmpty());
}

TEST_F(InventoryTest, AnnouncedRestoreReportsOldIdsThenNewOnes) {
    inv.add_item("firewood", 2);
    inv.add_item("bandage", 1);
    inv.add_item("clean_water", 5);
    EventLog log;
    log.watch(inv);
    ASSERT_TRUE(inv.restore_state(
        Record::parse(R"({"quantities": {"dirty_water": 1, "clean_water": 5, "bandage": 3}})")));
    // Ids already held come first, in the order they came into the stock, then the new ones.
    // clean_water stays at 5 and so is not mentioned.
    EXPECT_EQ(log.events, (QStringList{"changed firewood 2 0", "changed bandage 1 3",
                                       "changed dirty_water 0 1"}));

    log.events.clear();
    // This empties a filled stock, which would be announced if the second argument were not false.
    ASSERT_TRUE(inv.restore_state(Record::parse(R"({"quantities": {}})"), false));
    EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(InventoryTest, SectionSurvivesAJsonRoundTrip) {
    const char* states[] = {
        R"({"quantities": {}})",
        R"({"quantities": {"firewood": 2}})",
        R"({"quantities": {"crowbar": 1, "clean_water": 2147483647, "bandage": 7}})",
    };
    for (const char* json : states) {
        ASSERT_TRUE(inv.restore_state(Record::parse(json), false)) << json;
        const Record exported = inv.export_state();
        Record parsed;
        QString error;
        // The section goes through text and back, so the test covers what a file would hold and
        // not just a copied record.
        ASSERT_TRUE(parse_record_text(rec::dump(exported).toUtf8(), parsed, error));
        InventoryManager other;
        // A restore drops ids its catalogue does not know, so the second stockpile needs the same
        // catalogue.
        other.set_catalog(inv.catalog);
        ASSERT_TRUE(other.restore_state(parsed, false));
        EXPECT_EQ(other.export_state(), exported) << json;
        // Converting to plain json sorts the keys, so this compares content alone; the last state
        // names crowbar first while the export goes by id.
        EXPECT_EQ(nlohmann::json(exported), nlohmann::json(Record::parse(json))) << json;
    }
}

// The section lists the stock by id, as a save file does: a stock played into being and the same
// stock loaded from its file export the very same section, order included.
TEST_F(InventoryTest, TheSectionListsTheStockByIdWhateverTheOrderItCameIn) {
    inv.add_item("firewood", 3);
    inv.add_item("bandage", 1);
    inv.add_item("clean_water", 2);
    // A second lot of an id joins the first: bandage becomes 2 and keeps its place after firewood.
    inv.add_item("bandage", 1);
    const Record played = inv.export_state();
    // Comparing the dumped text makes the order of the keys count as well as their values.
    EXPECT_EQ(rec::dump(played),
              rec::dump(Record::parse(
                  R"({"quantities": {"bandage": 2, "clean_water": 2, "firewood": 3}})")));
    InventoryManager loaded;
    loaded.set_catalog(inv.catalog);
    ASSERT_TRUE(loaded.restore_state(
        Record::parse(R"({"quantities": {"clean_water": 2, "firewood": 3, "bandage": 2}})"),
        false));
    EXPECT_EQ(rec::dump(loaded.export_state()), rec::dump(played));
    // Underneath, the stock keeps the order its items first came in.
    EXPECT_EQ(inv.quantities().first().first, "firewood");
}

}  // namespace
