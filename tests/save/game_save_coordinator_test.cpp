/*
 * Plays a TestGame, takes its state as one snapshot and checks that the snapshot validates,
 * restores and exports again without loss. The round-trip tests restore into a second, fresh
 * TestGame and compare what both export through comparable(); some go through a real save file on
 * the way, with the coordinator's own check passed in by check_of(). Other tests break a sound
 * snapshot, by hand or at random, and expect either the exact errors or no exception. The rule
 * they share is that a refused restore leaves the exported state as it was.
 */
#include "save/game_save_coordinator.h"

#include "save/game_state_contract.h"
#include "save/save_manager.h"
#include "save/snapshot_mangler.h"
#include "save/test_game.h"
#include "support/qt_print.h"

#include "common/game_data.h"

#include <QMetaMethod>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using C = GameStateContract;

namespace {

// Works on its own copy, so the caller's snapshot keeps its save time and version. The type check
// comes first because erasing by key throws on anything but an object. Turning the result into
// nlohmann::json sorts the keys, so two snapshots that differ only in key order compare equal.
nlohmann::json comparable(Record snapshot) {
    if (snapshot.is_object()) {
        snapshot.erase("saved_at_unix");
        snapshot.erase("save_version");
    }
    return nlohmann::json(snapshot);
}

// The extra check runs twice, on saving and again on loading. The folder is deleted when the
// function returns; only the loaded record survives. EXPECT is used because gtest's ASSERT macros
// cannot return from a function with a result, so after a failure the caller still gets a record
// and its own assertions run on it.
Record through_disk(const Record& snapshot, const SaveManager::ExtraValidator& extra) {
    QTemporaryDir dir;
    const QString path = dir.filePath("save_v1.json");
    SaveManager manager;
    EXPECT_TRUE(manager.save_snapshot(snapshot, path, extra));
    const Record loaded = manager.load_snapshot(path, extra);
    EXPECT_TRUE(rec::get_flag(loaded, "ok")) << rec::get_text(loaded, "error").toStdString();
    return rec::get_record(loaded, "snapshot");
}

// The lambda holds a reference, so the coordinator must outlive the validator made from it.
SaveManager::ExtraValidator check_of(const GameSaveCoordinator& coordinator) {
    return [&coordinator](const Record& s) { return coordinator.validation_errors(s); };
}

// Counts every signal of the objects it watches.
class SignalCounter : public QObject {
    Q_OBJECT
public:
    // Connects by meta-object, so signals added to a watched class later are counted without a
    // change here. An empty list of names means every signal.
    void watch(QObject* object, const QStringList& only = {}) {
        const QMetaObject* meta = object->metaObject();
        // The lookup needs the exact signature and finds hit() only because it is declared as a
        // slot. Qt lets a slot take fewer arguments than the signal, so this one slot fits signals
        // of any signature.
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("hit()"));
        // Starting after QObject's own methods leaves out destroyed and objectNameChanged, while
        // signals inherited from classes in between still count.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal) continue;
            const QString name = QString::fromLatin1(method.name());
            if (!only.isEmpty() && !only.contains(name)) continue;
            QObject::connect(object, method, this, slot);
            // The class name is that of the object's actual class, also for a signal it inherited.
            // The names serve the failure message.
            names_ << QString::fromLatin1(meta->className()) + "::" + name;
        }
    }
    int hits = 0;
    const QStringList& watched() const { return names_; }
public slots:
    void hit() { ++hits; }

private:
    QStringList names_;
};

// Returns a reference into the snapshot, so writing to it changes the snapshot itself. A misspelt
// id does not fail: operator[] adds a new entry under it.
Record& entry(Record& snapshot, const char* id) { return snapshot["residents"]["by_id"][id]; }

// Sets the fields that have to agree for a dying resident, including the rest task with its
// matching bedroom. A case can then spoil one of them and expect just the error for that rule.
void make_dying(Record& e, qint64 deadline) {
    e["health"] = 0.0;
    e["is_dying"] = true;
    e["dying_deadline_absolute_day"] = deadline;
    e["dying_cause_id"] = "starvation";
    e["task_id"] = "rest";
    e["room_id"] = "bedroom";
}

}  // namespace

