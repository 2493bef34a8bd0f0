/*
 * Checks the snapshot contract of the save system by building JSON records, running them through
 * its functions and comparing the results with exact values. Most tests start from empty_snapshot,
 * damage or replace a few members, then call normalized_snapshot, migrate_snapshot,
 * validation_errors or to_save_text. Normalizing fills gaps from the defaults and repairs old
 * dying entries, while migration lifts version 2 to 3 and validation lists messages in a fixed
 * order. The last tests cover the text form: its layout, and whether it parses back to the same
 * values. The two helpers keep no state between tests.
 */
#include "save/game_state_contract.h"

#include "common/game_data.h"

#include <gtest/gtest.h>

#include <limits>

using C = GameStateContract;

namespace {

// A text that does not parse marks the test as failed but does not stop it, so the caller goes on
// with whatever the record then holds. Bare lists, numbers and null are accepted as well as
// objects, which the tests with wrong top-level types rely on.
Record parse(const char* text) {
    Record r;
    QString error;
    EXPECT_TRUE(parse_record_text(QByteArray(text), r, error)) << error.toStdString();
    return r;
}

// Returns a reference into the snapshot, so assigning to it replaces the resident's whole entry. A
// key missing on the way is created, so a misspelt id adds a resident instead of failing.
Record& entry(Record& snapshot, const char* id) { return snapshot["residents"]["by_id"][id]; }

}  // namespace

TEST(GameStateContract, EmptySnapshotHasEverySectionAndAllResidents) {
    const Record s = C::empty_snapshot();
    EXPECT_EQ(rec::get_int(s, "save_version"), 3);
    // The fallback of -1 differs from the expected 0, so a missing key fails here instead of
    // passing as zero.
    EXPECT_EQ(rec::get_int(s, "saved_at_unix", -1), 0);
    for (const QString& key : C::REQUIRED_SECTION_KEYS)
        EXPECT_TRUE(rec::get_record(s, to_std(key)).is_object()) << key.toStdString();
    const Record by_id = rec::get_record(rec::get_record(s, "residents"), "by_id");
    // A wrong count ends the test here, before the loop uses the position as an index into
    // RESIDENT_IDS.
    ASSERT_EQ(by_id.size(), 21u);
    int i = 0;
    // Order matters as well as membership: the entries must come out in the sequence of
    // RESIDENT_IDS.
    for (auto it = by_id.begin(); it != by_id.end(); ++it, ++i)
        EXPECT_EQ(to_qstring(it.key()), C::RESIDENT_IDS.at(i));

    const Record lin = rec::get_record(by_id, "lin");
    EXPECT_EQ(rec::get_text(lin, "task_id"), "rest");
    EXPECT_EQ(rec::get_text(lin, "room_id"), "bedroom");
    EXPECT_DOUBLE_EQ(rec::get_real(lin, "health"), 88.0);
    // Equal value is not enough. The number must be stored as a real, which is why the save text
    // shows 88.0 and not 88.
    EXPECT_TRUE(rec::find(lin, "health")->is_number_float());
    EXPECT_EQ(rec::get_text(rec::get_record(by_id, "chen"), "room_id"), "hall");
    EXPECT_EQ(rec::get_string_list(rec::get_record(by_id, "yun"), "trait_ids"),
              QStringList({"scavenger", "old_injury"}));
    EXPECT_TRUE(rec::get_list(rec::get_record(by_id, "suri"), "trait_ids").empty());
    // The key must be present and hold null; an entry without the key would be a different record.
    EXPECT_TRUE(
        rec::find(rec::get_record(by_id, "hezhan"), "dying_deadline_absolute_day")->is_null());
    EXPECT_EQ(rec::get_text(rec::get_record(s, "weather"), "rng_state"), "0");
    EXPECT_TRUE(C::validation_errors(s).isEmpty());
}

TEST(GameStateContract, NormalizingNothingGivesTheDefaults) {
    EXPECT_EQ(C::normalized_snapshot(Record::object()), C::empty_snapshot());
    // A default record is null in the JSON library; it still means an empty save.
    EXPECT_EQ(C::normalized_snapshot({}), C::empty_snapshot());
}

