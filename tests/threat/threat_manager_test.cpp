/*
 * Checks the night-threat rules end to end: pressure grows day by day, a strike is drawn from a
 * generator seeded by the seed and the day, defence is weighed against strength, and a breach
 * waits until its fight is settled. The fixture keeps the manager beside the gate, residents and
 * stockpile that advance_day and resolve_event receive by pointer, so damage and losses from one
 * call are still there in the next. A strike leaves its record in last_result, and
 * settle_breach_combat then closes it. Later tests feed saved sections to the validator and to
 * restore_state, up to the numeric extremes.
 */
#include "threat/threat_manager.h"

#include "combat/monster_catalog.h"
#include "common/game_data.h"
#include "common/seeded_random.h"
#include "defense/shelter_gate_state.h"
#include "support/stock_fixture.h"
#include "weather/weather_definition.h"

#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Fixed, so a test can rebuild the day's generator through day_seed and predict the draws exactly.
constexpr qint64 SEED = 20260718;

Record parse(const char* text) { return Record::parse(text); }

// A config without daily noise, so pressure sums are exact.
ThreatConfig quiet_config() {
    ThreatConfig c;
    c.random_pressure_min = 0;
    c.random_pressure_max = 0;
    return c;
}

WeatherDefinition weather_with_visibility(double visibility) {
    WeatherDefinition w;
    w.weather_id = QStringLiteral("fog");
    // modifiers has to hold a value before the next line can reach into it.
    w.modifiers = WeatherModifiers{};
    w.modifiers->visibility_multiplier = visibility;
    return w;
}

// GoogleTest builds a new fixture for each test, so pressure, gate damage, stock and recorded
// signals do not carry over from one test to another.
class ThreatTest : public ::testing::Test {
protected:
    void SetUp() override {
        gate.set_config(GateConfig{});
        gate.initialize();
        threat.set_config(ThreatConfig{});
        // Day 1 counts as the last event day. With the default of two safe days, days 2 and 3
        // cannot strike and day 4 is the first that can, which is why many tests run up to day 4.
        threat.initialize(SEED, 1);
    }
    // The vitals object is a child of owner, which deletes it; the map keeps just the pointer. The
    // pointer is returned so a test can go on to put the resident into the dying or dead state.
    ResidentVitals* add_resident(const QString& id) {
        auto* v = new ResidentVitals(&owner);
        vitals.insert(id, v);
        return v;
    }
    // Signals emitted before this call are not recorded, so tests call it after their preparation
    // or clear order afterwards. Call it once per test: a second call would connect the lambdas
    // again and every signal would be listed twice.
    void listen() {
        QObject::connect(&threat, &ThreatManager::warning_changed,
                         [this](const Record&) { order << "warning_changed"; });
        QObject::connect(&threat, &ThreatManager::threat_started,
                         [this](const QString&, const Record& s) {
                             order << "threat_started";
                             started = s;
                         });
        QObject::connect(&threat, &ThreatManager::threat_resolved,
                         [this](const QString&, const Record&) { order << "threat_resolved"; });
        QObject::connect(&gate, &ShelterGateState::gate_changed,
                         [this](const Record&) { order << "gate_changed"; });
    }
    // Pushes the pressure to 100 so the next eligible day strikes without the chance draw.
    void force_event_pressure() { threat.add_pressure(100, nullptr, 1); }

    // Declared first and so destroyed last: the vitals it owns outlive the map that points at
    // them.
    QObject owner;
    ShelterGateState gate;
    ThreatManager threat;
    ResidentVitalsMap vitals;
    InventoryManager stockpile;
    QStringList order;
    // Copy of the record sent with threat_started. It shows the figures at the moment of the
    // strike, before the same advance_day call resets the pressure.
    Record started;
};

TEST(ThreatConfig, ShippedRecordLoadsWithTheDefaults) {
    ErrorLogCapture log;
    const auto config = ThreatConfig::load();
    // Has to stop the test on failure, because the lines below dereference config.
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.messages().isEmpty());
    const ThreatConfig d;
    EXPECT_EQ(config->pressure_per_day, d.pressure_per_day);
    EXPECT_EQ(config->monster_strength_threshold, 66);
    EXPECT_EQ(config->equipment_defense_bonus, d.equipment_defense_bonus);
    EXPECT_EQ(config->breach_resource_losses, d.breach_resource_losses);
    EXPECT_DOUBLE_EQ(config->retreat_health_damage, 10.0);
    EXPECT_EQ(config->retreat_pressure_cost, 20);
    // An item id missing from the contract's list would give a bonus or a loss for something no
    // stockpile can hold, so both tables are checked against it.
    for (const auto& entries : {config->equipment_defense_bonus, config->breach_resource_losses}) {
        for (const auto& [item_id, units] : entries)
            EXPECT_TRUE(GameStateContract::ITEM_IDS.contains(item_id)) << item_id.toStdString();
    }
}

// One config breaks every rule at once, which fixes both the wording and the order of the
// messages. With the default maximum of 72, a minimum of 80 turns the strength range upside down,
// and the threshold of 90 lies outside it as well.
TEST(ThreatConfig, ValidationMessagesInOrder) {
    ThreatConfig c;
    c.warning_pressure = 60;  // not below the severe level
    c.event_strength_min = 80;
    c.monster_strength_threshold = 90;
    c.full_defense_margin = -8;
    c.retreat_health_damage = -0.5;
    EXPECT_EQ(
        c.validation_errors(),
        (QStringList{"threat pressure thresholds are invalid", "event strength range is invalid",
                     "monster strength threshold must be inside the event range",
                     "threat outcome margins are invalid", "retreat cost must be non-negative"}));
    // A daily pressure of 0 is reported under the same message as bad thresholds, and either
    // negative retreat cost gives the one shared retreat message. Rules that hold add nothing to
    // the list.
    ThreatConfig zero_day;
    zero_day.pressure_per_day = 0;
    zero_day.retreat_pressure_cost = -1;
    EXPECT_EQ(zero_day.validation_errors(), (QStringList{"threat pressure thresholds are invalid",
                                                         "retreat cost must be non-negative"}));
    EXPECT_TRUE(ThreatConfig{}.validation_errors().isEmpty());
}