TEST(GameSaveCoordinator, NewGameSnapshotHoldsTheLiveResidents) {
    TestGame game;
    game.vitals["lin"]->change_energy(-12.5);
    game.tasks->assign_task("chen", game_ids::TASK_COOK);
    const Record s = game.coordinator.create_snapshot();

    const Record lin = s["residents"]["by_id"]["lin"];
    EXPECT_DOUBLE_EQ(rec::get_real(lin, "energy"), 69.5);
    EXPECT_EQ(rec::get_text(lin, "task_id"), "rest");
    EXPECT_EQ(rec::get_text(lin, "room_id"), "bedroom");
    // The fallback of true makes a missing key fail the test instead of passing as "not away".
    EXPECT_FALSE(rec::get_flag(lin, "is_away", true));
    const Record chen = s["residents"]["by_id"]["chen"];
    EXPECT_EQ(rec::get_text(chen, "task_id"), "cook");
    EXPECT_EQ(rec::get_text(chen, "room_id"), "kitchen");
    // Skips the first two ids, so this holds only while the residents changed above are the first
    // two of RESIDENT_IDS.
    for (const QString& id : C::RESIDENT_IDS.mid(2))
        EXPECT_EQ(s["residents"]["by_id"][to_std(id)], C::default_resident_entry(id));
    EXPECT_EQ(rec::get_string_list(s["residents"]["by_id"]["yun"], "trait_ids"),
              QStringList({"scavenger", "old_injury"}));
    EXPECT_TRUE(s["shelter"]["building_progression"].is_object());

    EXPECT_TRUE(C::validation_errors(s).isEmpty());
    EXPECT_EQ(game.coordinator.validation_errors(s), QStringList());
}

// The loaded snapshot is normalised before the restore, yet the result is compared with the
// snapshot as first created. Neither the text form nor normalising may therefore alter anything
// the coordinator exports.
TEST(GameSaveCoordinator, NewGameRoundTripsThroughTheSaveFile) {
    TestGame game;
    game.calendar->advance_minutes(200);
    game.inventory->add_item("bandage", 3);
    game.tasks->assign_task("chen", game_ids::TASK_GUARD);
    const Record before = game.coordinator.create_snapshot();
    const Record loaded = through_disk(before, check_of(game.coordinator));

    TestGame fresh;
    ASSERT_TRUE(fresh.coordinator.restore_snapshot(C::normalized_snapshot(loaded)));
    EXPECT_EQ(comparable(fresh.coordinator.create_snapshot()), comparable(before));
}

TEST(GameSaveCoordinator, AwayPartyKeepsItsPostAndFinishedTripsAreNotSaved) {
    TestGame game;
    const LocationDefinition* pharmacy = nullptr;
    // Must loop by reference: the address of the match is kept and used after the loop, and that
    // of a copy would dangle.
    for (const auto& l : game.locations)
        if (l.location_id == "pharmacy") pharmacy = &l;
    ASSERT_NE(pharmacy, nullptr);
    ASSERT_NE(game.exploration->start_exploration(pharmacy, 20.0, 20260718, Record::object(), "lin",
                                                  {"lin"}),
              nullptr);
    game.tasks->set_resident_external("lin", true);

    Record s = game.coordinator.create_snapshot();
    EXPECT_TRUE(rec::get_flag(s["residents"]["by_id"]["lin"], "is_away"));
    // Being away is a flag of its own; the task saved with it stays the one held before leaving.
    EXPECT_EQ(rec::get_text(s["residents"]["by_id"]["lin"], "task_id"), "rest");
    EXPECT_FALSE(rec::get_flag(s["residents"]["by_id"]["chen"], "is_away", true));
    EXPECT_EQ(game.coordinator.validation_errors(s), QStringList());

    TestGame fresh;
    ASSERT_TRUE(fresh.coordinator.restore_snapshot(through_disk(s, check_of(game.coordinator))));
    ASSERT_NE(fresh.exploration->current_session(), nullptr);
    EXPECT_EQ(comparable(fresh.coordinator.create_snapshot()), comparable(s));

    game.exploration->interrupt_exploration();
    s = game.coordinator.create_snapshot();
    // Once the trip is interrupted the flag must be written as false; a missing key fails here
    // too.
    EXPECT_FALSE(rec::get_flag(s["residents"]["by_id"]["lin"], "is_away", true));
}

