/*
 * Checks the manager that runs expeditions: starting a trip, ending it by a confirmed return or an
 * interrupt, cooling the location down day by day, and saving and restoring that state. Tests
 * start trips through a small helper, drive the current session where needed, and then read the
 * count, the cooldowns and the recorded signals. A trip has a fixed order: route, search, decision
 * to leave, and only then the confirmed return. The expedition count feeds each trip's seed, so it
 * is checked after refusals, interrupts and restores.
 */
#include "exploration/exploration_manager.h"

#include "common/game_data.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

constexpr qint64 kBaseSeed = 20260718;

// One loot row yields at most 3 cloth at 0.2 each, 0.6 in all, so a trip with the capacity of 20
// used here is not blocked by weight. The refresh range can be narrowed to a single value, such as
// 1 to 1, to make the cooldown exact.
LocationDefinition place(const char* id, qint64 refresh_min = 2, qint64 refresh_max = 4) {
    LocationDefinition location;
    location.location_id = QString::fromLatin1(id);
    location.display_name = QStringLiteral("测试地点");
    location.danger = 1;
    location.resource_abundance = 60.0;
    ExplorationLootEntry entry;
    entry.item_id = QStringLiteral("cloth");
    entry.min_quantity = 1;
    entry.max_quantity = 3;
    entry.unit_weight = 0.2;
    location.loot_entries.append(entry);
    location.refresh_min_days = refresh_min;
    location.refresh_max_days = refresh_max;
    return location;
}

// Collects the manager's signals from the moment it is built. The connected lambdas hold this and
// have no receiver object to end them early, so a recorder must stay at one address and the
// manager must not emit after it is gone.
struct Recorder {
    QList<std::pair<QString, bool>> ended;
    QStringList refreshed;
    int started = 0;

    explicit Recorder(ExplorationManager& manager) {
        QObject::connect(&manager, &ExplorationManager::session_started,
                         [this](ExplorationSession*) { ++started; });
        QObject::connect(&manager, &ExplorationManager::session_ended,
                         [this](const QString& id, bool confirmed) {
                             ended.append({id, confirmed});
                         });
        QObject::connect(&manager, &ExplorationManager::location_refreshed,
                         [this](const QString& id) { refreshed << id; });
    }
};

ExplorationSession* start(ExplorationManager& manager, const LocationDefinition& location,
                          const QStringList& party = {"lin"}) {
    return manager.start_exploration(&location, 20.0, kBaseSeed, Record::object(), "", party);
}

// Takes the quiet route, searches, leaves, and brings everything home.
QList<Record> finish_trip(ExplorationManager& manager) {
    // Needs a started trip at the pharmacy, because the route below belongs to that place. No
    // step's result is checked: a refused step or a waiting fight shows only as an empty list at
    // the end.
    ExplorationSession* session = manager.current_session();
    session->choose_stage_option("pharmacy_back_window");
    session->search();
    session->choose_stage_option("leave_now");
    for (qsizetype i = 0; i < session->generated_loot.size(); ++i) session->toggle_loot(i, true);
    return manager.confirm_return();
}

Record through_text(const Record& state) {
    Record parsed;
    QString error;
    // EXPECT is used because a fatal ASSERT needs a function that returns void; after a failed
    // parse the caller goes on with whatever parsed holds.
    EXPECT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error));
    return parsed;
}

TEST(ExplorationManager, NamedAfterItsClass) {
    ExplorationManager manager;
    EXPECT_EQ(manager.objectName(), QStringLiteral("ExplorationManager"));
    EXPECT_EQ(manager.current_session(), nullptr);
    EXPECT_EQ(manager.expedition_count(), 0);
}

