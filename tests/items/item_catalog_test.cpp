/*
 * Checks item definitions and their catalogue, first on definitions built in code, then on a
 * record with badly typed fields, and last on the shipped data file. Loading and validating are
 * separate steps: from_record turns even malformed entries into slots and defaults, and
 * validation_errors then names what is wrong with them, so a loaded catalogue still has to be
 * validated. The shipped catalogue is compared with the id list of the game state contract and
 * with numbers and names that other screens show.
 */
#include "items/item_catalog.h"

#include "common/game_data.h"
#include "save/game_state_contract.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Fills the fields so that validation has no complaint about them, which leaves the category and
// the effects, or whatever a test changes afterwards, as the source of any error.
ItemDefinition make_item(const QString& id, const QString& category,
                         std::optional<ItemUseEffects> effects = std::nullopt) {
    ItemDefinition d;
    d.item_id = id;
    d.display_name = QStringLiteral("物品");
    d.category = category;
    d.description = QStringLiteral("说明");
    d.icon_path = QStringLiteral("assets/game/items/item_x_v1.png");
    d.weight = 1.0;
    d.max_stack = 5;
    d.use_effects = effects;
    return d;
}

TEST(ItemDefinition, ConsumableNeedsCategoryAndANonZeroEffect) {
    struct Case {
        const char* category;
        std::optional<ItemUseEffects> effects;
        bool consumable;
    };
    // Both conditions have to hold: food without a real effect is not consumable, and neither is a
    // tool that has one.
    const Case cases[] = {
        {"water", ItemUseEffects{30, 0, 0, 0}, true},
        {"medical", ItemUseEffects{0, 0, 0, 12}, true},
        {"food", ItemUseEffects{0, 0.000001, 0, 0}, false},  // zero within the tolerance
        {"food", std::nullopt, false},
        {"tool", ItemUseEffects{0, 0, 10, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make_item("x", c.category, c.effects).is_consumable(), c.consumable)
            << c.category;
    }
}

TEST(ItemDefinition, MissingIconIsEmptyNotAnError) {
    ItemDefinition d = make_item("x", "tool");
    d.icon_path.clear();
    EXPECT_TRUE(d.load_icon().isEmpty());
    // A path with no file behind it gives the same empty icon as no path at all, so a caller has
    // one case to handle.
    d.icon_path = QStringLiteral("assets/game/items/item_nothing_here_v1.png");
    EXPECT_TRUE(d.load_icon().isEmpty());
}

TEST(ItemCatalog, FindDefinitionSkipsEmptySlotsAndTakesTheFirstDuplicate) {
    ItemCatalog catalog;
    // The empty slot stands first, so the lookup has to step over it before it can reach a match.
    catalog.definitions.emplace_back(std::nullopt);
    ItemDefinition first = make_item("bandage", "medical", ItemUseEffects{0, 0, 0, 12});
    ItemDefinition second = first;
    // The weight is the sole difference between the twins: getting 1.0 back shows that the first
    // one was found.
    second.weight = 9.0;
    catalog.definitions.emplace_back(first);
    catalog.definitions.emplace_back(second);
    ASSERT_NE(catalog.find_definition("bandage"), nullptr);
    EXPECT_DOUBLE_EQ(catalog.find_definition("bandage")->weight, 1.0);
    EXPECT_EQ(catalog.find_definition("crowbar"), nullptr);
    EXPECT_EQ(catalog.find_definition(""), nullptr);
}

TEST(ItemCatalog, ValidationNamesEveryFaultInOrder) {
    // An empty catalogue is a fault in itself, not a list without faults.
    EXPECT_EQ(ItemCatalog{}.validation_errors(),
              QStringList{"ItemCatalog.definitions must not be empty"});

    ItemCatalog catalog;
    catalog.definitions.emplace_back(make_item("bandage", "medical", ItemUseEffects{0, 0, 0, 12}));
    catalog.definitions.emplace_back(std::nullopt);
    ItemDefinition blank;  // every field at its default
    // Just under the least allowed stack limit of 1, as the weight below is under its limit of
    // 0.0; the other messages for this slot come from its untouched fields.
    blank.max_stack = 0;
    blank.weight = -0.5;
    catalog.definitions.emplace_back(blank);
    // Two faults in one slot: the id was used before, and a medical item has effects that are all
    // zero.
    catalog.definitions.emplace_back(make_item("bandage", "medical", ItemUseEffects{}));
    catalog.definitions.emplace_back(make_item("crowbar", "tool", ItemUseEffects{0, 0, 5, 0}));
    catalog.definitions.emplace_back(make_item("relic", "magic"));

    // Messages go slot by slot, and the index counts empty slots too, so it matches the place in
    // the data. The sound bandage in slot 0 gives none. A repeated id is reported by its id, ahead
    // of the effect fault of the same slot.
    EXPECT_EQ(catalog.validation_errors(),
              (QStringList{
                  "definitions[1] is null",
                  "definitions[2].item_id must not be empty",
                  "definitions[2].display_name must not be empty",
                  "definitions[2].description must not be empty",
                  "definitions[2].category is invalid: ",
                  "definitions[2].icon_path must not be empty",
                  "definitions[2].weight must be >= 0.0",
                  "definitions[2].max_stack must be >= 1",
                  "duplicate item_id: bandage",
                  "definitions[3] consumable must define a non-zero use effect",
                  "definitions[4] non-consumable must not define use effects",
                  "definitions[5].category is invalid: magic",
              }));
}

TEST(ItemCatalog, HostileRecordsLoadAsSlotsAndDefaults) {
    Record record;
    QString error;
    ASSERT_TRUE(parse_record_text(R"({"definitions": [7, null,
        {"item_id": 5, "weight": "heavy", "max_stack": 1e30, "use_effects": "lots"}]})",
                                  record, error));
    const ItemCatalog catalog = ItemCatalog::from_record(record);
    // The number and the null become empty slots and are not dropped, so the entries after them
    // keep their index for the validation messages.
    ASSERT_EQ(catalog.definitions.size(), 3u);
    EXPECT_FALSE(catalog.definitions[0].has_value());
    EXPECT_FALSE(catalog.definitions[1].has_value());
    ASSERT_TRUE(catalog.definitions[2].has_value());
    EXPECT_EQ(catalog.definitions[2]->item_id, QString());
    // A field of the wrong type falls back to a default and leaves the rest of the entry standing:
    // the text "heavy" becomes a weight of 0.0.
    EXPECT_DOUBLE_EQ(catalog.definitions[2]->weight, 0.0);
    // 1e30 is far outside the int range; what matters here is that the result is still a usable
    // stack limit.
    EXPECT_GE(catalog.definitions[2]->max_stack, 1);
    EXPECT_FALSE(catalog.definitions[2]->use_effects.has_value());
    EXPECT_FALSE(catalog.validation_errors().isEmpty());
}