// Each case alters a sound snapshot and names the full list of errors, in order. Where one change
// would break a second rule as well, the case adjusts the other fields too, so that only the rule
// under test speaks up.
TEST(GameSaveCoordinator, CrossSectionChecks) {
    struct Case {
        const char* name;
        std::function<void(Record&)> change;
        QStringList expected;  // empty: the snapshot passes
    };
    const Case cases[] = {
        {"dead without a memorial record",
         [](Record& s) {
             // Starts from a dying resident to get the health, task and room right, then turns the
             // entry into a dead one. The deadline and cause are set to null rather than erased,
             // so their keys stay in place.
             make_dying(entry(s, "lin"), 1);
             entry(s, "lin")["is_dying"] = false;
             entry(s, "lin")["is_dead"] = true;
             entry(s, "lin")["dying_deadline_absolute_day"] = nullptr;
             entry(s, "lin")["dying_cause_id"] = nullptr;
         },
         {"dead resident and memorial record must agree: lin"}},
        {"memorial record for the living",
         [](Record& s) {
             s["mortality"]["death_records"] =
                 Record::array({Record{{"resident_id", "chen"}, {"death_absolute_day", 1}}});
         },
         {"dead resident and memorial record must agree: chen"}},
        {"dying deadline yesterday",
         [](Record& s) {
             s["calendar"]["day"] = 5;
             // Deadline 4 against day 5 is refused, while the next case shows that deadline 5 on
             // day 5 still passes: the last day itself is allowed.
             make_dying(entry(s, "lin"), 4);
         },
         {"dying deadline cannot be earlier than the saved calendar: lin"}},
        {"dying deadline today",
         [](Record& s) {
             s["calendar"]["day"] = 5;
             make_dying(entry(s, "lin"), 5);
         },
         {}},
        {"dying and working",
         [](Record& s) {
             make_dying(entry(s, "lin"), 3);
             // Task and room change together; cook with the bedroom would add the error about a
             // room that does not match its task.
             entry(s, "lin")["task_id"] = "cook";
             entry(s, "lin")["room_id"] = "kitchen";
         },
         {"dying or dead resident must use the rest task: lin"}},
        {"dying and away",
         [](Record& s) {
             make_dying(entry(s, "lin"), 3);
             entry(s, "lin")["is_away"] = true;
         },
         {"dying or dead resident cannot be away: lin"}},
        {"rest post in the hall",
         [](Record& s) { entry(s, "lin")["room_id"] = "hall"; },
         {"resident room does not match task: lin"}},
        {"room mismatch for someone not present",
         [](Record& s) { entry(s, "mia")["room_id"] = "kitchen"; },
         {"resident room does not match task: mia"}},
        {"unknown ability",
         [](Record& s) { entry(s, "chen")["active_ability_id"] = "x_ray"; },
         {"resident.active_ability_id is unknown",
          "resident uses an unknown active ability: chen"}},
        {"two holders",
         [](Record& s) {
             // The research is marked as done, otherwise the error about missing research would
             // join the one about two holders.
             s["research"]["chosen_path_id"] = "danger_sense_research";
             s["research"]["completed_absolute_day"] = 1;
             entry(s, "lin")["active_ability_id"] = "danger_sense";
             entry(s, "chen")["active_ability_id"] = "danger_sense";
         },
         {"danger sense can be equipped by only one resident"}},
        {"holder without the research",
         [](Record& s) { entry(s, "chen")["active_ability_id"] = "danger_sense"; },
         {"equipped ability requires danger sense research"}},
        {"unrecruited holder",
         [](Record& s) {
             s["research"]["chosen_path_id"] = "danger_sense_research";
             s["research"]["completed_absolute_day"] = 1;
             entry(s, "yun")["active_ability_id"] = "danger_sense";
         },
         {"unrecruited resident cannot equip an ability"}},
        {"party not marked away",
         [](Record& s) {
             // The error text names no resident, so a party of two gives the same line twice.
             s["exploration"]["active_session"]["resident_ids"] = Record::array({"lin", "chen"});
             entry(s, "lin")["is_away"] = false;
             entry(s, "chen")["is_away"] = false;
         },
         {"active exploration resident must be marked away",
          "active exploration resident must be marked away"}},
        {"settled tomorrow",
         [](Record& s) { s["daily_survival"]["last_settled_absolute_day"] = 2; },
         {"settled absolute day cannot be later than the saved calendar"}},
        {"settled today",
         [](Record& s) { s["daily_survival"]["last_settled_absolute_day"] = 1; },
         {}},
        {"gate ahead of the hall",
         [](Record& s) {
             s["shelter"]["gate"]["level"] = 2;
             s["shelter"]["gate"]["current_durability"] = 80;
         },
         {"shelter hall level and gate level must agree"}},
        {"recruitment from the future",
         [](Record& s) {
             // The calendar stays at the new game's day, so each of the three dates set to 9 lies
             // in the future and brings its own error.
             s["recruitment"]["current_absolute_day"] = 9;
             s["recruitment"]["recruited_absolute_day"] = 9;
             s["research"]["chosen_path_id"] = "monster_warning_array";
             s["research"]["completed_absolute_day"] = 9;
         },
         {"recruitment current day cannot be later than the saved calendar",
          "recruitment joined day cannot be later than the saved calendar",
          "research completion day cannot be later than the saved calendar"}},
        {"entry that is no object",
         [](Record& s) { entry(s, "suri") = "gone"; },
         {"missing resident state: suri"}},
        {"residents without by_id",
         [](Record& s) { s["residents"]["by_id"] = Record::array(); },
         {"residents.by_id must be a Dictionary"}},
    };

    TestGame game;
    // A running expedition for the party cases: lin and chen are out.
    const LocationDefinition& location = game.locations.first();
    game.exploration->start_exploration(&location, 20.0, 1, Record::object(), "lin",
                                        {"lin", "chen"});
    // Has to be taken while the trip is running; the snapshot after the interruption serves the
    // cases without a party.
    const Record base_with_trip = game.coordinator.create_snapshot();
    game.exploration->interrupt_exploration();
    const Record base = game.coordinator.create_snapshot();
    // Both starting points must be free of errors, or a case could not tell its own error from one
    // that was there before.
    ASSERT_EQ(game.coordinator.validation_errors(base), QStringList());
    ASSERT_EQ(game.coordinator.validation_errors(base_with_trip), QStringList());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting snapshot is chosen by the word "party" in the case's name, so renaming a
        // case can change what it tests.
        Record s = std::string(c.name).find("party") != std::string::npos ? base_with_trip : base;
        c.change(s);
        EXPECT_EQ(game.coordinator.validation_errors(s), c.expected);
        // Restoring must accept exactly what validates. The two cases that pass really do change
        // the game, which does not disturb later cases because each starts from a copy of a stored
        // snapshot.
        EXPECT_EQ(game.coordinator.restore_snapshot(s), c.expected.isEmpty());
    }
}