// The seed uses the count as it stood before the start: the first trip mixes in 0, the second 1
// times the multiplier, the third 2 times, while the count read afterwards is already one higher.
TEST(ExplorationManager, EachStartTakesTheNextSeed) {
    ExplorationManager manager;
    Recorder recorder(manager);
    const LocationDefinition pharmacy = place("pharmacy");
    for (qint64 k = 0; k < 3; ++k) {
        ExplorationSession* session = start(manager, pharmacy);
        ASSERT_NE(session, nullptr);
        const std::uint64_t expected =
            std::uint64_t(kBaseSeed) ^ (std::uint64_t(k) * 2654435769ULL);
        // Both states must equal those of freshly seeded generators, which also shows that
        // starting a trip at this staged location has drawn nothing yet.
        EXPECT_EQ(session->loot_rng_state(), SeededRandom(expected).state());
        EXPECT_EQ(session->encounter_rng_state(), SeededRandom(expected ^ 1592639710ULL).state());
        EXPECT_EQ(manager.expedition_count(), k + 1);
        // Ending the trip is also what lets the next round start, since a second unfinished trip
        // is refused.
        manager.interrupt_exploration();  // an interrupted trip keeps its count
    }
    EXPECT_EQ(recorder.started, 3);
    EXPECT_EQ(ExplorationManager::expedition_seed(kBaseSeed, 0), kBaseSeed);
    // Large counts wrap in 64 bits rather than overflow.
    EXPECT_EQ(ExplorationManager::expedition_seed(kBaseSeed, qint64(1) << 40),
              qint64((std::uint64_t(1) << 40) * 2654435769ULL ^ std::uint64_t(kBaseSeed)));
}

// Five starts are refused, each for a different reason, before the cooldown ends, and one is
// accepted, so both the count and the started signals must read 1.
TEST(ExplorationManager, RefusedStartsUseNoCount) {
    const LocationDefinition pharmacy = place("pharmacy", 1, 1);
    LocationDefinition broken = place("supermarket");
    broken.refresh_min_days = 3;
    broken.refresh_max_days = 2;

    ExplorationManager manager;
    Recorder recorder(manager);
    EXPECT_EQ(manager.start_exploration(nullptr, 10.0, kBaseSeed, Record::object(), "lin"),
              nullptr);
    EXPECT_EQ(start(manager, broken), nullptr);
    EXPECT_EQ(start(manager, pharmacy, {"lin", "chen", "yun", "suri", "mia"}), nullptr);
    ASSERT_NE(start(manager, pharmacy), nullptr);
    EXPECT_EQ(start(manager, place("hospital")), nullptr);  // one unfinished at a time
    finish_trip(manager);
    EXPECT_EQ(start(manager, pharmacy), nullptr);  // on cooldown
    EXPECT_EQ(manager.expedition_count(), 1);
    EXPECT_EQ(recorder.started, 1);
    // A cooldown of one day is gone after one crossed day.
    EXPECT_EQ(manager.get_refresh_days_remaining("pharmacy"), 1);
    manager.advance_day();
    EXPECT_TRUE(manager.is_location_available("pharmacy"));
    EXPECT_EQ(recorder.refreshed, QStringList{"pharmacy"});
    EXPECT_NE(start(manager, pharmacy), nullptr);
    EXPECT_EQ(manager.expedition_count(), 2);
}

// At the largest qint64 the count cannot grow, so a start keeps it there instead of overflowing.
// The trip still gets a seed computed from that top value.
TEST(ExplorationManager, RestoredCountAtTheTopOfTheRangeStillStarts) {
    const QList<LocationDefinition> locations = {place("pharmacy")};
    ExplorationManager manager;
    // 1e300 reads as the largest whole number, like the literal maximum.
    for (const char* count : {"9223372036854775807", "1e300"}) {
        const Record state =
            Record::parse(std::string(R"({"expedition_count": )") + count +
                          R"(, "refresh_days_by_location": {}, "active_session": null})");
        // On the second pass the trip from the first is still running. Restoring a null
        // active_session discards it, and without that the next start would be refused.
        ASSERT_TRUE(manager.restore_state(state, locations)) << count;
        ExplorationSession* session = start(manager, locations[0]);
        ASSERT_NE(session, nullptr);
        const qint64 top = std::numeric_limits<qint64>::max();
        EXPECT_EQ(manager.expedition_count(), top);
        EXPECT_EQ(session->loot_rng_state(),
                  SeededRandom(ExplorationManager::expedition_seed(kBaseSeed, top)).state());
    }
}

// The repeat is dropped and the first occurrence keeps its place, so four entries give a party of
// three.
TEST(ExplorationManager, PartyWithRepeatsIsAccepted) {
    ExplorationManager manager;
    ExplorationSession* session = start(manager, place("pharmacy"), {"lin", "chen", "lin", "yun"});
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->resident_ids, (QStringList{"lin", "chen", "yun"}));
}