TEST(ItemCatalog, LoadRefusesMissingAndShapelessFiles) {
    QString error;
    EXPECT_EQ(ItemCatalog::load("data/items/no_such_catalog", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // A record without a definitions list is no catalogue.
    EXPECT_EQ(ItemCatalog::load("data/survival/resident_mortality_config", &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(ShippedItemCatalog, ValidatesAndHoldsExactlyTheMasterItems) {
    QString error;
    const auto catalog = ItemCatalog::load(ItemCatalog::DEFAULT_PATH, &error);
    ASSERT_NE(catalog, nullptr) << error.toStdString();
    EXPECT_EQ(catalog->validation_errors(), QStringList{});

    QStringList ids;
    for (const auto& d : catalog->definitions) {
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(d->item_id)) << d->item_id.toStdString();
        // The icon path follows from the id, so bandage must point to item_bandage_v1.png;
        // renaming an item means renaming its picture.
        EXPECT_EQ(d->icon_path, QStringLiteral("assets/game/items/item_%1_v1.png").arg(d->item_id));
        ids << d->item_id;
    }
    // The set comparison below cannot see repeats. With the counts equal as well, an id listed
    // twice or left out is caught.
    EXPECT_EQ(ids.size(), GameStateContract::ITEM_IDS.size());
    EXPECT_EQ(
        QSet<QString>(ids.begin(), ids.end()),
        QSet<QString>(GameStateContract::ITEM_IDS.begin(), GameStateContract::ITEM_IDS.end()));
    QSet<QString> categories;
    for (const auto& d : catalog->definitions) categories.insert(d->category);
    // Validation has already ruled out unknown categories, so equal counts mean that no valid
    // category is left without an item.
    EXPECT_EQ(categories.size(), ItemDefinition::VALID_CATEGORIES.size());
}

TEST(ShippedItemCatalog, ConsumablesKeepTheTextsOtherScreensShow) {
    const auto catalog = ItemCatalog::load();
    ASSERT_NE(catalog, nullptr);
    // ASSERT macros cannot be used in a lambda that returns a value. It therefore notes the
    // failure with EXPECT and returns zero effects, so a missing item fails the checks below
    // without a null pointer being read.
    auto effects = [&](const char* id) {
        const ItemDefinition* d = catalog->find_definition(id);
        EXPECT_NE(d, nullptr) << id;
        EXPECT_TRUE(d && d->is_consumable()) << id;
        return d && d->use_effects ? *d->use_effects : ItemUseEffects{};
    };
    // The combat screen labels these "+12", "+40" and "+45".
    EXPECT_DOUBLE_EQ(effects("bandage").health, 12.0);
    EXPECT_DOUBLE_EQ(effects("first_aid_kit").health, 40.0);
    EXPECT_DOUBLE_EQ(effects("antibiotics").health, 45.0);
    // Dirty water has to stay a trade: it quenches thirst and costs health.
    EXPECT_GT(effects("dirty_water").hydration, 0.0);
    EXPECT_LT(effects("dirty_water").health, 0.0);
    EXPECT_GT(effects("clean_water").hydration, 0.0);
    for (const char* food : {"canned_food", "dried_meat", "energy_bar"})
        EXPECT_GT(effects(food).satiety, 0.0) << food;
    // These must be in the catalogue and carry no effects at all; a set of zeros would not do.
    for (const char* id : {"firewood", "crowbar", "pistol", "perception_core"}) {
        const ItemDefinition* d = catalog->find_definition(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_FALSE(d->use_effects.has_value()) << id;
    }
    EXPECT_EQ(catalog->find_definition("first_aid_kit")->display_name, QStringLiteral("急救包"));
    EXPECT_EQ(catalog->find_definition("clean_water")->display_name, QStringLiteral("净水"));
    EXPECT_EQ(catalog->find_definition("canned_food")->display_name, QStringLiteral("罐头"));
}

}  // namespace
