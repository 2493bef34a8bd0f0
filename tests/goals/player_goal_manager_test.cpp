/*
 * Checks the chain of player goals: the catalogue that defines it and the manager that walks it.
 * Facts arrive through set_progress, which keeps a value only if it rises. The manager then
 * completes the current goal, and those after it, for as long as the stored facts are enough, and
 * finally announces the active goal. A five-goal catalogue made here serves the rules of the
 * chain, while the shipped one is used for its own content and for converting older saves. State
 * leaves through export_state and returns through restore_state, which validates a section before
 * replacing anything.
 */
#include "goals/player_goal_manager.h"

#include "common/game_data.h"
#include "save/game_state_contract.h"

#include "support/error_log_capture.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Record parse(const char* text) { return Record::parse(text); }

// Fills every field that validation asks for, so a test can spoil just one. action_label keeps its
// default, which validation accepts. Without a unit, progress is shown as bare numbers.
PlayerGoalDefinition goal(const char* id, const char* chapter, const char* key, int required,
                          const char* unit = "") {
    PlayerGoalDefinition d;
    d.goal_id = id;
    d.chapter_id = chapter;
    d.chapter_name = QStringLiteral("章节 ") + chapter;
    d.display_name = QStringLiteral("目标 ") + id;
    d.description = QStringLiteral("说明");
    d.progress_key = key;
    d.required_progress = required;
    d.progress_unit = QString::fromUtf8(unit);
    d.destination_tab = QStringLiteral("shelter");
    return d;
}

// Five goals; chapter "b" is split so its goals are not adjacent.
std::shared_ptr<const PlayerGoalCatalog> small_catalog() {
    auto c = std::make_shared<PlayerGoalCatalog>();
    // "day" is used twice, by g1 for 2 and by g5 for 5, so a single fact can serve an early and a
    // late goal. g2 and g4 need an amount of 1, which the progress text words differently.
    c->definitions = {goal("g1", "a", "day", 2, "天"), goal("g2", "a", "trips", 1),
                      goal("g3", "b", "level", 2), goal("g4", "c", "cores", 1),
                      goal("g5", "b", "day", 5, "天")};
    return c;
}

// Reads below the current data root, so a test that moves the root must put it back before another
// test loads this.
std::shared_ptr<const PlayerGoalCatalog> shipped_catalog() { return PlayerGoalCatalog::load(); }

QStringList texts(const QList<Record>& list, const char* key) {
    QStringList out;
    for (const Record& r : list) out << rec::get_text(r, key);
    return out;
}

class GoalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Configured before the signals are connected, so the event list starts empty whatever
        // configuring may send.
        goals.configure(small_catalog());
        QObject::connect(&goals, &PlayerGoalManager::goal_completed,
                         [this](const QString& id, const Record& s) {
                             // Both handlers write to the same list, which makes the order between
                             // completions and the active announcement testable.
                             events << "completed:" + id;
                             completed << s;
                         });
        QObject::connect(&goals, &PlayerGoalManager::active_goal_changed, [this](const Record& s) {
            events << "active:" + rec::get_text(s, "goal_id");
            // Keeps just the latest announcement, whereas completions are collected one by one.
            active = s;
        });
    }
    PlayerGoalManager goals;
    QStringList events;
    QList<Record> completed;
    Record active;
};