TEST(GameStateContract, CompletionMergesObjectsButNeverLists) {
    Record s = Record::object();
    // lin has one field, so the rest come from the defaults. ghost has no default entry, so it is
    // kept as it stands with nothing filled in.
    s["residents"] = parse(R"({"by_id": {"lin": {"health": 50.0}, "ghost": {"x": 1}}})");
    s["shelter"] = parse(R"({"room_levels": {"kitchen": 2}, "gate": [1, 2]})");
    s["recruitment"] = parse(R"({"recruited_ids": ["yun"]})");
    s["calendar"] = parse("[1, 2, 3]");
    s["mod_key"] = "kept";

    const Record n = C::normalized_snapshot(s);
    const Record by_id = n["residents"]["by_id"];
    EXPECT_DOUBLE_EQ(rec::get_real(by_id["lin"], "health"), 50.0);
    EXPECT_DOUBLE_EQ(rec::get_real(by_id["lin"], "energy"), 82.0);
    EXPECT_EQ(by_id["yun"], C::default_resident_entry("yun"));
    EXPECT_EQ(by_id["ghost"], parse(R"({"x": 1})"));
    EXPECT_EQ(n["shelter"]["room_levels"], parse(R"({"kitchen": 2, "hall": 1, "workshop": 1,
                                                     "bedroom": 1})"));
    // A list where the defaults have an object replaces it whole. Validation does not report it
    // either: the error list below names the calendar alone.
    EXPECT_EQ(n["shelter"]["gate"], parse("[1, 2]"));
    EXPECT_EQ(n["recruitment"]["recruited_ids"], parse(R"(["yun"])"));
    EXPECT_EQ(rec::get_int(n["recruitment"], "next_visitor_eligible_day"), 3);
    EXPECT_EQ(n["mod_key"], "kept");

    // A calendar of the wrong type is reported once and not looked into.
    EXPECT_EQ(C::validation_errors(n), QStringList({"section must be a Dictionary: calendar"}));
    // The argument is never touched.
    EXPECT_FALSE(rec::has(s, "weather"));
}