TEST(ExplorationManager, ReturnSetsACooldownThatTheDaysWearDown) {
    ExplorationManager manager;
    Recorder recorder(manager);
    const LocationDefinition pharmacy = place("pharmacy", 2, 4);
    ASSERT_NE(start(manager, pharmacy), nullptr);
    // The empty list alone could also mean a trip that brought nothing home, so the missing signal
    // is what shows that the trip did not end.
    EXPECT_TRUE(manager.confirm_return().isEmpty());  // not searched yet
    EXPECT_TRUE(recorder.ended.isEmpty());
    const QList<Record> carried = finish_trip(manager);
    EXPECT_FALSE(carried.isEmpty());
    EXPECT_EQ(recorder.ended, (QList<std::pair<QString, bool>>{{"pharmacy", true}}));
    const qint64 days = manager.get_refresh_days_remaining("pharmacy");
    EXPECT_GE(days, 2);
    EXPECT_LE(days, 4);
    EXPECT_FALSE(manager.is_location_available("pharmacy"));
    EXPECT_DOUBLE_EQ(manager.get_resource_level(&pharmacy), 0.0);
    EXPECT_TRUE(manager.confirm_return().isEmpty());  // already home

    // Stops one day short: with a cooldown of 3 the loop runs twice and leaves 1. The refresh
    // signal may come only on the step to 0, so the list is still empty here.
    for (qint64 day = 1; day < days; ++day) manager.advance_day();
    EXPECT_EQ(manager.get_refresh_days_remaining("pharmacy"), 1);
    EXPECT_TRUE(recorder.refreshed.isEmpty());
    manager.advance_day();
    EXPECT_TRUE(manager.is_location_available("pharmacy"));
    EXPECT_EQ(recorder.refreshed, QStringList{"pharmacy"});
    EXPECT_DOUBLE_EQ(manager.get_resource_level(&pharmacy), 60.0);
    EXPECT_DOUBLE_EQ(manager.get_resource_level(nullptr), 0.0);
    // The finished trip stays readable and a new start replaces it.
    ExplorationSession* previous = manager.current_session();
    // This pointer must not be used after the next start, which replaces the session it refers to.
    ASSERT_NE(previous, nullptr);
    EXPECT_TRUE(previous->is_finished);
    ASSERT_NE(start(manager, pharmacy), nullptr);
    EXPECT_FALSE(manager.current_session()->is_finished);
}

TEST(ExplorationManager, InterruptEndsWithoutCooldown) {
    ExplorationManager manager;
    Recorder recorder(manager);
    manager.interrupt_exploration();
    EXPECT_TRUE(recorder.ended.isEmpty());
    ASSERT_NE(start(manager, place("pharmacy")), nullptr);
    const Record cooldowns_before = manager.export_state()["refresh_days_by_location"];
    manager.interrupt_exploration();
    // The second call finds the trip already finished and must not report it again.
    manager.interrupt_exploration();
    EXPECT_EQ(recorder.ended, (QList<std::pair<QString, bool>>{{"pharmacy", false}}));
    EXPECT_TRUE(manager.is_location_available("pharmacy"));
    const Record exported = manager.export_state();
    EXPECT_TRUE(exported["active_session"].is_null());
    EXPECT_EQ(exported["refresh_days_by_location"], cooldowns_before);
    EXPECT_EQ(rec::get_int(exported, "expedition_count"), 1);
}

TEST(ExplorationManager, SectionRoundTripKeepsTheRunningTrip) {
    const QList<LocationDefinition> locations = {place("pharmacy"), place("supermarket")};
    ExplorationManager original;
    // This earlier trip puts a cooldown and a higher count into the saved section, beside the trip
    // that is still running.
    ASSERT_NE(start(original, locations[1]), nullptr);
    original.current_session()->choose_stage_option("supermarket_loading_bay");
    original.current_session()->search();
    original.current_session()->choose_stage_option("leave_now");
    original.confirm_return();
    ASSERT_NE(start(original, locations[0], {"lin", "chen"}), nullptr);
    original.current_session()->choose_stage_option("pharmacy_shutter");
    original.current_session()->encounter_resolved = true;

    const Record saved = original.export_state();
    ASSERT_TRUE(saved["active_session"].is_object());
    ExplorationManager restored;
    // Attached before the restore so that any signal sent by it would be caught; loading a save
    // must not look like a start or an end.
    Recorder recorder(restored);
    ASSERT_TRUE(restored.restore_state(through_text(saved), locations))
        << restored.state_validation_errors(through_text(saved), locations)
               .join('\n')
               .toStdString();
    EXPECT_EQ(restored.export_state(), saved);
    EXPECT_EQ(recorder.started, 0);
    EXPECT_EQ(recorder.ended.size(), 0);
    // The next start continues the seed sequence.
    original.interrupt_exploration();
    restored.interrupt_exploration();
    original.advance_day();
    restored.advance_day();
    original.advance_day();
    restored.advance_day();
    // The interrupts left the pharmacy without a cooldown, and both managers took the same calls.
    // Each has counted two starts, so this one mixes in 2 times the multiplier on both sides.
    EXPECT_EQ(start(original, locations[0])->loot_rng_state(),
              start(restored, locations[0])->loot_rng_state());
}