TEST(GameSaveCoordinator, RestoreSendsNoNotifications) {
    TestGame source;
    // 1440 * 2 + 30 is 2910 minutes: two full days and half an hour, so both the day and the time
    // of day differ from a new game.
    source.calendar->advance_minutes(1440 * 2 + 30);
    source.inventory->add_item("wood_plank", 4);
    source.vitals["chen"]->change_health(-20.0, "combat", 3);
    source.tasks->assign_task("chen", game_ids::TASK_GUARD);
    source.gate->apply_damage(15);
    source.climate->set_fireplace_requested(true, source.inventory);
    source.threat->add_pressure(30, nullptr, 3);
    const Record snapshot = source.coordinator.create_snapshot();

    TestGame game;
    // Connected only after the game is built, so signals sent during its construction are not
    // counted and the count can be compared with zero.
    SignalCounter counter;
    for (QObject* o : std::initializer_list<QObject*>{game.calendar, game.weather, game.inventory,
                                                      game.gate, game.climate, game.threat})
        counter.watch(o);
    for (ResidentVitals* v : game.vitals) counter.watch(v);
    // Only task_changed is counted for the task manager; its other signals may fire during a
    // restore without failing the test.
    counter.watch(game.tasks, {"task_changed"});
    counter.watch(game.goals);
    ASSERT_TRUE(game.coordinator.restore_snapshot(snapshot));
    EXPECT_EQ(counter.hits, 0) << counter.watched().join(", ").toStdString();
    // Without this a restore that did nothing would also pass, as it too sends no signal.
    EXPECT_EQ(comparable(game.coordinator.create_snapshot()), comparable(snapshot));
}