// The repair needs three things at once: health that counts as zero or less, no is_dying key, and
// no is_dead flag. The session is dropped only when the repaired resident is in its party. The
// cases place the zero cutoff somewhere between 3.6e-15, which is repaired, and 0.5, which is not.
TEST(GameStateContract, LegacyDyingRepairDropsTheExpedition) {
    struct Case {
        const char* name;
        const char* lin_entry;
        const char* session;
        bool repaired;
    };
    const Case cases[] = {
        {"old entry at zero health", R"({"health": 0})",
         R"({"resident_ids": ["lin", "chen"], "location_id": "pharmacy"})", true},
        {"party stored as one id", R"({"health": 0})", R"({"resident_id": "lin"})", true},
        {"empty party list falls back to the single id", R"({"health": -3})",
         R"({"resident_ids": [], "resident_id": "lin"})", true},
        {"entry that knows the dying state", R"({"health": 0, "is_dying": false})",
         R"({"resident_ids": ["lin"]})", false},
        {"already dead", R"({"health": 0, "is_dead": true})", R"({"resident_ids": ["lin"]})",
         false},
        {"alive", R"({"health": 0.5})", R"({"resident_ids": ["lin"]})", false},
        {"a hair above zero counts as zero", R"({"health": 3.552713678800501e-15})",
         R"({"resident_ids": ["lin"]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record s = C::empty_snapshot();
        // With the default year, day 10 gives a deadline of 12: the current absolute day plus two.
        s["calendar"]["day"] = 10;
        entry(s, "lin") = parse(c.lin_entry);
        // These come after the parsed entry because that assignment replaces the whole entry.
        // Their values differ from what the repair sets, so a reset of task, room or absence shows
        // up below.
        entry(s, "lin")["task_id"] = "cook";
        entry(s, "lin")["room_id"] = "kitchen";
        entry(s, "lin")["is_away"] = true;
        Record chen = entry(s, "chen");
        chen.erase("is_dying");  // healthy, so no repair even without the key
        entry(s, "chen") = chen;
        s["exploration"]["active_session"] = parse(c.session);

        const Record n = C::normalized_snapshot(s);
        const Record lin = n["residents"]["by_id"]["lin"];
        EXPECT_EQ(rec::get_flag(lin, "is_dying"), c.repaired);
        EXPECT_EQ(n["exploration"]["active_session"].is_null(), c.repaired);
        // chen may be in the dropped party, yet his entry only gets its missing is_dying back from
        // the defaults; nothing else about him changes.
        EXPECT_EQ(n["residents"]["by_id"]["chen"],
                  C::complete_from_defaults(C::default_resident_entry("chen"), chen));
        if (c.repaired) {
            EXPECT_EQ(rec::get_int(lin, "dying_deadline_absolute_day"), 12);
            EXPECT_EQ(rec::get_text(lin, "dying_cause_id"), "unknown");
            EXPECT_EQ(rec::get_text(lin, "task_id"), "rest");
            EXPECT_EQ(rec::get_text(lin, "room_id"), "bedroom");
            // The fallback is true, so the repair must really write false; leaving the key out
            // would fail.
            EXPECT_FALSE(rec::get_flag(lin, "is_away", true));
        } else {
            EXPECT_EQ(rec::get_text(lin, "task_id"), "cook");
        }
    }
}

TEST(GameStateContract, RepairOfSomeoneOutsideThePartyKeepsTheExpedition) {
    Record s = C::empty_snapshot();
    // The entry holds health alone, so is_dying is missing and the repair applies, but the party
    // lists only chen and the session stays.
    entry(s, "suri") = parse(R"({"health": 0})");
    s["exploration"]["active_session"] = parse(R"({"resident_ids": ["chen"]})");
    const Record n = C::normalized_snapshot(s);
    EXPECT_TRUE(rec::get_flag(n["residents"]["by_id"]["suri"], "is_dying"));
    EXPECT_TRUE(n["exploration"]["active_session"].is_object());
}

TEST(GameStateContract, HostileValuesNeitherThrowNorOverflow) {
    Record s = C::empty_snapshot();
    // Turning this year into absolute days would overflow 64 bits, and a day of 1e300 fits no
    // integer. The deadline must stop at the largest qint64 instead of wrapping round to a
    // negative day.
    s["calendar"]["year"] = std::numeric_limits<qint64>::max();
    s["calendar"]["day"] = 1e300;
    // A null health counts as zero: the deadline checked below exists only because this entry was
    // repaired.
    entry(s, "lin") = parse(R"({"health": null})");
    entry(s, "chen") = "not an entry";
    // Members that are not texts are passed over, and lin is still found after them, so the
    // session is cleared.
    s["exploration"]["active_session"] = parse(R"({"resident_ids": [null, 5, {"a": 1}, "lin"]})");
    Record n;
    ASSERT_NO_THROW(n = C::normalized_snapshot(s));
    EXPECT_EQ(rec::get_int(n["residents"]["by_id"]["lin"], "dying_deadline_absolute_day"),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(n["residents"]["by_id"]["chen"], "not an entry");
    EXPECT_TRUE(n["exploration"]["active_session"].is_null());

    // Only the absence of exceptions is checked here, with the wrong type at the top, one level
    // down and two levels down.
    for (const char* text : {"[]", "null", "7", R"({"residents": []})",
                             R"({"residents": {"by_id": 3}})", R"({"save_version": "3"})"}) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(C::validation_errors(C::normalized_snapshot(parse(text))));
        EXPECT_NO_THROW(C::migrate_snapshot(parse(text)));
    }
}

TEST(GameStateContract, MigratesVersionTwoByMergingHallAndGate) {
    struct Case {
        const char* shelter;
        int level;
        int durability;
    };
    // The merged level is the higher of hall and gate, held to at most 2: hall 7 with gate 1 gives
    // 2. Durability is then limited by that level, from 0 up to 60 at level 1 or 100 at level 2,
    // so 90 at level 1 becomes 60 and -4 becomes 0. A missing durability takes the full amount,
    // and a shelter that is missing or not an object gives level 1 with 60.
    const Case cases[] = {
        {R"({"room_levels": {"hall": 1}, "gate": {"level": 2, "current_durability": 80}})", 2, 80},
        {R"({"room_levels": {"hall": 1}, "gate": {"level": 1, "current_durability": 90}})", 1, 60},
        {R"({"room_levels": {"hall": 2}, "gate": {"level": 1}})", 2, 100},
        {R"({"room_levels": {"hall": 7}, "gate": {"level": 1, "current_durability": -4}})", 2, 0},
        {R"({})", 1, 60},
        {R"("not a shelter")", 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelter);
        Record s = parse(R"({"save_version": 2, "other": [1]})");
        s["shelter"] = parse(c.shelter);
        const Record m = C::migrate_snapshot(s);
        EXPECT_EQ(rec::get_int(m, "save_version"), 3);
        EXPECT_EQ(rec::get_int(m["shelter"]["room_levels"], "hall"), c.level);
        EXPECT_EQ(rec::get_int(m["shelter"]["gate"], "level"), c.level);
        EXPECT_EQ(rec::get_int(m["shelter"]["gate"], "current_durability"), c.durability);
        EXPECT_EQ(m["other"], parse("[1]"));
    }
}

TEST(GameStateContract, MigrationClearsAHallUpgradeThatTheMergeFinished) {
    // Hall 1 and gate 2 merge to level 2. An upgrade aiming at 2 is then already reached, so its
    // room, builders and target are reset; one aiming at 3 still lies ahead and keeps all three.
    for (int target : {2, 3}) {
        SCOPED_TRACE(target);
        Record s = parse(R"({"save_version": 2, "shelter": {"room_levels": {"hall": 1},
            "gate": {"level": 2}, "active_upgrade_room_id": "hall",
            "assigned_builder_ids": ["chen"], "construction_days_remaining": 2}})");
        s["shelter"]["target_room_level"] = target;
        const Record shelter = C::migrate_snapshot(s)["shelter"];
        EXPECT_EQ(rec::get_text(shelter, "active_upgrade_room_id"), target == 2 ? "" : "hall");
        EXPECT_EQ(rec::get_list(shelter, "assigned_builder_ids").empty(), target == 2);
        EXPECT_EQ(rec::get_int(shelter, "target_room_level"), target == 2 ? 1 : 3);
    }
}