TEST(PlayerGoalCatalog, ShippedChainIsSound) {
    // Has to exist before the load, or messages logged while loading would be missed.
    ErrorLogCapture log;
    const auto catalog = shipped_catalog();
    ASSERT_TRUE(catalog);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join("\n").toStdString();
    EXPECT_TRUE(catalog->validation_errors().isEmpty());

    // The facts a shipped goal may wait for. A goal with a new key fails below until the key is
    // added here.
    const QStringList facts = {"absolute_day",
                               "completed_exploration",
                               "kitchen_level",
                               "bedroom_level",
                               "workshop_level",
                               "scanned_signal",
                               "recruited_resident_count",
                               "owned_perception_core",
                               "completed_core_research"};
    const QStringList rooms = {"hall", "kitchen", "workshop", "bedroom"};
    QStringList ids;
    for (int i = 0; i < catalog->size(); ++i) {
        const PlayerGoalDefinition* g = catalog->at(i);
        ASSERT_TRUE(g);
        SCOPED_TRACE(g->goal_id.toStdString());
        ids << g->goal_id;
        EXPECT_TRUE(facts.contains(g->progress_key));
        // Neither this list nor the next may contain a live key: both belong to sections from
        // older saves.
        EXPECT_FALSE(PlayerGoalManager::LEGACY_REMOVED_PROGRESS_KEYS.contains(g->progress_key));
        EXPECT_FALSE(PlayerGoalManager::LEGACY_ROOM_PROGRESS_KEYS.contains(g->progress_key));
        // An explore goal may leave its focus empty, but a shelter goal has to name a room or a
        // building.
        if (g->destination_tab == "explore" && !g->focus_id.isEmpty()) {
            EXPECT_TRUE(GameStateContract::LOCATION_IDS.contains(g->focus_id));
        }
        if (g->destination_tab == "shelter") {
            EXPECT_TRUE(rooms.contains(g->focus_id) ||
                        GameStateContract::BUILDING_IDS.contains(g->focus_id));
        }
    }
    // Order counts as much as content: a save stores its completed goals as the first part of this
    // list, so moving a goal would make existing saves invalid.
    EXPECT_EQ(ids, GameStateContract::PLAYER_GOAL_IDS);
    EXPECT_EQ(ids.first(), PlayerGoalManager::FIRST_NIGHT_GOAL_ID);

    // The amounts the rest of the game relies on.
    const std::pair<const char*, int> amounts[] = {
        {"survive_first_night", 2}, {"complete_first_exploration", 1},
        {"upgrade_kitchen", 2},     {"build_workbench", 2},
        {"expand_bedroom", 2},      {"recruit_third_resident", 1}};
    // The level goals ask for 2, the value that the conversion of older saves writes for rooms
    // once recorded as simply built.
    for (const auto& [id, amount] : amounts)
        EXPECT_EQ(catalog->at(ids.indexOf(id))->required_progress, amount) << id;
}

TEST(PlayerGoalCatalog, ValidationMessagesInOrder) {
    EXPECT_EQ(PlayerGoalCatalog{}.validation_errors(),
              QStringList{"goal catalog must not be empty"});

    // Everything except the id is missing or wrong, so each check reports once, in a fixed order.
    // Name and description are both empty but share the single "copy" message.
    PlayerGoalDefinition blank;
    blank.goal_id = "x";
    blank.required_progress = 0;
    // The default label is not empty, so it must be cleared to get its message.
    blank.action_label.clear();
    blank.destination_tab = "map";
    EXPECT_EQ(blank.validation_errors(),
              (QStringList{
                  "goal chapter must not be empty: x", "goal copy must not be empty: x",
                  "progress_key must not be empty: x", "required_progress must be positive: x",
                  "goal destination tab is unknown: x", "goal action label must not be empty: x"}));
    // With no id to quote, this message stands without the usual suffix.
    PlayerGoalDefinition no_id = goal("", "a", "day", 1);
    EXPECT_EQ(no_id.validation_errors(), QStringList{"goal_id must not be empty"});

    PlayerGoalCatalog c;
    PlayerGoalDefinition bad = goal("g2", "a", "day", 1);
    bad.description.clear();
    // The last entry repeats g1 with another chapter, key and amount: the id alone makes it a
    // duplicate. The null entry is reported and the check goes on to the entries after it.
    c.definitions = {goal("g1", "a", "day", 1), std::nullopt, bad, goal("g1", "b", "x", 3)};
    EXPECT_EQ(c.validation_errors(),
              (QStringList{"goal catalog contains a null definition",
                           "goal copy must not be empty: g2", "duplicate goal_id: g1"}));
}