// The base section is valid and carries a running trip, so each message comes from its case's
// edit. Absent keys pass as defaults, while the text "3" is refused for the count just like -1. A
// fault inside active_session is reported in the session's own words.
TEST(ExplorationManager, SectionValidation) {
    const QList<LocationDefinition> locations = {place("pharmacy")};
    ExplorationManager manager;
    ASSERT_NE(start(manager, locations[0]), nullptr);
    const Record base = manager.export_state();
    const struct {
        const char* name;
        std::function<void(Record&)> edit;
        QStringList messages;
    } cases[] = {
        {"new game",
         [](Record& s) {
             s = Record::parse(
                 R"({"expedition_count": 0, "refresh_days_by_location": {}, "active_session": null})");
         },
         {}},
        {"all missing", [](Record& s) { s = Record::object(); }, {}},
        {"count",
         [](Record& s) { s["expedition_count"] = -1; },
         {"exploration.expedition_count must be >= 0"}},
        {"count text",
         [](Record& s) { s["expedition_count"] = "3"; },
         {"exploration.expedition_count must be >= 0"}},
        {"refresh list",
         [](Record& s) { s["refresh_days_by_location"] = Record::array(); },
         {"exploration.refresh_days_by_location must be a Dictionary"}},
        {"refresh entries",
         [](Record& s) {
             s["refresh_days_by_location"] = Record::parse(R"({"hospital": 2, "pharmacy": -1})");
         },
         {"unknown exploration refresh location: hospital",
          "exploration refresh days must not be negative"}},
        {"zero cooldown",
         [](Record& s) { s["refresh_days_by_location"] = Record::parse(R"({"pharmacy": 0})"); },
         {}},
        {"active list",
         [](Record& s) { s["active_session"] = Record::array(); },
         {"exploration.active_session must be null or a Dictionary"}},
        {"active elsewhere",
         [](Record& s) { s["active_session"]["location_id"] = "supermarket"; },
         {"exploration.active_session uses an unknown location"}},
        {"active broken",
         [](Record& s) { s["active_session"]["is_finished"] = true; },
         {"exploration.active_session must not already be finished"}},
    };
    for (const auto& c : cases) {
        Record state = base;
        c.edit(state);
        EXPECT_EQ(manager.state_validation_errors(state, locations), c.messages) << c.name;
    }
}

// A cooldown of 0 is valid input but means the same as none, so it is not kept.
TEST(ExplorationManager, RestoreDropsZeroCooldownsAndRefusesBadSections) {
    const QList<LocationDefinition> locations = {place("pharmacy"), place("hospital")};
    ExplorationManager manager;
    ASSERT_NE(start(manager, locations[0]), nullptr);
    const Record before = manager.export_state();

    // Only the cooldown is wrong here, yet nothing may be taken over: the count of 4 is ignored
    // too and the running trip stays.
    Record bad = Record::parse(
        R"({"expedition_count": 4, "refresh_days_by_location": {"pharmacy": -2}, "active_session": null})");
    EXPECT_FALSE(manager.restore_state(bad, locations));
    EXPECT_EQ(manager.export_state(), before);

    const Record good = Record::parse(
        R"({"expedition_count": 4.0, "refresh_days_by_location": {"pharmacy": 0, "hospital": 3.0}, "active_session": null})");
    ASSERT_TRUE(manager.restore_state(good, locations));
    EXPECT_EQ(manager.current_session(), nullptr);
    EXPECT_EQ(manager.expedition_count(), 4);
    EXPECT_TRUE(manager.is_location_available("pharmacy"));
    EXPECT_EQ(manager.get_refresh_days_remaining("hospital"), 3);
    EXPECT_EQ(manager.export_state()["refresh_days_by_location"],
              Record::parse(R"({"hospital": 3})"));
}

}  // namespace
