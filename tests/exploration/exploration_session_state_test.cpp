/*
 * Checks how one exploration session is saved, validated and restored. Helpers build a location, a
 * context and a fresh session; the tests export its state, often pass it through JSON text, and
 * load it into another session. Loading is all or nothing: a state that fails validation is
 * refused and must leave the session as it was. A restored session must also continue with the
 * same random draws, so original and copy are played on side by side. States that lack the phase
 * and its related keys are accepted and filled in.
 */
#include "exploration/exploration_session_state.h"
#include "exploration/exploration_session.h"

#include "common/game_data.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A find chance below 1 and a quantity range make the found loot depend on the draws, so a wrongly
// restored generator can show up in it.
ExplorationLootEntry row(const char* item, qint64 low, qint64 high, double weight, double chance) {
    ExplorationLootEntry entry;
    entry.item_id = QString::fromLatin1(item);
    entry.min_quantity = low;
    entry.max_quantity = high;
    entry.unit_weight = weight;
    entry.find_chance = chance;
    return entry;
}

LocationDefinition place(const char* id) {
    LocationDefinition location;
    location.location_id = QString::fromLatin1(id);
    location.display_name = QStringLiteral("测试地点");
    location.danger = 2;
    for (const auto& r : {row("bandage", 1, 4, 0.1, 0.9), row("antibiotics", 1, 3, 0.1, 0.8),
                          row("clean_water", 1, 3, 1.0, 0.9), row("cloth", 2, 5, 0.2, 0.7)})
        location.loot_entries.append(r);
    location.refresh_min_days = 2;
    location.refresh_max_days = 5;
    return location;
}

// Both pools hold two enemies and both chances lie strictly between 0 and 1, so fights and their
// enemies depend on the state of the encounter generator.
Record context() {
    Record c = Record::object();
    c["encounter_chance"] = 0.45;
    c["monster_chance"] = 0.3;
    c["visibility_multiplier"] = 0.8;
    // The intel text has characters outside ASCII, so it also tests that they survive the trip
    // through text.
    c["danger_intel"] = "危险约 1–3/5 · 遭遇风险约 35–55%";
    c["ordinary_enemy_pool"] = Record::array({"wasteland_dog", "spore_crawler"});
    c["monster_enemy_pool"] = Record::array({"echo_stalker", "hollow_mother"});
    return c;
}

ExplorationSession fresh(const LocationDefinition& location, qint64 seed = 99) {
    ExplorationSession session;
    session.initialize(location, 15.0, seed, context(), "", {"lin", "chen"});
    return session;
}

// Through JSON text, as the save file carries it.
Record through_text(const Record& state) {
    Record parsed;
    QString error;
    EXPECT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error)) << error.toStdString();
    return parsed;
}

// Drives both sessions the same way and compares what they draw next.
void expect_same_future(ExplorationSession& a, ExplorationSession& b) {
    // A waiting fight would block the next step, so it is marked resolved before each one. In a
    // later phase the steps that no longer apply are refused on both sides alike, which lets one
    // helper serve every phase.
    for (ExplorationSession* s : {&a, &b}) {
        s->encounter_resolved = true;
        if (s->phase_id == "approach")
            s->choose_stage_option(
                s->stage_snapshot()["options"][1]["id"].get<std::string>().c_str());
        s->encounter_resolved = true;
        s->search();
        s->encounter_resolved = true;
        s->choose_stage_option("go_deeper");
    }
    EXPECT_EQ(a.export_state(), b.export_state());
    // The range 2 to 5 has four outcomes, so equal days could be luck; equal generator states
    // after the draw are the stronger proof.
    EXPECT_EQ(a.draw_refresh_days(), b.draw_refresh_days());
    EXPECT_EQ(a.loot_rng_state(), b.loot_rng_state());
}

TEST(ExplorationSessionState, ExportWritesAllKeysInOrder) {
    const Record state = fresh(place("pharmacy")).export_state();
    QStringList keys;
    for (auto it = state.begin(); it != state.end(); ++it) keys << to_qstring(it.key());
    EXPECT_EQ(keys, ExplorationSessionState::KEYS);
    // The states are 64-bit values kept as text, because a JSON reader that holds numbers as
    // doubles is exact only up to 2^53. The validator refuses plain numbers here.
    EXPECT_TRUE(state["rng_state"].is_string());
    EXPECT_TRUE(state["encounter_rng_state"].is_string());
}