TEST(GameStateContract, OnlyVersionsTwoAndThreeMigrate) {
    Record current = C::empty_snapshot();
    current["extra"] = "x";
    // A version 3 snapshot comes back as it was, unknown keys included.
    EXPECT_EQ(C::migrate_snapshot(current), current);
    // Refusal is an empty object, not an error. The version must be a number, so the text "3" is
    // refused like a missing one.
    for (const char* text : {R"({"save_version": 1})", R"({"save_version": 4})", R"({})",
                             R"({"save_version": "3"})", "[3]"}) {
        SCOPED_TRACE(text);
        const Record m = C::migrate_snapshot(parse(text));
        EXPECT_TRUE(m.is_object() && m.empty());
    }
}

TEST(GameStateContract, StructuralCheckMessagesInOrder) {
    Record unmigrated = C::empty_snapshot();
    unmigrated["save_version"] = 2;
    unmigrated.erase("goals");
    unmigrated["calendar"]["year"] = 0;
    // The order is part of the contract: version first, then missing sections, then calendar
    // fields.
    EXPECT_EQ(C::validation_errors(unmigrated),
              QStringList({"save_version must equal 3", "missing section: goals",
                           "calendar.year must be >= 1"}));

    EXPECT_EQ(C::validation_errors(Record::object()).size(), 13);
    EXPECT_EQ(C::validation_errors(Record::object()).at(1), "missing section: calendar");

    struct Bound {
        const char* key;
        int value;
        bool ok;
    };
    // The pairs sit on both sides of each limit: minutes run from 0 to 1439, one less than 24 *
    // 60, and days from 1 to 120.
    const Bound bounds[] = {{"time_minutes", 1439, true},
                            {"time_minutes", 1440, false},
                            {"time_minutes", 0, true},
                            {"time_minutes", -1, false},
                            {"day", 120, true},
                            {"day", 121, false},
                            {"day", 0, false},
                            {"year", 1, true}};
    for (const Bound& b : bounds) {
        SCOPED_TRACE(std::string(b.key) + "=" + std::to_string(b.value));
        Record s = C::empty_snapshot();
        s["calendar"][b.key] = b.value;
        EXPECT_EQ(C::validation_errors(s).isEmpty(), b.ok);
    }
    // An empty calendar is present, so it is not a missing section, but each field fails. Missing
    // minutes are an error although 0 is allowed, so absence must not be read as zero.
    Record absent = C::empty_snapshot();
    absent["calendar"] = Record::object();
    EXPECT_EQ(C::validation_errors(absent),
              QStringList({"calendar.year must be >= 1", "calendar.day must be between 1 and 120",
                           "calendar.time_minutes must be between 0 and 1439"}));
}

TEST(GameStateContract, SaveTextIsTabIndentedWithSortedKeys) {
    Record s = C::empty_snapshot();
    // Kept as text because a value of this size needs more digits than a double can hold.
    s["weather"]["rng_state"] = "-9223372036854775807";
    s["zz_first_written"] = "末尾";
    const QByteArray text = C::to_save_text(s);
    EXPECT_TRUE(text.startsWith("{\n\t\"calendar\": {\n\t\t\"day\": 1,"));
    EXPECT_LT(text.indexOf("\"calendar\""), text.indexOf("\"save_version\""));
    EXPECT_LT(text.indexOf("\"save_version\""), text.indexOf("\"zz_first_written\""));
    EXPECT_TRUE(text.contains("\"末尾\""));
    EXPECT_TRUE(text.contains("\"health\": 88.0"));

    Record back;
    QString error;
    ASSERT_TRUE(parse_record_text(text, back, error));
    // Both sides become nlohmann::json, whose objects sort by key, so a different member order
    // after the sorted text does not count as a difference.
    EXPECT_EQ(nlohmann::json(back), nlohmann::json(s));
    EXPECT_EQ(rec::get_text(back["weather"], "rng_state"), "-9223372036854775807");
}

