/*
 * Tests the shelter gate from its configuration through level rises, damage and repair to saving
 * and restoring. A gate gets its config first and is then filled to full durability by
 * initialize(); later operations change its level and current_durability and announce real changes
 * by signal. The GateTest fixture supplies such a gate and records its signals once listen() is
 * called. Tests outside the fixture build their own gate or config, for cases such as a missing
 * config or extreme values.
 */
#include "defense/shelter_gate_state.h"

#include "common/game_data.h"
#include "support/error_log_capture.h"
#include "support/stock_fixture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds the expected price record, item id to units, for comparison with what the gate reports.
Record costs(std::initializer_list<std::pair<const char*, int>> items) {
    Record r = Record::object();
    for (const auto& [id, n] : items) r[id] = n;
    return r;
}

// Each test starts with a level 1 gate at 60 of 60 durability under the default config. Tests also
// write level and current_durability directly, which reaches a state without sending signals.
class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gate.set_config(GateConfig{});
        gate.initialize();
    }
    // Signal names in the order they were sent.
    QStringList recorded() const { return order; }
    // Called after the setup, so the signal from SetUp's initialize() is not recorded. Call it
    // once per test: a second call would connect again and record each signal twice.
    void listen() {
        QObject::connect(&gate, &ShelterGateState::gate_changed, [this](const Record& s) {
            order << "gate_changed";
            // Only gate_changed keeps its payload; the other two signals leave just their names.
            last = s;
        });
        QObject::connect(&gate, &ShelterGateState::gate_upgraded,
                         [this](const Record&) { order << "gate_upgraded"; });
        QObject::connect(&gate, &ShelterGateState::gate_repaired,
                         [this](const Record&) { order << "gate_repaired"; });
    }
    ShelterGateState gate;
    QStringList order;
    Record last;
};

TEST(GateConfig, ShippedRecordLoadsWithTheDefaults) {
    ErrorLogCapture log;
    const auto config = GateConfig::load();
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.messages().isEmpty());
    // Comparing the data file with the struct's own defaults makes the test fail when one is
    // changed without the other.
    const GateConfig defaults;
    EXPECT_EQ(config->max_durability_by_level, defaults.max_durability_by_level);
    EXPECT_EQ(config->defense_by_level, defaults.defense_by_level);
    EXPECT_EQ(config->damage_reduction_by_level, defaults.damage_reduction_by_level);
    EXPECT_EQ(config->repair_costs_per_batch, defaults.repair_costs_per_batch);
    EXPECT_EQ(config->maximum_level, 2);
    for (const auto& [item_id, units] : config->repair_costs_per_batch)
        EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(item_id)) << item_id.toStdString();
}

TEST(GateConfig, ValidationMessagesInOrder) {
    GateConfig c;
    c.initial_level = 0;
    // The lists are indexed by level and slot 0 is never looked up, so level 3 needs four entries.
    // The default lists stop at level 2, which gives one message for each of the three lists.
    c.maximum_level = 3;
    c.repair_costs_per_batch.clear();
    c.repair_points_per_batch = 0;
    EXPECT_EQ(
        c.validation_errors(),
        (QStringList{
            "gate level range is invalid", "max_durability_by_level does not cover maximum_level",
            "defense_by_level does not cover maximum_level",
            "damage_reduction_by_level does not cover maximum_level",
            "gate repair costs must not be empty", "repair_points_per_batch must be positive"}));
    // The lists still cover a maximum of 1, so only the reversed range is reported.
    GateConfig reversed;
    reversed.initial_level = 2;
    reversed.maximum_level = 1;
    EXPECT_EQ(reversed.validation_errors(), QStringList{"gate level range is invalid"});
}

TEST(GateConfig, LookupsClampTheLevelAndStayInsideTheLists) {
    GateConfig c;
    // Levels are clamped to 1 through 2 before the lookup: 0 and -5 read the entry of level 1, 7
    // reads that of level 2.
    EXPECT_EQ(c.max_durability(0), 60);
    EXPECT_EQ(c.max_durability(7), 100);
    EXPECT_EQ(c.defense(-5), 22);
    EXPECT_DOUBLE_EQ(c.damage_reduction(2), 0.25);
    c.defense_by_level = {0};  // too short: no entry to read
    EXPECT_EQ(c.defense(1), 0);
}