TEST(ExplorationSessionState, RoundTripInEveryPhaseContinuesTheSameDraws) {
    // Each step function brings a fresh session to the phase named beside it. Two of them, for
    // search and loot, leave the last encounter roll as it fell, so the saved state may hold a
    // waiting fight.
    const std::pair<const char*, std::function<void(ExplorationSession&)>> steps[] = {
        {"approach", [](ExplorationSession&) {}},
        {"search", [](ExplorationSession& s) { s.choose_stage_option("pharmacy_shutter"); }},
        {"depth_choice",
         [](ExplorationSession& s) {
             s.choose_stage_option("pharmacy_back_window");
             s.encounter_resolved = true;
             s.search();
             s.toggle_loot(0, true);
         }},
        {"loot",
         [](ExplorationSession& s) {
             s.choose_stage_option("pharmacy_back_window");
             s.encounter_resolved = true;
             s.search();
             s.choose_stage_option("go_deeper");
             s.set_selected_quantity(0, 1);
         }},
    };
    const LocationDefinition pharmacy = place("pharmacy");
    for (const auto& [phase, step] : steps) {
        ExplorationSession original = fresh(pharmacy);
        step(original);
        ASSERT_EQ(original.phase_id.toStdString(), phase);
        const Record saved = original.export_state();
        // This session is never initialized, so what it knows comes from the saved state and the
        // given location alone.
        ExplorationSession restored;
        ASSERT_TRUE(restored.restore_state(through_text(saved), &pharmacy))
            << restored.state_validation_errors(through_text(saved)).join('\n').toStdString();
        EXPECT_EQ(restored.export_state(), saved) << phase;
        expect_same_future(original, restored);
    }

    // Single-step search at a location without a profile, with its arrival roll.
    const LocationDefinition bunker = place("bunker");
    for (qint64 seed : {qint64(1), qint64(2), qint64(-7)}) {
        ExplorationSession original = fresh(bunker, seed);
        // The arrival roll happens during initialize, so the saved state already holds its
        // outcome. Restoring must not roll again, or the encounter generator would have moved on.
        const Record saved = original.export_state();
        ExplorationSession restored;
        ASSERT_TRUE(restored.restore_state(through_text(saved), &bunker));
        EXPECT_EQ(restored.export_state(), saved);
        // A fight met on arrival would make the searches fail.
        original.encounter_resolved = restored.encounter_resolved = true;
        EXPECT_TRUE(original.search());
        EXPECT_TRUE(restored.search());
        EXPECT_EQ(restored.export_state(), original.export_state());
    }
}