TEST(PlayerGoalCatalog, LoadReportsMissingAndInvalidCatalogues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("data/goals");
    // The fatal check inside the lambda leaves the lambda only, not the test. The file is closed,
    // and so written out, when the lambda returns.
    auto write = [&](const char* name, const QByteArray& text) {
        QFile f(dir.path() + "/data/goals/" + name + ".json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("empty", R"({"definitions": [null]})");
    write("flat", R"({"goals": []})");
    GameData::set_root(dir.path());
    ErrorLogCapture log;
    // A file that is absent and a file without definitions both give null.
    EXPECT_FALSE(PlayerGoalCatalog::load("data/goals/none"));
    EXPECT_FALSE(PlayerGoalCatalog::load("data/goals/flat"));
    // A readable catalogue with faulty definitions is still returned, with its errors logged.
    // Getting a pointer back therefore does not mean that the catalogue is valid.
    const auto invalid = PlayerGoalCatalog::load("data/goals/empty");
    // Restored before the next fatal check, which could otherwise end the test with the root still
    // pointing at the temporary folder.
    test_paths::use_source_data();
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->size(), 1);
    // One message for each load, in call order, so index 0 belongs to the absent file and index 2
    // to the null definition.
    ASSERT_EQ(log.messages().size(), 3);
    EXPECT_TRUE(log.messages().at(0).contains("missing"));
    EXPECT_TRUE(log.messages().at(2).contains("goal catalog contains a null definition"));
}

TEST_F(GoalTest, RefusedFactsSendNothing) {
    EXPECT_TRUE(goals.set_progress("trips", 1));
    events.clear();
    EXPECT_FALSE(goals.set_progress("trips", 1));   // no rise
    // Taken as 0, the value does not rise above a fact that was never recorded, so nothing is
    // stored.
    EXPECT_FALSE(goals.set_progress("level", -3));  // counts as 0
    // No goal in this small catalogue uses the key, so the fact is refused.
    EXPECT_FALSE(goals.set_progress("gate_level", 2));
    EXPECT_FALSE(goals.set_progress("", 2));
    EXPECT_TRUE(events.isEmpty());
    // The default of -1 tells a key that is absent from one stored as 0.
    EXPECT_EQ(goals.progress_by_key.value("level", -1), -1);

    // Without a catalogue no key is known, so even an ordinary fact is refused.
    PlayerGoalManager bare;
    EXPECT_FALSE(bare.set_progress("day", 4));
}

TEST_F(GoalTest, OneFactCanCompleteSeveralGoalsInOrder) {
    ASSERT_TRUE(goals.set_progress("trips", 1));  // g2 is locked: stored, nothing completes
    ASSERT_TRUE(goals.set_progress("level", 2));
    // An accepted fact announces the active goal even when nothing was completed, hence one entry
    // for each call.
    EXPECT_EQ(events, (QStringList{"active:g1", "active:g1"}));
    events.clear();

    ASSERT_TRUE(goals.set_progress("day", 2));
    // Day 2 finishes g1; the stored trips and level then finish g2 and g3 in the same call. The
    // chain stops at g4, which has no fact yet, and the active goal is announced once, at the end.
    EXPECT_EQ(events, (QStringList{"completed:g1", "completed:g2", "completed:g3", "active:g4"}));
    ASSERT_EQ(completed.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Positions count from 1. Each snapshot shows its goal as completed at the moment of the
        // signal, not the goal that follows.
        EXPECT_EQ(rec::get_int(completed[i], "position"), i + 1);
        EXPECT_EQ(rec::get_text(completed[i], "status"), "completed");
        EXPECT_TRUE(rec::get_flag(completed[i], "is_complete"));
    }
    EXPECT_EQ(goals.completed_goal_ids, (QStringList{"g1", "g2", "g3"}));
    // The index counts from 0, so 3 is g4, whose position is 4.
    EXPECT_EQ(goals.current_goal_index, 3);
    EXPECT_EQ(rec::get_text(active, "status"), "active");
    EXPECT_EQ(rec::get_int(active, "position"), 4);
}

TEST_F(GoalTest, SharedKeyServesEachGoalInTurnThenFreeSurvival) {
    // All of the 9 is stored, not just the 2 that g1 needs, and that is what lets g5 finish later
    // without another day fact.
    goals.set_progress("day", 9);  // meets g1 now and g5 later
    EXPECT_EQ(goals.current_goal_index, 1);
    goals.set_progress("trips", 1);
    goals.set_progress("level", 2);
    events.clear();
    ASSERT_TRUE(goals.set_progress("cores", 1));
    // g5 is already met by the stored 9, so it completes right after g4. The empty id in the last
    // entry marks the end of the chain.
    EXPECT_EQ(events, (QStringList{"completed:g4", "completed:g5", "active:"}));
    EXPECT_EQ(goals.current_definition(), nullptr);

    // Progress here counts goals, not days: 5 of 5. The position stays at the total and does not
    // run on to 6.
    const Record expected = parse(R"({"is_complete": true, "status": "free_survival", "goal_id": "",
        "chapter_id": "free_survival", "chapter_name": "长期生存", "title": "新手生存计划完成",
        "description": "继续活下去：保持食水储备、维修大门、扩建庇护所，并为更危险的区域积累人员与装备。",
        "progress": 5, "required_progress": 5, "progress_text": "阶段目标已全部完成",
        "destination_tab": "management", "action_label": "查看今日待办", "focus_id": "",
        "position": 5, "total": 5})");
    EXPECT_EQ(goals.current_snapshot(), expected);

    // Facts still rise in free survival, and still announce.
    events.clear();
    // The snapshot is the same as before, yet the rise is still announced, so listeners cannot
    // take an announcement to mean that the goal changed.
    EXPECT_TRUE(goals.set_progress("day", 12));
    EXPECT_EQ(events, QStringList{"active:"});
    EXPECT_EQ(active, expected);
}