TEST(ThreatConfig, InvalidFileIsRefusedWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QFile does not create missing directories, so the path has to exist before the file is
    // opened.
    QDir(dir.path()).mkpath("data/threat");
    QFile f(dir.path() + "/data/threat/threat_config.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"event_strength_min": 90, "event_strength_max": 50})");
    // Closing flushes the text to disk; load would otherwise read a file that may still be empty.
    f.close();
    GameData::set_root(dir.path());
    ErrorLogCapture log;
    EXPECT_FALSE(ThreatConfig::load());
    // The data root is shared by the whole test program. It is put back before the next ASSERT,
    // since a failing ASSERT leaves the function at once and later tests would look for their data
    // in a deleted temporary directory.
    test_paths::use_source_data();
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains("event strength range is invalid"));
}

TEST_F(ThreatTest, DaySeedIsTheSeedXorTheDayInUnsignedArithmetic) {
    // For day 4 the second operand is 4 * 7919 + 37 = 31713.
    EXPECT_EQ(ThreatManager::day_seed(SEED, 4), std::uint64_t(SEED) ^ (4u * 7919u + 37u));
    // A huge day wraps instead of overflowing.
    const qint64 day = std::numeric_limits<qint64>::max();
    // A seed of -1 becomes 64 set bits when converted to unsigned, and XOR with all ones is the
    // complement, hence the ~ in the expected value.
    EXPECT_EQ(ThreatManager::day_seed(-1, day), ~(std::uint64_t(day) * 7919ULL + 37ULL));
}

TEST_F(ThreatTest, DrawsFollowTheDayGeneratorInOrder) {
    force_event_pressure();
    // Days 2 and 3 fall in the safe days and cannot strike. Their draws do not disturb day 4,
    // because each day starts a generator of its own from day_seed.
    threat.advance_day(2, {.gate = &gate, .stockpile = &stockpile, .vitals = &vitals});
    threat.advance_day(3, {.gate = &gate, .stockpile = &stockpile, .vitals = &vitals});
    const Record result =
        threat.advance_day(4, {.gate = &gate, .stockpile = &stockpile, .vitals = &vitals});
    // At pressure 100 there is no chance draw: noise, strength, minute.
    SeededRandom rng(ThreatManager::day_seed(SEED, 4));
    // The value is thrown away, but the draw must be made: the daily noise comes first in the
    // sequence, and without it strength and minute would each be read one draw too early.
    rng.randi_range(-4, 4);
    const qint64 strength = rng.randi_range(48, 72);
    // The range runs past midnight and is folded back into one day: 1500 becomes 60, which is
    // 01:00, and the top value 1679 becomes 239, which is 03:59.
    const qint64 minute = rng.randi_range(1260, 1679) % 1440;
    EXPECT_EQ(rec::get_int(result, "strength"), strength);
    EXPECT_EQ(rec::get_int(result, "event_minute"), minute);
    EXPECT_EQ(rec::get_int(result, "absolute_day"), 4);
}

TEST_F(ThreatTest, SameSeedAndDayGiveTheSameNightWhateverCameBefore) {
    // One manager lives through days 2..9 (events, resets, early exits); the other jumps
    // straight to day 12 from the same pressure and last event day.
    int events = 0;
    for (qint64 day = 2; day <= 9; ++day) {
        threat.add_pressure(40, nullptr, day);
        events +=
            !threat.advance_day(day, {.gate = &gate, .stockpile = &stockpile, .vitals = &vitals})
                 .empty();
    }
    // Without at least one strike in the loop the first manager would have no resets in its past,
    // and the comparison would prove much less.
    ASSERT_GT(events, 0);
    ThreatManager fresh;
    fresh.set_config(ThreatConfig{});
    fresh.initialize(SEED, 1);
    ShelterGateState other_gate;
    other_gate.set_config(GateConfig{});
    other_gate.initialize();
    // The gate is copied along with the threat because its condition enters the defence score and
    // the gate fields of the result; two different gates could make the records differ even with
    // equal draws.
    ASSERT_TRUE(fresh.restore_state(threat.export_state(), false));
    other_gate.restore_state(gate.export_state(), false);

    // Both managers are filled to 100, so neither makes a chance draw and a strike is certain. Day
    // 12 is past the safe days whichever day struck last: even after a strike on day 9 they end
    // with day 11.
    threat.add_pressure(100, nullptr, 12);
    fresh.add_pressure(100, nullptr, 12);
    const Record a =
        threat.advance_day(12, {.gate = &gate, .stockpile = &stockpile, .vitals = &vitals});
    const Record b =
        fresh.advance_day(12, {.gate = &other_gate, .stockpile = &stockpile, .vitals = &vitals});
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);

    // And the noise too: a plain day with no event builds the same pressure.
    ThreatManager m1, m2;
    for (ThreatManager* m : {&m1, &m2}) {
        m->set_config(ThreatConfig{});
        m->initialize(SEED, 1);
    }
    // Day 2 is a safe day after a start on day 1, so no strike can reset the pressure and hide a
    // difference in the noise.
    m1.advance_day(2, {.vitals = &vitals});
    m2.advance_day(2, {.vitals = &vitals});
    EXPECT_EQ(m1.pressure, m2.pressure);
}