// Whether a snapshot's save text reads back as the very same values: what the save writer
// relies on to let the written bytes share the snapshot's verdict. The writer's own answer must
// agree with parsing the text back, and its text must be the library's dump of the sorted record.
TEST(GameStateContract, TextReadsBackAsTheSnapshotUnlessItCannotHoldAValue) {
    // Lists nested `levels` deep; the case's value sits four levels into the save.
    const auto nested = [](int levels) {
        // One level is an empty list and each pass wraps it once more: nested(3) is [[[]]].
        Record r = Record::array();
        for (int i = 1; i < levels; ++i) r = Record::array({r});
        return r;
    };
    // The root, shelter, fireplace and last_report objects use up four levels, so nested(room)
    // lands exactly on the limit.
    const int room = RECORD_TEXT_MAX_DEPTH - 4;
    // The false cases still produce text, but not the same value: the library writes NaN and
    // infinity as null and puts a replacement character for broken UTF-8. Lists nested too deep
    // are written in full and then refused by the reader.
    const struct {
        const char* name;
        Record value;
        bool reads_back;
    } cases[] = {
        {"texts, flags and nulls", Record{{"a", "末尾"}, {"b", true}, {"c", nullptr}}, true},
        {"whole numbers of every kind",
         Record::array({std::numeric_limits<qint64>::min(), qint64(7), std::uint64_t(7),
                        std::numeric_limits<std::uint64_t>::max()}),
         true},
        {"reals, negative zero and the far ends", Record::array({0.1, -0.0, 1e308, 5.0, 4e-320}),
         true},
        {"members in any order", Record{{"z", 1}, {"a", Record{{"y", 2}, {"b", 3}}}}, true},
        {"texts and keys that need escapes",
         Record{{"quote\"back\\slash", "tab\tnew\nline\x01\x7f"}, {"\x1f", "雪夜\"失温\""}}, true},
        {"four-byte characters and empty containers",
         Record{{"😀", Record::array({Record::object(), Record::array(), ""})}}, true},
        {"nesting right at the reader's limit", nested(room), true},
        {"a NaN", Record::array({std::nan("")}), false},
        {"an infinity", Record{{"x", std::numeric_limits<double>::infinity()}}, false},
        {"broken UTF-8 in a text", Record{{"x", std::string("\xc3")}}, false},
        {"broken UTF-8 in a key", Record{{std::string("\xff"), 1}}, false},
        {"a surrogate written as UTF-8", Record{{"x", std::string("\xed\xa0\x80")}}, false},
        {"an overlong encoding", Record{{"x", std::string("a\xc0\x80")}}, false},
        {"nesting one past the reader's limit", nested(room + 1), false},
        {"nesting past the tabbed indentation", nested(600), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record s = C::empty_snapshot();
        s["shelter"]["fireplace"]["last_report"] = Record{{"value", c.value}};
        // Starts as the opposite of the expected answer, so a call that never sets it fails the
        // check.
        bool exact = !c.reads_back;
        const QByteArray text = C::to_save_text(s, &exact);
        EXPECT_EQ(exact, c.reads_back);
        EXPECT_EQ(C::reads_back_as(text, s), c.reads_back);
        // The conversion sorts the keys. The replace handler matters because the library's default
        // throws on broken UTF-8, which some cases contain.
        const std::string reference =
            nlohmann::json(s).dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(text.toStdString(), reference);
    }
    // Text that does not parse gives a plain false, and so does sound text holding another day.
    EXPECT_FALSE(C::reads_back_as("{\"calendar\": ", C::empty_snapshot()));
    Record other = C::empty_snapshot();
    other["calendar"]["day"] = 2;
    EXPECT_FALSE(C::reads_back_as(C::to_save_text(C::empty_snapshot()), other));
    // A whole number read back as a real is another value to the checks.
    EXPECT_FALSE(C::reads_back_as("{\"x\": 5.0}", Record{{"x", 5}}));
}