// The unedited state passes validation, so the messages below come from the edits. They are
// compared as a whole list: number and order matter. Values that initialize would clamp, such as
// an encounter_chance above 0.95, are refused here, and so is a missing visibility_multiplier.
TEST(ExplorationSessionState, ValidationMessages) {
    const LocationDefinition pharmacy = place("pharmacy");
    ExplorationSession base_session = fresh(pharmacy);
    base_session.choose_stage_option("pharmacy_back_window");
    base_session.search();
    const Record base = base_session.export_state();
    ASSERT_TRUE(base_session.state_validation_errors(base).isEmpty());

    const struct {
        const char* name;
        std::function<void(Record&)> edit;
        QStringList messages;
    } cases[] = {
        {"no location",
         [](Record& s) { s.erase("location_id"); },
         {"exploration.active_session.location_id is required",
          "exploration.active_session staged phase requires a location profile"}},
        {"ids not a list",
         [](Record& s) {
             // The single id is emptied as well, since it could stand in for a missing party; with
             // both gone the second message appears.
             s["resident_ids"] = "lin";
             s["resident_id"] = "";
         },
         {"exploration.active_session.resident_ids must be an Array",
          "exploration.active_session requires at least one resident"}},
        {"five",
         [](Record& s) {
             s["resident_ids"] = Record::array({"lin", "chen", "yun", "suri", "mia"});
         },
         {"exploration.active_session supports at most four residents"}},
        {"unknown and repeat",
         [](Record& s) {
             // Three entries hold two faults. Initializing a session drops repeats without
             // complaint, but a saved party that contains one is refused.
             s["resident_ids"] = Record::array({"lin", "ghost", "lin"});
         },
         {"exploration.active_session uses an unknown resident: ghost",
          "exploration.active_session resident_ids must be unique"}},
        {"capacity",
         [](Record& s) { s["capacity"] = -1; },
         {"exploration.active_session.capacity must be >= 0"}},
        {"loot not a list",
         [](Record& s) { s["hidden_loot"] = Record::object(); },
         {"exploration.active_session.hidden_loot must be an Array"}},
        {"loot entries",
         [](Record& s) {
             // The 3 is no Dictionary and gives the first message. The gold entry gives the next
             // four: unknown item, quantity 0, a selection of 1 from a stack of 0, and weight -1.
             // The cloth entry is sound except for its missing selected_quantity, which gives the
             // last.
             s["generated_loot"] = Record::parse(
                 R"([3, {"item_id": "gold", "quantity": 0, "unit_weight": -1, "selected_quantity": 1},
                     {"item_id": "cloth", "quantity": 2, "unit_weight": 0.2}])");
         },
         {"exploration.active_session generated_loot entries must be Dictionaries",
          "exploration.active_session loot uses an unknown item: gold",
          "exploration.active_session loot quantity must be positive",
          "exploration.active_session selected loot quantity is invalid",
          "exploration.active_session loot weight must be >= 0",
          "exploration.active_session selected loot quantity is invalid"}},
        {"hidden needs no selection",
         [](Record& s) {
             // The same cloth entry is accepted here, since hidden loot needs no
             // selected_quantity.
             s["hidden_loot"] =
                 Record::parse(R"([{"item_id": "cloth", "quantity": 2, "unit_weight": 0.2}])");
         },
         {}},
        {"legacy at a profiled place",
         [](Record& s) { s["phase_id"] = "legacy"; },
         {"exploration.active_session profiled location cannot use legacy phase"}},
        {"unknown phase",
         [](Record& s) { s["phase_id"] = "camp"; },
         {"exploration.active_session.phase_id is unknown"}},
        {"staged without profile",
         [](Record& s) { s["location_id"] = "bunker"; },
         {"exploration.active_session staged phase requires a location profile"}},
        {"approach with a route",
         [](Record& s) { s["phase_id"] = "approach"; },
         {"exploration.active_session approach phase cannot already have a route"}},
        {"search without a route",
         [](Record& s) {
             // Past the approach a route must be on record and must belong to the session's own
             // location, so an empty id and one from the supermarket get the same message.
             s["phase_id"] = "search";
             s["chosen_approach_id"] = "";
         },
         {"exploration.active_session.chosen_approach_id is unknown"}},
        {"another place's route",
         [](Record& s) { s["chosen_approach_id"] = "supermarket_loading_bay"; },
         {"exploration.active_session.chosen_approach_id is unknown"}},
        {"negative sums",
         [](Record& s) {
             s["extra_elapsed_minutes"] = -1;
             s["extra_threat_pressure"] = -2;
         },
         {"exploration.active_session.extra_elapsed_minutes must be >= 0",
          "exploration.active_session.extra_threat_pressure must be >= 0"}},
        {"chance",
         [](Record& s) { s["encounter_chance"] = 0.96; },
         {"exploration.active_session.encounter_chance must be between 0 and 0.95"}},
        {"visibility",
         [](Record& s) { s.erase("visibility_multiplier"); },
         {"exploration.active_session.visibility_multiplier must be >= 0"}},
        {"monster chance",
         [](Record& s) { s["monster_chance"] = 1.5; },
         {"exploration.active_session.monster_chance must be between 0 and 1"}},
        {"enemy",
         [](Record& s) { s["encounter_enemy_id"] = "dragon"; },
         {"exploration.active_session uses an unknown encounter enemy"}},
        {"stage",
         [](Record& s) { s["encounter_stage_id"] = "loot"; },
         {"exploration.active_session.encounter_stage_id is unknown"}},
        {"pools",
         [](Record& s) {
             // Faults are reported per entry without merging repeats: dragon and ghoul give the
             // same message twice, while wasteland_dog between them passes.
             s["monster_enemy_pool"] = "echo_stalker";
             s["ordinary_enemy_pool"] = Record::array({"dragon", "wasteland_dog", "ghoul"});
         },
         {"exploration.active_session.monster_enemy_pool must be an Array",
          "exploration.active_session.ordinary_enemy_pool uses an unknown enemy",
          "exploration.active_session.ordinary_enemy_pool uses an unknown enemy"}},
        {"finished",
         [](Record& s) { s["is_finished"] = true; },
         {"exploration.active_session must not already be finished"}},
        {"generator states",
         [](Record& s) {
             // A plain number is refused even when it is whole, and 9223372036854775808 is one
             // more than the largest signed 64-bit value. The lowest value, -9223372036854775808,
             // is accepted in the last case.
             s["rng_state"] = 12345;
             s["encounter_rng_state"] = "9223372036854775808";
         },
         {"exploration.active_session.rng_state must be an integer string",
          "exploration.active_session.encounter_rng_state must be an integer string"}},
        {"generator text",
         [](Record& s) {
             // Trailing letters are not ignored, and a sign without digits is no number.
             s["rng_state"] = "12a";
             s["encounter_rng_state"] = "-";
         },
         {"exploration.active_session.rng_state must be an integer string",
          "exploration.active_session.encounter_rng_state must be an integer string"}},
        {"lowest state fits", [](Record& s) { s["rng_state"] = "-9223372036854775808"; }, {}},
    };
    for (const auto& c : cases) {
        Record state = base;
        c.edit(state);
        ExplorationSession scratch;
        EXPECT_EQ(scratch.state_validation_errors(state), c.messages) << c.name;
    }
}