// The remaining safe days are the last event day plus 2 minus the current day, never below 0.
// After the start on day 1 that gives 0 on day 3; after the strike on day 4 it gives 2 on day 4
// and 1 on day 5. A strike needs a day beyond the last safe one, so 0 remaining on day 3 still
// means a quiet night.
TEST_F(ThreatTest, SafeDaysAfterStartAndAfterAnEvent) {
    force_event_pressure();
    for (qint64 day : {2, 3}) {
        EXPECT_TRUE(threat.advance_day(day, {.gate = &gate, .vitals = &vitals}).empty()) << day;
        // The daily gain of 24 outweighs the lowest noise of -4, so pressure already at 100 is
        // clamped there and does not drift down.
        EXPECT_EQ(threat.pressure, 100);
    }
    EXPECT_EQ(rec::get_int(threat.last_warning, "safe_days_remaining"), 0);
    EXPECT_FALSE(threat.advance_day(4, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_EQ(threat.last_event_absolute_day, 4);
    EXPECT_EQ(rec::get_int(threat.last_warning, "safe_days_remaining"), 2);

    // The strike reset the pressure to 0. Refilling it leaves the safe days as the sole reason for
    // the quiet on days 5 and 6.
    threat.add_pressure(100, nullptr, 4);
    EXPECT_TRUE(threat.advance_day(5, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_EQ(rec::get_int(threat.last_warning, "safe_days_remaining"), 1);
    EXPECT_TRUE(threat.advance_day(6, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_FALSE(threat.advance_day(7, {.gate = &gate, .vitals = &vitals}).empty());
}

TEST_F(ThreatTest, DaysAtOrBeforeTheLastEventAndMissingConfigChangeNothing) {
    listen();
    threat.add_pressure(10, nullptr, 1);
    // Drops the warning_changed that add_pressure has just emitted, so the list shows what the
    // refused days do.
    order.clear();
    EXPECT_TRUE(threat.advance_day(1, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_TRUE(threat.advance_day(0, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_EQ(threat.pressure, 10);
    EXPECT_TRUE(order.isEmpty());

    // Initialized but never given a config: advancing, adding pressure and resolving an event all
    // return without effect. The gate still at 60 shows that resolve_event stopped before dealing
    // damage.
    ThreatManager bare;
    bare.initialize(SEED, 1);
    EXPECT_TRUE(bare.advance_day(9, {.gate = &gate, .vitals = &vitals}).empty());
    bare.add_pressure(30, nullptr, 1);
    EXPECT_EQ(bare.pressure, 0);
    EXPECT_TRUE(bare.resolve_event(9, 1300, 60, {.gate = &gate, .vitals = &vitals}).empty());
    EXPECT_EQ(gate.current_durability, 60);
}

// A day adds the daily 24, 2 for each resident in the map whatever their condition, and the
// facility pressure with negative values taken as 0. The sum is then clamped to 0..100.
TEST_F(ThreatTest, PressureSumsResidentsFacilitiesAndClamps) {
    threat.set_config(quiet_config());
    add_resident("lin");
    ResidentVitals* dying = add_resident("chen");
    dying->health = 0;
    dying->enter_dying(5, "combat");
    add_resident("yun")->mark_dead();

    threat.advance_day(2, {.vitals = &vitals, .facility_pressure = -5});
    EXPECT_EQ(threat.pressure, 24 + 3 * 2);  // the dying and the dead count; negative facility 0
    // Pressure of 70 is above the warning level, but day 3 is still a safe day, so the sum can be
    // read without a strike resetting it.
    threat.advance_day(3, {.vitals = &vitals, .facility_pressure = 10});
    EXPECT_EQ(threat.pressure, 30 + 30 + 10);
    // 70 + 30 + 1000 is clamped to 100, and day 4 is the first day that can strike, so the strike
    // is certain.
    threat.advance_day(4, {.vitals = &vitals, .facility_pressure = 1000});
    EXPECT_EQ(threat.pressure, 0);  // struck at 100 and was reset

    ThreatConfig falling = quiet_config();
    falling.pressure_per_day = 1;
    falling.random_pressure_min = falling.random_pressure_max = -50;
    ThreatManager low;
    low.set_config(falling);
    low.initialize(SEED, 1);
    // 1 - 50 would be -49; the clamp keeps it at 0. The empty context stands for no residents,
    // gate or stock.
    low.advance_day(2, {});
    EXPECT_EQ(low.pressure, 0);
}

// The chance is (pressure - warning) / (100 - warning), so it is 0 at the warning level itself.
// Thirty days at 1 a day, from day 2 to day 31, end exactly on the level of 30 without a strike.
TEST_F(ThreatTest, NoEventAtOrBelowTheWarningLevel) {
    ThreatConfig slow = quiet_config();
    slow.pressure_per_day = 1;
    threat.set_config(slow);
    for (qint64 day = 2; day <= 31; ++day) {
        EXPECT_TRUE(threat.advance_day(day, {.gate = &gate, .vitals = &vitals}).empty()) << day;
    }
    EXPECT_EQ(threat.pressure, 30);
}

TEST_F(ThreatTest, WarningLevelAtTheTopLeavesOnlyFullPressureToStrike) {
    ThreatConfig top = quiet_config();
    top.warning_pressure = 100;
    // Kept one above the warning level, since the warning level must lie below the severe one.
    top.severe_warning_pressure = 101;
    top.pressure_per_day = 1;
    // With safe days left on, the quiet on days 2 and 3 would prove nothing about the chance.
    top.minimum_safe_days = 0;
    threat.set_config(top);
    threat.add_pressure(97, nullptr, 1);
    for (qint64 day : {2, 3}) {  // 98, 99: no chance at all, and no division by zero
        EXPECT_TRUE(threat.advance_day(day, {.gate = &gate, .vitals = &vitals}).empty()) << day;
    }
    EXPECT_EQ(threat.pressure, 99);
    // 97 + 1 + 1 + 1 reaches 100 on day 4, where the strike needs no chance draw.
    EXPECT_FALSE(threat.advance_day(4, {.gate = &gate, .vitals = &vitals}).empty());
}

TEST_F(ThreatTest, WarningLineByPressureAndVisibility) {
    struct Case {
        int pressure;
        double visibility;  // negative: no weather
        const char* text;
    };
    // Below the warning level the line carries no reading. From there on visibility decides: 0.85
    // or no weather gives the exact figure, 0.7 and 0.6 give a band of 15 either way cut off at
    // 100, and 0.59 gives no size at all. So 45 reads as 30–60, and 90 as 75–100 and not 75–105.
    const Case cases[] = {
        {0, -1, "今晚短暂平静，但围栏外从不安全"},
        {12, 0.3, "远处传来断续异响，威胁正在向庇护所聚集"},
        {30, -1, "围栏外发现新鲜脚印和断续嚎叫 · 威胁压力 30/100"},
        {45, 0.85, "围栏外发现新鲜脚印和断续嚎叫 · 威胁压力 45/100"},
        {45, 0.6, "围栏外发现新鲜脚印和断续嚎叫 · 压力约 30–60"},
        {40, 0.7, "围栏外发现新鲜脚印和断续嚎叫 · 压力约 25–55"},
        {90, 0.7, "守卫报告：有东西正在反复试探大门 · 压力约 75–100"},
        {60, 0.59, "守卫报告：有东西正在反复试探大门 · 能见度过低，规模难以判断"},
    };
    for (const Case& c : cases) {
        ThreatManager m;
        m.set_config(ThreatConfig{});
        m.initialize(SEED, 3);
        const WeatherDefinition w = weather_with_visibility(c.visibility);
        // A case with pressure 0 has nothing to add and reads the text that initialize left
        // behind.
        if (c.pressure > 0) m.add_pressure(c.pressure, c.visibility < 0 ? nullptr : &w, 4);
        EXPECT_EQ(m.warning_text(), QString::fromUtf8(c.text)) << c.pressure << "/" << c.visibility;
        if (c.pressure > 0) {
            // Missing weather is recorded as full visibility, 1.0.
            EXPECT_DOUBLE_EQ(rec::get_real(m.last_warning, "visibility_multiplier"),
                             c.visibility < 0 ? 1.0 : c.visibility);
            // Started on day 3 and warned on day 4: 3 + 2 - 4 = 1.
            EXPECT_EQ(rec::get_int(m.last_warning, "safe_days_remaining"), 1);
        }
    }
}

TEST_F(ThreatTest, ExactReadingReplacesTheSuffixOnlyWhenThereIsPressure) {
    EXPECT_EQ(threat.warning_text(true), ThreatManager::CALM_TEXT);
    const WeatherDefinition fog = weather_with_visibility(0.3);
    // At visibility 0.3 the ordinary line would hide the size, so the exact 45 shows that the flag
    // overrides the weather.
    threat.add_pressure(45, &fog, 2);
    EXPECT_EQ(threat.warning_text(true),
              QString::fromUtf8("围栏外发现新鲜脚印和断续嚎叫 · 预警阵列精确读数 45/100"));
    threat.add_pressure(5, nullptr, 2);
    EXPECT_EQ(threat.warning_text(true),
              QString::fromUtf8("围栏外发现新鲜脚印和断续嚎叫 · 预警阵列精确读数 50/100"));

    // A saved warning without text or pressure falls back to the manager's own values.
    ASSERT_TRUE(threat.restore_state(
        parse(R"({"seed": 1, "pressure": 12, "last_event_absolute_day": 1, "last_warning": {}})"),
        false));
    EXPECT_EQ(threat.warning_text(true),
              QString::fromUtf8("外围威胁正在积累 · 预警阵列精确读数 12/100"));
    EXPECT_EQ(threat.warning_text(false), ThreatManager::CALM_TEXT);
}

TEST_F(ThreatTest, AddPressureIgnoresNonPositiveAmounts) {
    listen();
    threat.add_pressure(0, nullptr, 2);
    threat.add_pressure(-7, nullptr, 2);
    EXPECT_TRUE(order.isEmpty());
    // One signal in the list proves that the two ignored calls stayed silent as well as leaving
    // the pressure alone.
    threat.add_pressure(250, nullptr, 2);
    EXPECT_EQ(threat.pressure, 100);
    EXPECT_EQ(order, QStringList{"warning_changed"});
}

// The total is 22 for an intact gate, 22 for each guard who counts, and one weapon per guard, best
// first. With one pistol (18) and two knives (6 each), two guards give 22 + 44 + 24 = 90; with
// three pistols the third stays unused. Someone on another task, dying, or absent from the vitals
// map adds nothing and carries no weapon. Guard ids come back sorted, whatever their order in the
// task map.
TEST_F(ThreatTest, DefenceCountsGuardsAndTheirBestWeapons) {
    struct Case {
        const char* tasks;
        std::vector<std::pair<const char*, int>> weapons;
        int total;
        QStringList guards;
        QStringList equipment;
    };
    add_resident("lin");
    add_resident("chen");
    add_resident("yun");
    ResidentVitals* dying = add_resident("suri");
    dying->health = 0;
    dying->enter_dying(9, "combat");
    const std::vector<Case> cases = {
        {R"({})", {}, 22, {}, {}},
        {R"({"lin": "guard"})",
         {{"pistol", 1}, {"kitchen_knife", 1}},
         22 + 22 + 18,
         {"lin"},
         {"pistol"}},
        {R"({"lin": "guard", "chen": "guard"})",
         {{"pistol", 1}, {"kitchen_knife", 2}},
         22 + 44 + 24,
         {"chen", "lin"},
         {"pistol", "kitchen_knife"}},
        {R"({"lin": "guard", "chen": "guard"})",
         {{"pistol", 3}},
         22 + 44 + 36,
         {"chen", "lin"},
         {"pistol", "pistol"}},
        {R"({"lin": "rest"})", {{"pistol", 2}}, 22, {}, {}},
        {R"({"suri": "guard", "yun": "away", "mia": "guard"})", {{"baseball_bat", 1}}, 22, {}, {}},
        {R"({"yun": "guard", "lin": "guard"})", {}, 66, {"lin", "yun"}, {}},
    };
    for (const Case& c : cases) {
        // A new store for each case, or weapons from earlier rows would add up.
        InventoryManager store;
        stock(store, c.weapons);
        const Record d = threat.defense_snapshot(&gate, parse(c.tasks), &store, vitals);
        EXPECT_EQ(rec::get_int(d, "total_defense"), c.total) << c.tasks;
        EXPECT_EQ(rec::get_int(d, "gate_defense"), 22);
        EXPECT_EQ(rec::get_string_list(d, "guard_ids"), c.guards) << c.tasks;
        EXPECT_EQ(rec::get_string_list(d, "equipment_item_ids"), c.equipment) << c.tasks;
    }
    // Without a vitals map everyone on guard counts; without a stockpile no weapon does.
    const Record open = threat.defense_snapshot(nullptr, parse(R"({"mia": "guard"})"), nullptr);
    EXPECT_EQ(rec::get_int(open, "total_defense"), 22);
    EXPECT_EQ(rec::get_int(open, "gate_defense"), 0);
    // Far more than the gate's durability: a broken gate contributes nothing.
    gate.apply_damage(1000);
    EXPECT_EQ(rec::get_int(threat.defense_snapshot(&gate, Record::object(), nullptr, vitals),
                           "total_defense"),
              0);
}

TEST_F(ThreatTest, OutcomeByMarginWithTwoGuards) {
    add_resident("lin");
    add_resident("chen");
    const Record tasks = parse(R"({"lin": "guard", "chen": "guard"})");
    // Defence is 22 + 2 * 22 = 66. Strength 54 leaves a margin of 12, the lowest that counts as a
    // full defence; 55 leaves 11 and is strained, and so is 72 with -6.
    for (int strength = 48; strength <= 72; ++strength) {
        // Every strength gets an untouched gate. Damage would otherwise add up over the loop, and
        // a broken gate would lower the defence being tested.
        ShelterGateState g;
        g.set_config(GateConfig{});
        g.initialize();
        const Record r = threat.resolve_event(5, 1300, strength,
                                              {.gate = &g, .task_map = tasks, .vitals = &vitals});
        const bool full = strength <= 54;
        EXPECT_EQ(rec::get_text(r, "outcome"), full ? "full_defense" : "strained_defense")
            << strength;
        EXPECT_EQ(rec::get_int(r, "gate_damage"), full ? 8 : 20);
        EXPECT_EQ(rec::get_int(r, "defense_score"), 66);
        // The default is true so that a missing key fails the check too.
        EXPECT_FALSE(rec::get_flag(r, "requires_combat", true));
    }
    // Without guards the defence is just the gate's 22, so the margins are -26 and -50. Both are
    // breaches with the same gate damage: how far the defence falls short does not matter.
    for (int strength : {48, 72}) {
        ShelterGateState g;
        g.set_config(GateConfig{});
        g.initialize();
        const Record r = threat.resolve_event(5, 1300, strength, {.gate = &g, .vitals = &vitals});
        EXPECT_EQ(rec::get_text(r, "outcome"), "breach");
        EXPECT_EQ(rec::get_int(r, "gate_damage"), 44);
        EXPECT_TRUE(rec::get_flag(r, "requires_combat"));
    }
}

TEST_F(ThreatTest, EventDayAnnouncesInOrderAndResets) {
    force_event_pressure();
    threat.advance_day(2, {.gate = &gate, .vitals = &vitals});
    threat.advance_day(3, {.gate = &gate, .vitals = &vitals});
    // Connected after the two quiet days, so the list holds the signals of the strike day alone.
    listen();
    const Record r = threat.advance_day(4, {.gate = &gate, .vitals = &vitals});
    // The first warning_changed belongs to the day's new pressure, the last one to the reset after
    // the strike. The gate is damaged between the start and the resolution, so a listener of
    // threat_resolved finds it already changed.
    EXPECT_EQ(order, (QStringList{"warning_changed", "threat_started", "gate_changed",
                                  "threat_resolved", "warning_changed"}));
    EXPECT_EQ(rec::get_int(started, "pressure_before"), 100);
    EXPECT_EQ(rec::get_int(started, "strength"), rec::get_int(r, "strength"));

    EXPECT_EQ(threat.pressure, 0);
    EXPECT_EQ(threat.warning_text(), ThreatManager::CALM_TEXT);
    // Collects the keys in iteration order. Comparing the list makes a key that is added, dropped
    // or moved fail the test.
    const QStringList keys = [&] {
        QStringList k;
        for (auto it = r.begin(); it != r.end(); ++it) k << to_qstring(it.key());
        return k;
    }();
    EXPECT_EQ(keys, (QStringList{"event_id", "absolute_day", "event_minute", "strength",
                                 "defense_score", "guard_count", "equipment_item_ids", "outcome",
                                 "gate_damage", "gate_broken", "resource_losses", "health_losses",
                                 "requires_combat", "combat_outcome", "combat_enemy_id"}));
    EXPECT_EQ(rec::get_text(r, "outcome"), "breach");  // no guard: defence 22
    EXPECT_EQ(rec::get_text(r, "combat_enemy_id"),
              MonsterCatalog::threat_enemy_id(int(rec::get_int(r, "strength")), 66));
    EXPECT_EQ(threat.last_result, r);
}

TEST_F(ThreatTest, EventMinuteAlwaysFallsAtNight) {
    for (qint64 seed = 1; seed <= 300; ++seed) {
        ThreatManager m;
        m.set_config(ThreatConfig{});
        m.initialize(seed * 7777, 1);
        // Full pressure on day 4 makes the strike certain for each of the 300 seeds, so no seed
        // passes by having no event. The default of -1 below would also expose an empty result.
        m.add_pressure(100, nullptr, 1);
        const Record r = m.advance_day(4, {});
        const qint64 minute = rec::get_int(r, "event_minute", -1);
        EXPECT_TRUE((minute >= 1260 && minute <= 1439) || (minute >= 0 && minute <= 239)) << minute;
        EXPECT_TRUE(rec::get_flag(r, "gate_broken"));  // no gate at all
    }
}

// A breach takes nothing from the stockpile until its fight is settled. Defeat removes goods,
// limited to what is in stock; victory removes none; and without a stockpile the breach is still
// closed, with empty losses. Settling a result that no longer waits returns it unchanged.
TEST_F(ThreatTest, SettlingABreach) {
    const Record breach_result =
        threat.resolve_event(5, 1300, 60, {.gate = &gate, .vitals = &vitals});
    ASSERT_TRUE(rec::get_flag(breach_result, "requires_combat"));
    // Taken while the breach is pending, so restoring it reopens the same fight for another
    // outcome. The stockpile is not part of this section and keeps its losses.
    const Record saved = threat.export_state();

    stock(stockpile, {{"canned_food", 3}});
    const Record settled = threat.settle_breach_combat("defeat", &stockpile);
    EXPECT_EQ(stockpile.get_quantity("canned_food"), 2);
    EXPECT_EQ(rec::get_record(settled, "resource_losses"), parse(R"({"canned_food": 1})"));
    EXPECT_FALSE(rec::get_flag(settled, "requires_combat", true));
    EXPECT_EQ(rec::get_text(settled, "combat_outcome"), "defeat");
    // Only once.
    EXPECT_EQ(threat.settle_breach_combat("retreat", &stockpile), settled);
    EXPECT_EQ(stockpile.get_quantity("canned_food"), 2);

    ASSERT_TRUE(threat.restore_state(saved, false));
    stock(stockpile, {{"clean_water", 4}});
    const Record won = threat.settle_breach_combat("victory", &stockpile);
    EXPECT_EQ(rec::get_record(won, "resource_losses"), Record::object());
    EXPECT_EQ(rec::get_text(won, "combat_outcome"), "victory");
    EXPECT_EQ(stockpile.get_quantity("clean_water"), 4);

    ASSERT_TRUE(threat.restore_state(saved, false));
    const Record unstocked = threat.settle_breach_combat("retreat", nullptr);
    EXPECT_EQ(rec::get_record(unstocked, "resource_losses"), Record::object());
    EXPECT_FALSE(rec::get_flag(unstocked, "requires_combat", true));

    // A held gate has nothing to settle.
    add_resident("lin");
    add_resident("chen");
    // Two guards hold here even if the damaged gate adds nothing: 44 - 48 = -4, and a margin of -6
    // is still a strained defence.
    threat.resolve_event(6, 1300, 48,
                         {.gate = &gate,
                          .task_map = parse(R"({"lin": "guard", "chen": "guard"})"),
                          .vitals = &vitals});
    const Record before = threat.last_result;
    EXPECT_EQ(threat.settle_breach_combat("defeat", &stockpile), before);
    EXPECT_EQ(stockpile.get_quantity("clean_water"), 4);
}

// Two breaches in one advance: the later one is fought first, then the earlier one is taken
// back and fought against its own figures.
TEST_F(ThreatTest, AWaitingBreachIsResumedAndSettledOnItsOwn) {
    // resolve_event overwrites last_result, so after the second call the first breach survives
    // just in the returned record. The minutes 1300 and 1500 are kept as passed and tell the two
    // apart.
    const Record first = threat.resolve_event(5, 1300, 60, {.gate = &gate, .vitals = &vitals});
    const Record second = threat.resolve_event(6, 1500, 61, {.gate = &gate, .vitals = &vitals});
    ASSERT_TRUE(rec::get_flag(first, "requires_combat"));
    ASSERT_TRUE(rec::get_flag(second, "requires_combat"));
    const Record fought = threat.settle_breach_combat("victory", &stockpile);
    ASSERT_EQ(rec::get_int(fought, "event_minute"), 1500);

    listen();
    // Puts the record back as last_result, which is where settle_breach_combat looks for its
    // breach. Nothing is announced, so listeners do not see the night start again.
    ASSERT_TRUE(threat.resume_breach(first));
    EXPECT_EQ(threat.last_result, first);
    EXPECT_TRUE(order.isEmpty());
    const Record settled = threat.settle_breach_combat("retreat", &stockpile);
    EXPECT_EQ(rec::get_int(settled, "event_minute"), 1300);
    EXPECT_EQ(rec::get_text(settled, "combat_outcome"), "retreat");

    // Only a breach still waiting for its fight is taken back.
    Record held = first;
    // Still flagged as requiring combat, so it is the outcome alone that gets this record refused.
    held["outcome"] = "full_defense";
    for (const Record& refused : {fought, settled, held, Record::object(), Record::array()}) {
        EXPECT_FALSE(threat.resume_breach(refused)) << refused.dump();
        EXPECT_EQ(threat.last_result, settled);
    }
    EXPECT_TRUE(order.isEmpty());
}

TEST_F(ThreatTest, SectionValidation) {
    struct Case {
        const char* section;
        QStringList errors;
    };
    // Pressure and last event day are required, while seed, last_warning and last_result may be
    // missing. A breach without combat_enemy_id passes because restore_state fills it in, but an
    // id of the wrong type or an unknown one does not. Errors come in a fixed order and are all
    // collected, not cut off at the first.
    const std::vector<Case> cases = {
        {R"({"seed": 5, "pressure": 0, "last_event_absolute_day": 0, "last_warning": {}, "last_result": {}})",
         {}},
        {R"({"pressure": 100, "last_event_absolute_day": 3})", {}},
        {R"({"pressure": 101, "last_event_absolute_day": 3})",
         {"threat.pressure must be between 0 and 100"}},
        {R"({"pressure": -1, "last_event_absolute_day": 3})",
         {"threat.pressure must be between 0 and 100"}},
        {R"({})",
         {"threat.pressure must be between 0 and 100",
          "threat.last_event_absolute_day must be >= 0"}},
        {R"({"pressure": 5, "last_event_absolute_day": 1, "last_warning": "loud", "last_result": [1]})",
         {"threat.last_warning must be a Dictionary", "threat.last_result must be a Dictionary"}},
        {R"({"pressure": 5, "last_event_absolute_day": 1, "last_result": {"event_id": "raid", "outcome": "won", "combat_enemy_id": "dragon"}})",
         {"threat.last_result contains an unknown event",
          "threat.last_result contains an unknown outcome",
          "threat.last_result contains an unknown combat enemy"}},
        {R"({"pressure": 5, "last_event_absolute_day": 1, "last_result": {"event_id": "beast_probe", "outcome": "breach"}})",
         {}},
        {R"({"pressure": 5, "last_event_absolute_day": 1, "last_result": {"event_id": "beast_probe", "outcome": "breach", "combat_enemy_id": 3}})",
         {"threat.last_result contains an unknown combat enemy"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreatManager::state_validation_errors(parse(c.section)), c.errors) << c.section;
}

// Every inner field of the saved warning and result, broken one at a time on a section the game
// wrote itself: each is refused with the dotted key, and what the game writes always passes.
TEST_F(ThreatTest, InnerFieldsOfTheSavedNightAreCheckedOneByOne) {
    // The stock is chosen to fill the inner fields: the pistol arms the guard and appears in
    // equipment_item_ids, the water gives the defeat something to take. Defence 22 + 22 + 18 = 62
    // against 72 is a margin of -10, which is a breach.
    stock(stockpile, {{"pistol", 1}, {"clean_water", 3}});
    add_resident("lin");
    threat.resolve_event(6, 1300, 72,
                         {.gate = &gate,
                          .task_map = parse(R"({"lin": "guard"})"),
                          .stockpile = &stockpile,
                          .vitals = &vitals});
    const Record pending = threat.export_state();
    ASSERT_TRUE(rec::get_flag(pending["last_result"], "requires_combat"));
    ASSERT_EQ(pending["last_result"]["equipment_item_ids"], Record::array({"pistol"}));
    threat.settle_breach_combat("defeat", &stockpile);
    const Record settled = threat.export_state();
    ASSERT_FALSE(rec::get_record(settled["last_result"], "resource_losses").empty());
    for (const Record& section : {pending, settled})
        EXPECT_EQ(ThreatManager::state_validation_errors(section), QStringList()) << section.dump();

    struct Case {
        const char* part;
        const char* key;
        const char* value;  // JSON
        const char* error;
    };
    // The minutes sit on the edges: 240 is one past 03:59, and 1440 is midnight not yet folded
    // back to 0. Setting requires_combat to true is refused because the settled section already
    // carries a combat outcome.
    const Case cases[] = {
        {"last_warning", "absolute_day", "-1", "threat.last_warning.absolute_day must be >= 0"},
        {"last_warning", "absolute_day", "\"6\"", "threat.last_warning.absolute_day must be >= 0"},
        {"last_warning", "pressure", "101",
         "threat.last_warning.pressure must be between 0 and 100"},
        {"last_warning", "pressure", "12.5",
         "threat.last_warning.pressure must be between 0 and 100"},
        {"last_warning", "visibility_multiplier", "-0.1",
         "threat.last_warning.visibility_multiplier must be >= 0"},
        {"last_warning", "visibility_multiplier", "true",
         "threat.last_warning.visibility_multiplier must be >= 0"},
        {"last_warning", "text", "42", "threat.last_warning.text must be a String"},
        {"last_warning", "safe_days_remaining", "null",
         "threat.last_warning.safe_days_remaining must be >= 0"},
        {"last_result", "absolute_day", "0", "threat.last_result.absolute_day must be >= 1"},
        {"last_result", "event_minute", "240",
         "threat.last_result.event_minute must fall between 21:00 and 03:59"},
        {"last_result", "event_minute", "1440",
         "threat.last_result.event_minute must fall between 21:00 and 03:59"},
        {"last_result", "event_minute", "\"night\"",
         "threat.last_result.event_minute must fall between 21:00 and 03:59"},
        {"last_result", "strength", "\"strong\"", "threat.last_result.strength must be an integer"},
        {"last_result", "defense_score", "40.5",
         "threat.last_result.defense_score must be an integer"},
        {"last_result", "guard_count", "-2", "threat.last_result.guard_count must be >= 0"},
        {"last_result", "gate_damage", "[]", "threat.last_result.gate_damage must be >= 0"},
        {"last_result", "equipment_item_ids", "\"pistol\"",
         "threat.last_result.equipment_item_ids must be a list of item ids"},
        {"last_result", "equipment_item_ids", R"(["pistol", "railgun"])",
         "threat.last_result.equipment_item_ids must be a list of item ids"},
        {"last_result", "gate_broken", "1", "threat.last_result.gate_broken must be a bool"},
        {"last_result", "resource_losses", "[]",
         "threat.last_result.resource_losses must be a Dictionary"},
        {"last_result", "resource_losses", R"({"clean_water": "1"})",
         "threat.last_result.resource_losses.clean_water must be >= 0"},
        {"last_result", "resource_losses", R"({"gold": 1})",
         "threat.last_result.resource_losses uses an unknown item: gold"},
        {"last_result", "health_losses", "7",
         "threat.last_result.health_losses must be a Dictionary"},
        {"last_result", "health_losses", R"({"lin": -3})",
         "threat.last_result.health_losses.lin must be >= 0"},
        {"last_result", "health_losses", R"({"stranger": 3})",
         "threat.last_result.health_losses uses an unknown resident: stranger"},
        {"last_result", "requires_combat", "\"yes\"",
         "threat.last_result.requires_combat must be a bool"},
        {"last_result", "requires_combat", "true",
         "threat.last_result.requires_combat is only for an unsettled breach"},
        {"last_result", "combat_outcome", "\"won\"",
         "threat.last_result.combat_outcome is unknown"},
        {"last_result", "combat_outcome", "false", "threat.last_result.combat_outcome is unknown"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message; the expectations below do not print it.
        SCOPED_TRACE(std::string(c.part) + "." + c.key + " = " + c.value);
        // A new copy for each case keeps one field broken at a time, so exactly one error is
        // expected.
        Record broken = settled;
        // Parsed as JSON so the value keeps its real type: "6" in quotes arrives as a string and
        // must not pass for a number.
        broken[c.part][c.key] = Record::parse(c.value);
        EXPECT_EQ(ThreatManager::state_validation_errors(broken), QStringList{c.error});
        ThreatManager other;
        other.set_config(ThreatConfig{});
        EXPECT_FALSE(other.restore_state(broken, false));
    }

    // A pending breach stays pending only as a breach without a fight's outcome.
    Record held = pending;
    held["last_result"]["outcome"] = "full_defense";
    EXPECT_EQ(ThreatManager::state_validation_errors(held),
              QStringList{"threat.last_result.requires_combat is only for an unsettled breach"});
}

TEST_F(ThreatTest, RestoreTakesCopiesAndRepairsOldResults) {
    listen();
    // Refused for its pressure. The seed stays as it was and no signal goes out, although
    // announcing is the default here.
    EXPECT_FALSE(threat.restore_state(parse(R"({"pressure": 101, "last_event_absolute_day": 3})")));
    EXPECT_EQ(threat.seed, SEED);
    EXPECT_TRUE(order.isEmpty());

    // An unusable seed does not refuse the section; it becomes 0. The breach has no enemy id, so
    // one is filled in to give the waiting fight an opponent.
    ASSERT_TRUE(
        threat.restore_state(parse(R"({"seed": 12.5, "pressure": 40, "last_event_absolute_day": 6,
        "last_result": {"event_id": "beast_probe", "outcome": "breach", "requires_combat": true}})"),
                             false));
    EXPECT_EQ(threat.seed, 0);  // not a whole number
    EXPECT_EQ(rec::get_text(threat.last_result, "combat_enemy_id"), "wasteland_dog");
    EXPECT_TRUE(order.isEmpty());

    // The quoted 77 is not taken as a number either. The section has no last_result, so the
    // earlier one is replaced by an empty record and does not linger. With the second argument
    // left out, the restore is announced.
    ASSERT_TRUE(threat.restore_state(
        parse(R"({"seed": "77", "pressure": 40, "last_event_absolute_day": 6})")));
    EXPECT_EQ(threat.seed, 0);
    EXPECT_EQ(threat.last_result, Record::object());
    EXPECT_EQ(order, QStringList{"warning_changed"});
}

TEST_F(ThreatTest, SectionRoundTripsThroughText) {
    std::vector<Record> states;
    threat.add_pressure(37, nullptr, 1);
    states.push_back(threat.export_state());
    // Minute 120 lies inside the night range; a minute outside it would make the exported section
    // fail its own restore.
    threat.resolve_event(8, 120, 70, {.gate = &gate, .vitals = &vitals});
    states.push_back(threat.export_state());  // a pending breach
    stock(stockpile, {{"clean_water", 1}});
    threat.settle_breach_combat("defeat", &stockpile);
    // The lowest 64-bit value has to come back from the text digit for digit.
    threat.seed = std::numeric_limits<qint64>::min();
    states.push_back(threat.export_state());
    for (const Record& state : states) {
        Record parsed;
        QString error;
        ASSERT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error));
        ThreatManager other;
        other.set_config(ThreatConfig{});
        ASSERT_TRUE(other.restore_state(parsed, false));
        EXPECT_EQ(other.export_state(), state);
    }
}

}  // namespace

namespace {

TEST(ThreatSectionHostile, GarbageIsRefusedAndChangesNothing) {
    ThreatManager threat;
    threat.set_config(ThreatConfig{});
    threat.initialize(SEED, 3);
    threat.add_pressure(20, nullptr, 3);
    // The whole exported section is compared after each refusal, so a restore that wrote some
    // fields before finding the error would be caught.
    const Record before = threat.export_state();
    for (
        const char* text :
        {"null", "[]", "\"threat\"", "42", R"({"pressure": 1e300, "last_event_absolute_day": 1})",
         R"({"pressure": true, "last_event_absolute_day": 1})",
         R"({"pressure": 5, "last_event_absolute_day": -9007199254740993})",
         R"({"pressure": 5, "last_event_absolute_day": 1, "last_result": {"event_id": ["beast_probe"]}})",
         R"({"pressure": 5, "last_event_absolute_day": 1, "last_result": {"event_id": "beast_probe", "outcome": {"x": 1}}})"}) {
        EXPECT_FALSE(ThreatManager::state_validation_errors(parse(text)).isEmpty()) << text;
        EXPECT_FALSE(threat.restore_state(parse(text))) << text;
        EXPECT_EQ(threat.export_state(), before);
    }
}

}  // namespace

namespace {

// Numbers a data file or a lone section can carry without failing their checks; the threat's
// arithmetic must neither wrap nor lose the rule.
TEST(ThreatExtremeValues, WarningLevelAtTheBottomOfTheRangeStillGivesAChance) {
    // Passes validation, which asks for a warning level below the severe one. 100 minus this value
    // is 2147483748, more than a 32-bit int holds, so the chance has to be worked out in a wider
    // type.
    ThreatConfig c = quiet_config();
    c.warning_pressure = std::numeric_limits<int>::min();
    c.minimum_safe_days = 0;
    ASSERT_TRUE(c.validation_errors().isEmpty());
    ThreatManager threat;
    threat.set_config(c);
    threat.initialize(SEED, 1);
    // 40 plus the daily 24 gives the 64 used below; the quiet config adds no noise.
    threat.add_pressure(40, nullptr, 1);
    // (64 + 2^31) / (100 + 2^31): all but certain.
    EXPECT_FALSE(threat.advance_day(2, {}).empty());
}

// The last event day plus two safe days goes past the largest 64-bit value. The count has to stop
// at that maximum: a wrapped sum would turn negative and make the safe days look finished.
TEST(ThreatExtremeValues, SafeDaysSaturateForAFarLastEventDay) {
    ThreatManager threat;
    threat.set_config(ThreatConfig{});
    ASSERT_TRUE(threat.restore_state(
        Record::parse(R"({"pressure": 0, "last_event_absolute_day": 9223372036854775807})"),
        false));
    threat.add_pressure(5, nullptr, 1);
    EXPECT_EQ(rec::get_int(threat.last_warning, "safe_days_remaining"),
              std::numeric_limits<qint64>::max());
}

}  // namespace