TEST(GateConfig, BrokenFilesAreRefusedWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("data/defense");
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.path() + "/data/defense/" + name + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // This one parses, but its top level of 4 lies beyond the lists, so it has to fail in
    // validation rather than in parsing.
    write("bad", R"({"maximum_level": 4})");
    write("junk", "{");
    write("list", "[]");
    GameData::set_root(dir.path());
    ErrorLogCapture log;
    EXPECT_FALSE(GateConfig::load("data/defense/bad"));
    EXPECT_FALSE(GateConfig::load("data/defense/junk"));
    EXPECT_FALSE(GateConfig::load("data/defense/list"));
    EXPECT_FALSE(GateConfig::load("data/defense/none"));
    // No fixture restores the root here, so it is put back before the next assertion that could
    // end the test early.
    test_paths::use_source_data();
    // One message for each refusal, in the order of the loads: index 0 belongs to the bad file and
    // index 3 to the missing one. GameData::load is silent about a missing file, but a missing
    // gate config is reported.
    ASSERT_EQ(log.messages().size(), 4);
    EXPECT_TRUE(
        log.messages().at(0).contains("max_durability_by_level does not cover maximum_level"));
    EXPECT_TRUE(log.messages().at(3).contains("missing"));
}

TEST_F(GateTest, InitializeStartsAtFullDurability) {
    listen();
    // The second call, now with listeners attached, shows that initialize() itself sends one
    // gate_changed. The record it carries has no repair costs because nothing is missing.
    gate.initialize();
    EXPECT_EQ(recorded(), QStringList{"gate_changed"});
    EXPECT_EQ(last, Record::parse(R"({"level": 1, "maximum_level": 2, "current_durability": 60,
        "max_durability": 60, "defense": 22, "damage_reduction": 0.1, "broken": false,
        "repair_costs": {}})"));
}