// The source differs from the new game in calendar, stock and tasks. A restore that applied
// sections one by one and stopped at the bad one would leave those changes behind and show up in
// the final comparison.
TEST(GameSaveCoordinator, RefusedRestoreChangesNothing) {
    TestGame source;
    source.calendar->advance_minutes(1440 * 3);
    source.inventory->add_item("bandage", 2);
    source.tasks->assign_task("chen", game_ids::TASK_COOK);
    Record snapshot = source.coordinator.create_snapshot();
    // Everything sound but the last section.
    snapshot["goals"]["current_goal_index"] = -5;

    TestGame game;
    const Record before = game.coordinator.create_snapshot();
    EXPECT_FALSE(game.coordinator.validation_errors(snapshot).isEmpty());
    EXPECT_FALSE(game.coordinator.restore_snapshot(snapshot));
    EXPECT_EQ(comparable(game.coordinator.create_snapshot()), comparable(before));
}

TEST(GameSaveCoordinator, BuildingProgressionIsSavedWithTheShelter) {
    TestGame game;
    game.room_levels.room_levels.insert("kitchen", 2);
    // The room level is changed in the room data first and then passed on to the progression, so
    // that both tell the same story in the snapshot.
    game.progression->apply_room_level_projection("kitchen", 2);
    const Record with = game.coordinator.create_snapshot();
    ASSERT_TRUE(with["shelter"]["building_progression"].is_object());

    TestGame fresh;
    ASSERT_TRUE(fresh.coordinator.restore_snapshot(with));
    EXPECT_EQ(fresh.progression->export_state(), game.progression->export_state());

    // An older file without the key: nothing under way, the rest follows from the room levels.
    Record without = with;
    without["shelter"].erase("building_progression");
    TestGame older;
    older.progression->tracked_project_id.clear();
    ASSERT_TRUE(older.coordinator.restore_snapshot(without));
    EXPECT_TRUE(older.progression->active_project_id.isEmpty());
    EXPECT_EQ(older.progression->completed_buildings, game.progression->completed_buildings);
    // Guards the comparison above, which two empty lists would satisfy as well.
    EXPECT_FALSE(older.progression->completed_buildings.isEmpty());

    Record bad = with;
    bad["shelter"]["building_progression"]["completed_buildings"] = "all";
    EXPECT_EQ(fresh.coordinator.validation_errors(bad),
              QStringList({"shelter.building_progression.completed_buildings must be an Array"}));
    bad = with;
    // The saved calendar still stands at the start of a new game, so a settlement on day 4 lies
    // ahead of it.
    bad["shelter"]["building_progression"]["last_production_absolute_day"] = 4;
    EXPECT_EQ(fresh.coordinator.validation_errors(bad),
              QStringList({"settled absolute day cannot be later than the saved calendar"}));
}