TEST(ExplorationSessionState, RefusedRestoreChangesNothing) {
    const LocationDefinition pharmacy = place("pharmacy");
    ExplorationSession session = fresh(pharmacy);
    const Record before = session.export_state();
    Record bad = before;
    bad["is_finished"] = true;
    EXPECT_FALSE(session.restore_state(bad, &pharmacy));
    // The state itself is sound here; without a location to attach it to, the restore is refused
    // as well.
    EXPECT_FALSE(session.restore_state(before, nullptr));
    EXPECT_EQ(session.export_state(), before);
}

TEST(ExplorationSessionState, OldStatesWithoutPhaseMigrate) {
    const LocationDefinition pharmacy = place("pharmacy");
    const LocationDefinition bunker = place("bunker");
    // A searched trip at a profiled place goes straight to loot, and an unsearched one starts at
    // the approach. The bunker has no stages and stays at legacy in both cases.
    const struct {
        const LocationDefinition* location;
        bool searched;
        const char* phase;
    } cases[] = {{&pharmacy, true, "loot"},
                 {&pharmacy, false, "approach"},
                 {&bunker, false, "legacy"},
                 {&bunker, true, "legacy"}};
    for (const auto& c : cases) {
        Record state = fresh(*c.location).export_state();
        // A missing phase_id is what marks the older form, and the other keys go with it so that
        // the restore has to supply their values. resident_id stays, which is where lin comes
        // from.
        for (const char* key :
             {"phase_id", "chosen_approach_id", "went_deeper", "encounter_enemy_id",
              "encounter_stage_id", "monster_chance", "resident_ids"})
            state.erase(key);
        state["is_searched"] = c.searched;
        state["encounter_triggered"] = true;
        state["encounter_resolved"] = false;
        state["extra_elapsed_minutes"] = 40;  // ignored without a phase
        ExplorationSession session;
        ASSERT_TRUE(session.restore_state(state, c.location)) << c.phase;
        EXPECT_EQ(session.phase_id.toStdString(), c.phase);
        EXPECT_TRUE(session.chosen_approach_id.isEmpty());
        EXPECT_EQ(session.extra_elapsed_minutes, 0);
        // Only the first member survives in old states; the pending fight is against a dog.
        EXPECT_EQ(session.resident_ids, QStringList{"lin"});
        EXPECT_EQ(session.encounter_enemy_id, QStringLiteral("wasteland_dog"));
        EXPECT_EQ(session.encounter_stage_id, QStringLiteral("legacy"));
        EXPECT_FALSE(session.encounter_resolved);
        EXPECT_DOUBLE_EQ(session.monster_chance, 0.0);
    }
}