TEST_F(GateTest, HallLevelRaisesButNeverLowers) {
    gate.current_durability = 35;
    listen();
    EXPECT_TRUE(gate.apply_hall_room_level(5));  // clamped to the maximum
    EXPECT_EQ(gate.level, 2);
    // A level rise adds the difference between the two maximums, 100 - 60 = 40, so 35 becomes 75
    // and the 25 points of damage remain.
    EXPECT_EQ(gate.current_durability, 75);
    EXPECT_EQ(recorded(), (QStringList{"gate_upgraded", "gate_changed"}));
    order.clear();
    // A lower level and an equal one are both refused, without a signal.
    EXPECT_FALSE(gate.apply_hall_room_level(1));
    EXPECT_FALSE(gate.apply_hall_room_level(2));
    EXPECT_EQ(gate.level, 2);
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(GateTest, LevelRiseMendsABrokenGate) {
    gate.apply_damage(1000);
    ASSERT_TRUE(gate.is_broken());
    EXPECT_TRUE(gate.apply_hall_room_level(2));
    // The same 40 points are added to 0, and a gate with durability above 0 no longer counts as
    // broken.
    EXPECT_EQ(gate.current_durability, 40);
    EXPECT_FALSE(gate.is_broken());
}

TEST_F(GateTest, DamageAfterReductionRoundsUpAndIsAtLeastOne) {
    struct Case {
        int level;
        int raw;
        int removed;
    };
    // The night threat's raw damages at both levels, and the smallest hit.
    const Case cases[] = {{1, 8, 8},   {1, 22, 20}, {1, 48, 44}, {2, 8, 6},
                          {2, 22, 17}, {2, 48, 36}, {1, 1, 1}};
    for (const Case& c : cases) {
        // A new gate for each row, since the level 1 hits add up to more than 60 and the later
        // ones would be cut short by what is left.
        ShelterGateState g;
        g.set_config(GateConfig{});
        g.initialize();
        if (c.level == 2) g.apply_hall_room_level(2);
        EXPECT_EQ(g.apply_damage(c.raw), c.removed) << c.level << "/" << c.raw;
    }
    // A whole product stays whole despite float noise (70 * 0.9 is not exactly 63).
    GateConfig big;
    // The default maximum of 60 would cap the result below the expected 63.
    big.max_durability_by_level = {0, 500, 500};
    ShelterGateState g;
    g.set_config(big);
    g.initialize();
    EXPECT_EQ(g.apply_damage(70), 63);

    GateConfig full_block;
    full_block.damage_reduction_by_level = {0.0, 1.0, 1.0};
    // The same gate is reused; initialize() fills it again under the new config.
    g.set_config(full_block);
    g.initialize();
    // Full reduction makes the product 0, yet a positive hit still removes one point.
    EXPECT_EQ(g.apply_damage(30), 1);
}

TEST_F(GateTest, DamageBeyondWhatIsLeftBreaksAndReportsOnlyTheRest) {
    listen();
    // The minimum of one point holds only for positive hits; zero and negative ones do nothing and
    // send nothing.
    EXPECT_EQ(gate.apply_damage(0), 0);
    EXPECT_EQ(gate.apply_damage(-4), 0);
    EXPECT_TRUE(recorded().isEmpty());
    gate.current_durability = 5;
    // The hit is worth 44 after reduction, but only 5 points are left, and the return value is
    // what was really removed.
    EXPECT_EQ(gate.apply_damage(48), 5);
    EXPECT_TRUE(gate.is_broken());
    EXPECT_EQ(recorded(), QStringList{"gate_changed"});
    order.clear();
    EXPECT_EQ(gate.apply_damage(48), 0);  // a broken gate takes nothing more
    EXPECT_TRUE(recorded().isEmpty());

    const Record s = gate.snapshot();
    EXPECT_EQ(rec::get_int(s, "level"), 1);
    // A broken gate reports no defense and no reduction although its level stays 1. The fallback
    // of -1 tells a stored 0 from a missing member.
    EXPECT_EQ(rec::get_int(s, "defense", -1), 0);
    EXPECT_DOUBLE_EQ(rec::get_real(s, "damage_reduction", -1), 0.0);
    EXPECT_TRUE(rec::get_flag(s, "broken"));
    EXPECT_EQ(rec::get_record(s, "repair_costs"), costs({{"wood_plank", 3}, {"scrap_metal", 3}}));
}

TEST_F(GateTest, RepairPriceInBatches) {
    struct Case {
        int level;
        int durability;
        int batches;
    };
    // One batch mends up to 20 points, and a started batch is charged in full: 40 of 60 misses 20
    // and costs one, 39 misses 21 and costs two, and 0 of 100 costs five.
    const Case cases[] = {{1, 59, 1}, {1, 40, 1}, {1, 39, 2}, {1, 0, 3}, {2, 0, 5}, {2, 81, 1}};
    for (const Case& c : cases) {
        gate.level = c.level;
        gate.current_durability = c.durability;
        EXPECT_EQ(gate.repair_costs_record(),
                  costs({{"wood_plank", c.batches}, {"scrap_metal", c.batches}}))
            << c.level << "/" << c.durability;
    }
    // The loop leaves the gate at level 2, where 60 would not be full durability.
    gate.level = 1;
    gate.current_durability = 60;
    EXPECT_TRUE(gate.repair_costs().empty());
}

TEST_F(GateTest, RepairNeedsWorkshopMaterialsAndMissingDurability) {
    InventoryManager stockpile;
    stock(stockpile, {{"wood_plank", 5}, {"scrap_metal", 5}});
    listen();
    EXPECT_FALSE(gate.can_repair(&stockpile, true));  // full durability
    EXPECT_FALSE(gate.repair(&stockpile, true));

    gate.current_durability = 30;  // two batches
    // Without a workshop or without a stockpile the repair is refused before anything is spent or
    // sent.
    EXPECT_FALSE(gate.repair(&stockpile, false));
    EXPECT_FALSE(gate.repair(nullptr, true));
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(stockpile.get_quantity("wood_plank"), 5);

    EXPECT_TRUE(gate.repair(&stockpile, true));
    // Two batches are worth 40 points, but the gate stops at its maximum of 60 instead of reaching
    // 70.
    EXPECT_EQ(gate.current_durability, 60);
    EXPECT_EQ(stockpile.get_quantity("wood_plank"), 3);
    EXPECT_EQ(stockpile.get_quantity("scrap_metal"), 3);
    // As with a level rise, the specific signal comes first and gate_changed follows.
    EXPECT_EQ(recorded(), (QStringList{"gate_repaired", "gate_changed"}));

    gate.current_durability = 0;  // three batches, only three planks and three scrap
    // Now 3 planks and 2 scrap are left for a price of 3 each. Only the scrap falls short, so
    // every item has to be checked before the first one is taken.
    stockpile.remove_item("scrap_metal", 1);
    EXPECT_FALSE(gate.can_repair(&stockpile, true));
    EXPECT_FALSE(gate.repair(&stockpile, true));
    EXPECT_EQ(stockpile.get_quantity("wood_plank"), 3);  // all or nothing
}

TEST(GateWithoutConfig, BehavesAsABrokenGateThatCannotBeRepaired) {
    ShelterGateState gate;
    // With no config set the maximum durability is 0, so even a freshly filled gate is broken.
    gate.initialize();
    InventoryManager stockpile;
    stock(stockpile, {{"wood_plank", 9}, {"scrap_metal", 9}});
    EXPECT_EQ(gate.level, 1);
    EXPECT_EQ(gate.max_durability(), 0);
    EXPECT_TRUE(gate.is_broken());
    EXPECT_EQ(gate.defense(), 0);
    // The top level without a config is 1, which leaves no room for a rise.
    EXPECT_FALSE(gate.apply_hall_room_level(2));
    EXPECT_FALSE(gate.repair(&stockpile, true));
    EXPECT_EQ(rec::get_int(gate.snapshot(), "maximum_level"), 1);
    // The section matches the gate's own state and is refused all the same: without a config no
    // level is in range.
    EXPECT_EQ(gate.state_validation_errors(Record::parse(R"({"level":1,"current_durability":0})")),
              QStringList{"shelter.gate.level is outside the configured range"});
}

TEST_F(GateTest, SectionValidation) {
    struct Case {
        const char* section;
        const char* error;  // empty when accepted
    };
    // At most one error comes back. The durability limit depends on the level, so a bad level ends
    // the check, as with the list that holds neither member. Numbers written as strings are not
    // converted, and a missing member is an error, not a default.
    const Case cases[] = {
        {R"({"level": 1, "current_durability": 0})", ""},
        {R"({"level": 2, "current_durability": 100})", ""},
        {R"({"level": 3, "current_durability": 10})",
         "shelter.gate.level is outside the configured range"},
        {R"({"current_durability": 10})", "shelter.gate.level is outside the configured range"},
        {R"({"level": "2", "current_durability": 10})",
         "shelter.gate.level is outside the configured range"},
        {R"({"level": 1, "current_durability": 61})",
         "shelter.gate.current_durability is outside the level maximum"},
        {R"({"level": 1})", "shelter.gate.current_durability is outside the level maximum"},
        {R"({"level": 1, "current_durability": -1})",
         "shelter.gate.current_durability is outside the level maximum"},
        {R"([1, 2])", "shelter.gate.level is outside the configured range"},
    };
    for (const Case& c : cases) {
        const QStringList expected =
            *c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList{};
        EXPECT_EQ(gate.state_validation_errors(Record::parse(c.section)), expected) << c.section;
    }
}

TEST_F(GateTest, RestoreRefusesBadSectionsAndRoundTrips) {
    listen();
    // 61 is one above the level 1 maximum. The section is checked before anything is assigned, so
    // the gate keeps its 60.
    EXPECT_FALSE(gate.restore_state(Record::parse(R"({"level": 1, "current_durability": 61})")));
    EXPECT_EQ(gate.current_durability, 60);
    EXPECT_TRUE(recorded().isEmpty());

    for (const char* text :
         {R"({"level": 2, "current_durability": 0})", R"({"level": 1, "current_durability": 33})",
          R"({"level": 2, "current_durability": 100})"}) {
        const Record section = Record::parse(text);
        // Passing false restores without a signal; the call further down leaves the argument out
        // and gate_changed is sent.
        ASSERT_TRUE(gate.restore_state(section, false));
        Record parsed;
        QString error;
        // The state goes through text and back, as in a stored file, so a number that changed its
        // value on the way would show.
        ASSERT_TRUE(parse_record_text(rec::dump(gate.export_state()).toUtf8(), parsed, error));
        // The second gate gets a config but no initialize(): restoring alone must set its whole
        // state.
        ShelterGateState other;
        other.set_config(GateConfig{});
        ASSERT_TRUE(other.restore_state(parsed, false));
        // Equality with the input also shows that the export holds level and current_durability
        // and nothing more.
        EXPECT_EQ(other.export_state(), section);
    }
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_TRUE(gate.restore_state(Record::parse(R"({"level": 1, "current_durability": 12})")));
    EXPECT_EQ(recorded(), QStringList{"gate_changed"});
    EXPECT_EQ(rec::get_int(last, "current_durability"), 12);
}

}  // namespace