// Called directly (the load flow may), the check must also cope with snapshots that never passed
// the structural check, and a refused restore leaves the game as it was.
TEST(GameSaveCoordinator, ShapelessSnapshotsAreRefusedWithoutChange) {
    TestGame game;
    // Both the reference for the comparisons below and the sound base from which the broken
    // snapshots are made, each spoiling a different part.
    const Record before = game.coordinator.create_snapshot();
    Record no_calendar = before;
    no_calendar.erase("calendar");
    Record list_sections = before;
    for (const char* key : {"weather", "shelter", "mortality", "exploration"})
        list_sections[key] = Record::array({1, 2});
    Record shelter_parts = before;
    shelter_parts["shelter"]["gate"] = "open";
    shelter_parts["shelter"]["fireplace"] = nullptr;
    shelter_parts["shelter"]["room_levels"] = Record::array();
    // Covers a null, an empty object, a sound snapshot wrapped in an array and a plain string
    // before the snapshots with damaged sections.
    for (const Record& s : {Record(), Record::object(), Record::array({before}), Record("save"),
                            no_calendar, list_sections, shelter_parts}) {
        SCOPED_TRACE(s.dump().substr(0, 80));
        QStringList errors;
        ASSERT_NO_THROW(errors = game.coordinator.validation_errors(s));
        EXPECT_FALSE(errors.isEmpty());
        bool ok = true;
        ASSERT_NO_THROW(ok = game.coordinator.restore_snapshot(s));
        EXPECT_FALSE(ok);
        // Compared after every attempt, since the same game takes them all and one partial change
        // would carry over into the next.
        EXPECT_EQ(comparable(game.coordinator.create_snapshot()), comparable(before));
    }
}

// Hostile values anywhere in a snapshot that passed the structural check: the cross-manager
// check never throws, and whatever it lets through restores and exports as a sound game.
TEST(GameSaveCoordinator, MangledSnapshotsAreCheckedWithoutCrashing) {
    TestGame source;
    source.inventory->add_item("bandage", 2);
    const LocationDefinition& location = source.locations.first();
    // A running trip puts a live session into the base, so the mangling can hit its fields as
    // well.
    source.exploration->start_exploration(&location, 20.0, 5, Record::object(), "chen", {"chen"});
    source.tasks->set_resident_external("chen", true);
    const Record base = C::normalized_snapshot(source.coordinator.create_snapshot());
    ASSERT_EQ(source.coordinator.validation_errors(base), QStringList());

    TestGame target;
    // The fixed seed makes each run produce the same snapshots, so a failure can be repeated.
    SeededRandom rng(11);
    int checked = 0, restored = 0, shared = 0;
    for (int i = 0; i < 1500; ++i) {
        Record s = base;
        const int rounds = static_cast<int>(rng.randi_range(1, 3));
        for (int r = 0; r < rounds; ++r) snapshot_mangler::mangle(s, rng, 5);
        s = C::normalized_snapshot(s);
        // What the structural check refuses is of no interest here; only the rest goes on to the
        // cross-section check.
        if (!C::validation_errors(s).isEmpty()) continue;
        ++checked;
        QStringList errors;
        ASSERT_NO_THROW(errors = target.coordinator.validation_errors(s))
            << C::to_save_text(s).toStdString();
        if (!errors.isEmpty()) continue;
        // The writer lets text that reads back as the checked snapshot share its verdict; a
        // full check of that text must say the same.
        const Record prepared = SaveManager::prepared_snapshot(s, 1784000000);
        bool exact = false;
        const QByteArray text = C::to_save_text(prepared, &exact);
        // When the writer does not report the text as exact, no shared verdict is claimed and
        // there is nothing to compare.
        if (exact) {
            ++shared;
            ASSERT_TRUE(C::reads_back_as(text, prepared)) << text.toStdString();
            ASSERT_TRUE(rec::get_flag(
                SaveManager::check_candidate_text(text, check_of(target.coordinator)), "ok"))
                << text.toStdString();
        }
        bool ok = false;
        // The target is not reset between rounds, so each accepted snapshot is restored over the
        // one before it.
        ASSERT_NO_THROW(ok = target.coordinator.restore_snapshot(s));
        ASSERT_TRUE(ok) << C::to_save_text(s).toStdString();
        ++restored;
        // The restored game must export a snapshot that passes the same check, so a hostile value
        // cannot get in and only show up at the next save.
        ASSERT_EQ(target.coordinator.validation_errors(target.coordinator.create_snapshot()),
                  QStringList())
            << C::to_save_text(s).toStdString();
    }
    // Lower bounds against an empty pass: if nearly all of the 1500 snapshots were refused early,
    // the assertions inside the loop would hardly run. The bounds shrink because each stage sees
    // only what the one before let through.
    EXPECT_GT(checked, 500);
    EXPECT_GT(restored, 20);
    EXPECT_GT(shared, 20);
}

#include "game_save_coordinator_test.moc"