TEST_F(GoalTest, GoalSnapshotsShowStatusAndRecordedProgress) {
    goals.set_progress("day", 2);
    goals.set_progress("trips", 1);
    goals.set_progress("level", 1);  // g3 active at 1 of 2
    const QList<Record> all = goals.goal_snapshots();
    EXPECT_EQ(texts(all, "status"),
              (QStringList{"completed", "completed", "active", "locked", "locked"}));
    EXPECT_EQ(rec::get_int(all[2], "progress"), 1);
    // Three forms of text: plain numbers without a unit, the unit added after the amount, and just
    // done or not done for goals that need 1.
    EXPECT_EQ(rec::get_text(all[2], "progress_text"), "1/2");
    EXPECT_EQ(rec::get_text(all[0], "progress_text"), "2/2天");
    EXPECT_EQ(rec::get_text(all[1], "progress_text"), "已完成");
    EXPECT_EQ(rec::get_text(all[3], "progress_text"), "未完成");
    // A locked goal shows the fact already recorded for it, capped at its amount.
    EXPECT_EQ(rec::get_int(all[4], "progress"), 2);
    EXPECT_EQ(rec::get_text(all[4], "progress_text"), "2/5天");
    EXPECT_EQ(rec::get_int(all[4], "position"), 5);
    EXPECT_EQ(rec::get_int(all[4], "total"), 5);
    // The current snapshot must equal the active entry of the full list, field by field.
    EXPECT_EQ(goals.current_snapshot(), all[2]);
}

TEST_F(GoalTest, ChapterSnapshots) {
    // Asks the manager again at each call, so the same lambda shows the chapters as the facts come
    // in. Chapters are listed in the order of their first goal.
    auto statuses = [&] {
        QStringList out;
        for (const Record& c : goals.chapter_snapshots())
            out << QStringLiteral("%1 %2/%3 %4")
                       .arg(rec::get_text(c, "chapter_id"))
                       .arg(rec::get_int(c, "completed"))
                       .arg(rec::get_int(c, "total"))
                       .arg(rec::get_text(c, "status"));
        return out;
    };
    EXPECT_EQ(statuses(), (QStringList{"a 0/2 active", "b 0/2 locked", "c 0/1 locked"}));
    goals.set_progress("day", 2);
    goals.set_progress("trips", 1);
    goals.set_progress("level", 2);
    // b has one goal done but its other goal lies after c's: it is locked while c is current.
    EXPECT_EQ(statuses(), (QStringList{"a 2/2 completed", "b 1/2 locked", "c 0/1 active"}));
    goals.set_progress("cores", 1);
    // With g4 done the chain returns to chapter b for g5, so b is active after c has been
    // completed.
    EXPECT_EQ(statuses(), (QStringList{"a 2/2 completed", "b 1/2 active", "c 1/1 completed"}));
    EXPECT_EQ(rec::get_text(goals.chapter_snapshots()[1], "chapter_name"), "章节 b");
}