namespace {

TEST(GateSectionHostile, GarbageIsRefusedAndChangesNothing) {
    ShelterGateState gate;
    gate.set_config(GateConfig{});
    gate.initialize();
    // Removes 9 points and leaves 51, so a refused restore that reset the gate to full would be
    // noticed.
    gate.apply_damage(10);
    const Record before = gate.export_state();
    // The huge numbers must be refused as out of range, not wrapped or cut into a level or
    // durability that looks valid. Objects and lists in place of numbers are refused too.
    for (const char* text :
         {"null", "[]", "\"gate\"", "3", R"({"level": 1e300, "current_durability": 1})",
          R"({"level": -1e300, "current_durability": 1})",
          R"({"level": 1, "current_durability": 1e300})",
          R"({"level": 2, "current_durability": {"a": 1}})",
          R"({"level": [2], "current_durability": 5})"}) {
        EXPECT_FALSE(gate.state_validation_errors(Record::parse(text)).isEmpty()) << text;
        EXPECT_FALSE(gate.restore_state(Record::parse(text))) << text;
        EXPECT_EQ(gate.export_state(), before);
    }
}

}  // namespace

namespace {

// A data file's lists are only checked for length, so their values can be anything a 32-bit
// number holds; the gate's arithmetic must not wrap on them.
TEST(GateWithExtremeRecord, LevelRiseAndDamageStayInRange) {
    GateConfig c;
    // The rise from -5 to the largest int is a difference that no 32-bit int can hold, so the sum
    // has to be done in a wider type or capped.
    c.max_durability_by_level = {0, -5, std::numeric_limits<int>::max()};
    ShelterGateState gate;
    gate.set_config(c);
    gate.initialize();
    ASSERT_TRUE(gate.is_broken());
    ASSERT_TRUE(gate.apply_hall_room_level(2));
    EXPECT_EQ(gate.current_durability, std::numeric_limits<int>::max());

    GateConfig amplifying;
    // A negative reduction enlarges the hit. 2 * 1.7e308 exceeds the largest double and becomes
    // infinity, which has no defined conversion to an int, so the limit must apply before the
    // cast.
    amplifying.damage_reduction_by_level = {0.0, -1.7e308, -1.7e308};
    ShelterGateState weak;
    weak.set_config(amplifying);
    weak.initialize();
    EXPECT_EQ(weak.apply_damage(2), 60);  // the product overflows: everything left, not one point
    EXPECT_TRUE(weak.is_broken());
}

}  // namespace