TEST(ExplorationSessionState, OverweightSelectionRestoresAsSavedAndBlocksReturn) {
    const LocationDefinition pharmacy = place("pharmacy");
    ExplorationSession session = fresh(pharmacy);
    session.choose_stage_option("pharmacy_back_window");
    session.encounter_resolved = true;
    session.search();
    session.choose_stage_option("leave_now");
    session.encounter_resolved = true;
    Record state = session.export_state();
    // The selection weighs 3 against a capacity of 0. The restore neither trims nor refuses it;
    // only the return is blocked, until the selection is set back to 0.
    state["capacity"] = 0.0;
    state["generated_loot"] = Record::parse(
        R"([{"item_id": "clean_water", "quantity": 3.0, "unit_weight": 1, "selected_quantity": 3}])");
    ExplorationSession restored;
    ASSERT_TRUE(restored.restore_state(state, &pharmacy));
    EXPECT_EQ(restored.generated_loot[0].selected_quantity, 3);
    EXPECT_FALSE(restored.can_return());
    ASSERT_TRUE(restored.set_selected_quantity(0, 0));
    EXPECT_TRUE(restored.can_return());
}

}  // namespace

namespace {

// Every key of a saved state, in turn, with every wrong kind of value: nothing may crash, a
// refused restore leaves the session as it was, and an accepted one can still be played and
// saved again.
TEST(ExplorationSessionState, HostileValuesNeverCrashOrHalfRestore) {
    const LocationDefinition pharmacy = place("pharmacy");
    ExplorationSession source = fresh(pharmacy);
    source.choose_stage_option("pharmacy_back_window");
    source.encounter_resolved = true;
    source.search();
    const Record base = source.export_state();
    // 1e300 and -1e300 lie far outside qint64, so whole-number fields must check the range before
    // converting: casting such a double to an integer is undefined behaviour.
    const Record hostile[] = {
        Record(),        Record(true),     Record(-1),
        Record(1e300),   Record(-1e300),   Record("x"),
        Record::array(), Record::object(), Record::parse(R"([1, "a", null, {"item_id": 5}])")};
    for (auto it = base.begin(); it != base.end(); ++it) {
        for (const Record& value : hostile) {
            Record state = base;
            // Some values are valid for some keys, such as an empty array for hidden_loot, so the
            // test does not say which must fail; it asks that restore and validation agree.
            state[it.key()] = value;
            // Seeded differently from the source and still at the approach, so anything carried
            // over by a refused restore would show in the comparison.
            ExplorationSession session = fresh(pharmacy, 5);
            const Record before = session.export_state();
            const bool restored = session.restore_state(state, &pharmacy);
            const std::string where = it.key() + " = " + value.dump();
            EXPECT_EQ(restored, session.state_validation_errors(state).isEmpty()) << where;
            if (!restored) {
                EXPECT_EQ(session.export_state(), before) << where;
                continue;
            }
            const Record saved = session.export_state();
            ExplorationSession again;
            // An accepted state must export to something that loads again, so odd input cannot
            // settle into a save that is refused later.
            ASSERT_TRUE(again.restore_state(through_text(saved), &pharmacy)) << where;
            EXPECT_EQ(again.export_state(), saved) << where;
            // Some of these steps may be refused, depending on the phase; getting through them
            // without a crash is the check.
            session.encounter_resolved = true;
            session.choose_stage_option("go_deeper");
            session.encounter_resolved = true;
            for (qsizetype i = 0; i < session.generated_loot.size(); ++i)
                session.toggle_loot(i, true);
            session.confirm_return();
            session.draw_refresh_days();
        }
    }
}

}  // namespace