TEST(GoalWithoutCatalog, RefusesEverythingAndShowsEmptyFreeSurvival) {
    PlayerGoalManager goals;
    EXPECT_TRUE(goals.goal_snapshots().isEmpty());
    EXPECT_TRUE(goals.chapter_snapshots().isEmpty());
    const Record s = goals.current_snapshot();
    EXPECT_EQ(rec::get_text(s, "status"), "free_survival");
    // A default of -1 makes a missing field fail, where 0 would hide it.
    EXPECT_EQ(rec::get_int(s, "total", -1), 0);
    EXPECT_EQ(rec::get_int(s, "progress", -1), 0);
    EXPECT_EQ(rec::get_int(s, "position", -1), 0);
    // A well-formed section for a new game, so the catalogue is the only thing left to complain
    // about.
    const Record fresh =
        parse(R"({"current_goal_index": 0, "completed_goal_ids": [], "progress_by_key": {}})");
    EXPECT_EQ(goals.state_validation_errors(fresh),
              QStringList{"goal catalog is unavailable or invalid"});
    EXPECT_FALSE(goals.restore_state(fresh));

    auto broken = std::make_shared<PlayerGoalCatalog>();
    // One null definition makes the whole catalogue unusable to the manager, with the same message
    // as having none.
    broken->definitions = {goal("g1", "a", "day", 2), std::nullopt};
    goals.configure(broken);
    EXPECT_EQ(goals.state_validation_errors(fresh),
              QStringList{"goal catalog is unavailable or invalid"});
}

TEST_F(GoalTest, SectionValidation) {
    struct Case {
        const char* section;
        // The complete list in order; an extra message fails the case as well.
        QStringList errors;
    };
    // Index 5 is valid for five goals and means that all are done; 6 is outside. Whole numbers
    // written as 2.0 pass, and progress_by_key may be left out. A missing index gives two errors,
    // because it counts as outside and cannot match the number of ids either. Six ids with index 6
    // report just the index, while six with index 5 report just the count. In the last case the
    // negative value and the unknown key are both reported, and the valid "level" is not.
    const std::vector<Case> cases = {
        {R"({"current_goal_index": 0, "completed_goal_ids": [], "progress_by_key": {}})", {}},
        {R"({"current_goal_index": 5, "completed_goal_ids": ["g1","g2","g3","g4","g5"], "progress_by_key": {"day": 9}})",
         {}},
        {R"({"current_goal_index": 2.0, "completed_goal_ids": ["g1","g2"]})", {}},
        {R"({"completed_goal_ids": []})",
         {"goals.current_goal_index is outside the catalog",
          "goals completed count must match current_goal_index"}},
        {R"({"current_goal_index": 6, "completed_goal_ids": ["g1","g2","g3","g4","g5","g6"]})",
         {"goals.current_goal_index is outside the catalog"}},
        {R"({"current_goal_index": 5, "completed_goal_ids": ["g1","g2","g3","g4","g5","g6"]})",
         {"goals completed count must match current_goal_index"}},
        {R"({"current_goal_index": 2, "completed_goal_ids": ["g1","g3"]})",
         {"goals.completed_goal_ids must be the catalog prefix"}},
        {R"({"current_goal_index": 2, "completed_goal_ids": ["g2","g3"]})",
         {"goals.completed_goal_ids must be the catalog prefix"}},
        {R"({"current_goal_index": 1, "completed_goal_ids": [7]})",
         {"goals.completed_goal_ids must be the catalog prefix"}},
        {R"({"current_goal_index": 1})", {"goals completed count must match current_goal_index"}},
        {R"({"current_goal_index": 0, "completed_goal_ids": "g1"})",
         {"goals.completed_goal_ids must be an Array"}},
        {R"({"current_goal_index": 0, "progress_by_key": [1]})",
         {"goals.progress_by_key must be a Dictionary"}},
        {R"({"current_goal_index": 0, "progress_by_key": {"day": -1, "moon": 3, "level": 1}})",
         {"goal progress must not be negative: day", "unknown goal progress key: moon"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goals.state_validation_errors(parse(c.section)), c.errors) << c.section;
}

TEST_F(GoalTest, RestoreRefusesOrReplacesWithoutCompletingAnything) {
    // Finishes g1, so the state to be protected differs from that of a new manager.
    goals.set_progress("day", 2);
    const Record before = goals.export_state();
    events.clear();
    // Refusal is complete: neither the state nor the listeners may notice the attempt.
    EXPECT_FALSE(
        goals.restore_state(parse(R"({"current_goal_index": 9, "completed_goal_ids": []})")));
    EXPECT_EQ(goals.export_state(), before);
    EXPECT_TRUE(events.isEmpty());

    // The current goal's fact is already met; restoring completes nothing until the next fact.
    ASSERT_TRUE(goals.restore_state(
        parse(
            R"({"current_goal_index": 1, "completed_goal_ids": ["g1"], "progress_by_key": {"trips": 1.0, "day": 3}})"),
        false));
    // The second argument of false keeps the restore silent, and the goal that is already met
    // stays open.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(goals.current_goal_index, 1);
    // Saved numbers may return as 1.0; the stored fact is the whole number 1.
    EXPECT_EQ(goals.progress_by_key.value("trips"), 1);
    // 4 rises above the restored 3, which starts the check. g2 then completes through its trips,
    // although the fact that arrived was the day. Sending 3 again would have been refused.
    ASSERT_TRUE(goals.set_progress("day", 4));
    EXPECT_EQ(events, (QStringList{"completed:g2", "active:g3"}));

    events.clear();
    // Without the second argument the restore announces the active goal, here g2, since g1 was
    // done in that state.
    ASSERT_TRUE(goals.restore_state(before));
    EXPECT_EQ(events, QStringList{"active:g2"});

    events.clear();
    // Clears the facts as well as the position, and announces the first goal.
    goals.reset();
    EXPECT_EQ(events, QStringList{"active:g1"});
    EXPECT_TRUE(goals.progress_by_key.isEmpty());
}

TEST_F(GoalTest, SectionRoundTripsThroughText) {
    // Three states are compared: untouched, then g1 done with a level stored ahead of its goal,
    // and finally the whole chain finished.
    std::vector<Record> states = {goals.export_state()};
    goals.set_progress("level", 2);
    goals.set_progress("day", 2);
    states.push_back(goals.export_state());
    goals.set_progress("trips", 1);
    goals.set_progress("cores", 1);
    goals.set_progress("day", 5);
    states.push_back(goals.export_state());  // free survival
    for (const Record& state : states) {
        Record parsed;
        QString error;
        // Goes through real text because numbers may come back from it in another form, which a
        // copy in memory would not show.
        ASSERT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error));
        // A new manager each time, so nothing from the previous state can fill a gap in the
        // restored one.
        PlayerGoalManager other;
        other.configure(small_catalog());
        ASSERT_TRUE(other.restore_state(parsed, false));
        EXPECT_EQ(other.export_state(), state);
    }
}

class LegacyGoalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The conversion of older saves yields ids and keys of the shipped chain, so the small
        // catalogue would not fit here.
        catalog = shipped_catalog();
        ASSERT_TRUE(catalog);
        goals.configure(catalog);
    }
    std::shared_ptr<const PlayerGoalCatalog> catalog;
    PlayerGoalManager goals;
};

TEST_F(LegacyGoalTest, NormalisesOlderChainsOnACopy) {
    struct Case {
        const char* section;
        // The whole section expected, facts included, so a leftover old key fails the case.
        const char* expected;
    };
    // First, a renamed goal is replaced and its day fact raised to the 2 it needs. Second, a
    // dropped goal disappears with its fact, the index falls from 2 to 1 and kitchen level 3 is
    // capped at 2. Third, a dropped key goes and a day of -4 becomes 0. Fourth, old yes-or-no
    // facts turn into levels of 2, and the chain is worked out again from all facts, so the index
    // moves from 3 to 7.
    const Case cases[] = {
        {R"({"current_goal_index": 1, "completed_goal_ids": ["reach_day_two"]})",
         R"({"current_goal_index": 1, "completed_goal_ids": ["survive_first_night"],
             "progress_by_key": {"absolute_day": 2}})"},
        {R"({"current_goal_index": 2, "completed_goal_ids": ["survive_first_night", "build_rain_collector"],
             "progress_by_key": {"built_rain_collector": 1, "kitchen_level": 3, "absolute_day": 5}})",
         R"({"current_goal_index": 1, "completed_goal_ids": ["survive_first_night"],
             "progress_by_key": {"kitchen_level": 2, "absolute_day": 5}})"},
        {R"({"current_goal_index": 0, "completed_goal_ids": [],
             "progress_by_key": {"gate_level": 2, "completed_exploration": 1, "absolute_day": -4}})",
         R"({"current_goal_index": 0, "completed_goal_ids": [],
             "progress_by_key": {"completed_exploration": 1, "absolute_day": 0}})"},
        {R"({"current_goal_index": 3, "completed_goal_ids": ["read_briefing", "return_cloth"],
             "progress_by_key": {"built_workbench": 1, "built_bedroom_expansion": 1, "recruited_yun": 1,
             "absolute_day": 3, "kitchen_level": 2, "scanned_signal": 1}})",
         R"({"current_goal_index": 7, "completed_goal_ids": ["survive_first_night", "complete_first_exploration",
             "upgrade_kitchen", "expand_bedroom", "scan_signal", "recruit_third_resident", "build_workbench"],
             "progress_by_key": {"absolute_day": 3, "kitchen_level": 2, "scanned_signal": 1,
             "completed_exploration": 1, "bedroom_level": 2, "workshop_level": 2,
             "recruited_resident_count": 1}})"},
    };
    for (const Case& c : cases) {
        const Record section = parse(c.section);
        // Kept to show that normalising works on a copy and leaves the caller's section as it was.
        const Record original = section;
        EXPECT_EQ(goals.normalized_state(section), parse(c.expected)) << c.section;
        EXPECT_EQ(section, original);
        // The old ids are not in the catalogue, so this passes only because validation looks at
        // the normalised section.
        EXPECT_TRUE(goals.state_validation_errors(section).isEmpty()) << c.section;
    }
}

TEST_F(LegacyGoalTest, CurrentAndMalformedSectionsAreLeftAsTheyAre) {
    const Record current =
        parse(R"({"current_goal_index": 1, "completed_goal_ids": ["survive_first_night"],
        "progress_by_key": {"absolute_day": 2, "kitchen_level": 1}})");
    // Normalising a section that is already current must change nothing, because restoring applies
    // it to new saves as well.
    EXPECT_EQ(goals.normalized_state(current), current);

    // The facts are a list, so the section is not converted at all, not even the old goal id.
    // Validation then reports both faults.
    const Record odd = parse(R"({"current_goal_index": 1, "completed_goal_ids": ["reach_day_two"],
        "progress_by_key": [1]})");
    EXPECT_EQ(goals.normalized_state(odd), odd);
    EXPECT_EQ(goals.state_validation_errors(odd),
              (QStringList{"goals.completed_goal_ids must be the catalog prefix",
                           "goals.progress_by_key must be a Dictionary"}));
}

TEST_F(LegacyGoalTest, RestoringAnOlderSaveTakesTheNormalisedChain) {
    ASSERT_TRUE(goals.restore_state(
        parse(
            R"({"current_goal_index": 1, "completed_goal_ids": ["reach_day_two"], "progress_by_key": {}})"),
        false));
    EXPECT_EQ(goals.completed_goal_ids, QStringList{"survive_first_night"});
    // The saved facts were empty: the 2 comes from the completed goal, whose requirement must have
    // been met.
    EXPECT_EQ(goals.progress_by_key.value("absolute_day"), 2);
    EXPECT_EQ(rec::get_text(goals.current_snapshot(), "goal_id"), "complete_first_exploration");
}

}  // namespace

namespace {

TEST(GoalSectionHostile, GarbageIsRefusedAndChangesNothing) {
    PlayerGoalManager goals;
    goals.configure(small_catalog());
    // Gives the manager progress of its own, so an accidental reset would show up as well as a
    // wrong value.
    goals.set_progress("day", 2);
    const Record before = goals.export_state();
    // Covers sections that are not records, numbers far outside the integer range, an index given
    // as text and an id that is null. The last one carries an old goal id, so it shows that
    // conversion does not let a fact of the wrong type through.
    for (
        const char* text :
        {"null", "[]", "\"goals\"", "7",
         R"({"current_goal_index": 1e300, "completed_goal_ids": []})",
         R"({"current_goal_index": -1e300})",
         R"({"current_goal_index": "1", "completed_goal_ids": ["g1"]})",
         R"({"current_goal_index": 1, "completed_goal_ids": [null]})",
         R"({"current_goal_index": 0, "progress_by_key": {"day": -1e300}})",
         R"({"current_goal_index": 1, "completed_goal_ids": ["reach_day_two"], "progress_by_key": {"gate_level": "x"}})"}) {
        EXPECT_FALSE(goals.state_validation_errors(parse(text)).isEmpty()) << text;
        EXPECT_FALSE(goals.restore_state(parse(text))) << text;
        // Compared after each text, so a failure is reported in the round that caused it.
        EXPECT_EQ(goals.export_state(), before);
    }
}

}  // namespace
