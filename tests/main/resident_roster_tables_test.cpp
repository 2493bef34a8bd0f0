/*
 * Checks the fixed per-resident tables against the contract's roster and against each other, then
 * the lookups and join-day edits built on them. The tests only read the shared tables; edits go to
 * a map from new_metadata_map, and one test checks that the shared entry keeps its value. Expected
 * figures and texts are written out, so a change to the roster, a capacity or a picture version
 * may need one here too. No game or screen is built and no state passes between tests.
 */
#include "main/resident_roster_tables.h"

#include "save/game_state_contract.h"

#include <gtest/gtest.h>

using T = ResidentRosterTables;

TEST(RosterTables, EveryTableListsTheContractRosterInOrder) {
    const QStringList& roster = GameStateContract::RESIDENT_IDS;
    EXPECT_EQ(T::RESIDENT_NAMES().ids(), roster);
    EXPECT_EQ(T::RESIDENT_CAPACITIES().ids(), roster);
    EXPECT_EQ(T::RESIDENT_METADATA().ids(), roster);
    EXPECT_EQ(T::RESIDENT_CARD_TEXTURES().ids(), roster);
    EXPECT_EQ(T::COMBAT_RESIDENT_TEXTURES().ids(), roster);
    for (const QString& id : roster) {
        // The display name is stored in two tables, so renaming a resident in only one of them
        // fails here.
        EXPECT_EQ(rec::get_text(T::RESIDENT_METADATA().value(id), "display_name"),
                  T::RESIDENT_NAMES().value(id))
            << id.toStdString();
    }
}

TEST(RosterTables, ProfileEntriesKeepTheirForms) {
    const QStringList& roster = GameStateContract::RESIDENT_IDS;
    for (int i = 0; i < roster.size(); ++i) {
        const Record entry = T::RESIDENT_METADATA().value(roster[i]);
        SCOPED_TRACE(roster[i].toStdString());
        EXPECT_EQ(rec::get_int(entry, "joined_absolute_day"), 1);
        const qint64 age = rec::get_int(entry, "age");
        EXPECT_GE(age, 26);
        EXPECT_LE(age, 40);
        const QString background = rec::get_text(entry, "background");
        // Length depends on roster position: indexes 0 to 11 have the short form and later ones
        // the long form. Inserting a resident among the first twelve moves another entry into the
        // long range.
        if (i < 12) {
            EXPECT_GE(background.size(), 19);
            EXPECT_LE(background.size(), 25);
        } else {
            EXPECT_GE(background.size(), 55);
            EXPECT_LE(background.size(), 97);
        }
        const QString strength = rec::get_text(entry, "strength");
        EXPECT_GE(strength.size(), 12);
        EXPECT_LE(strength.size(), 43);
        EXPECT_TRUE(strength.endsWith(QStringLiteral("。")));
    }
    const Record vierona = T::RESIDENT_METADATA().value("vierona");
    EXPECT_EQ(rec::get_text(vierona, "role"), "末日电台女主播");
    EXPECT_EQ(rec::get_text(vierona, "specialty"),
              "广播增益：与苏明同岗时扫描成功率 +12%；每日 22:00 庇护所全员 +1 士气");
    EXPECT_EQ(rec::get_text(T::RESIDENT_METADATA().value("hezhan"), "role"), "IT 应急技师");
    // Entry keys in their documented order.
    QStringList keys;
    // The expected order is not alphabetical (display_name comes before age), so a Record that
    // sorted its keys would fail.
    for (auto it = vierona.begin(); it != vierona.end(); ++it) keys.append(to_qstring(it.key()));
    EXPECT_EQ(keys, (QStringList{"display_name", "age", "role", "specialty", "background",
                                 "strength", "joined_absolute_day"}));
}

TEST(RosterTables, ImagePathsCarryEachResidentsVersion) {
    EXPECT_EQ(T::RESIDENT_CARD_TEXTURES().value("lin"),
              "assets/game/residents/lin_portrait_v2.png");
    // The two pictures are versioned separately: lin's card is at v2 while the combat picture is
    // at v6.
    EXPECT_EQ(T::COMBAT_RESIDENT_TEXTURES().value("lin"),
              "assets/game/residents/lin_static_v6.png");
    EXPECT_EQ(T::RESIDENT_CARD_TEXTURES().value("chen"),
              "assets/game/residents/chen_portrait_v1.png");
    EXPECT_EQ(T::COMBAT_RESIDENT_TEXTURES().value("chen"),
              "assets/game/residents/chen_static_v2.png");
    EXPECT_EQ(T::COMBAT_RESIDENT_TEXTURES().value("hezhan"),
              "assets/game/residents/hezhan_static_v1.png");
}

TEST(RosterTables, CapacitiesAndTheUnknownIdFallback) {
    double most = 0.0;
    QString strongest;
    QStringList lightest;
    for (const QString& id : T::RESIDENT_CAPACITIES().ids()) {
        const double kg = T::RESIDENT_CAPACITIES().value(id);
        if (kg > most) {
            most = kg;
            strongest = id;
        }
        // Exact comparison works because 10.0 has an exact double value.
        if (kg == 10.0) lightest.append(id);
    }
    EXPECT_EQ(strongest, "yuexiao");
    EXPECT_DOUBLE_EQ(most, 15.0);
    EXPECT_DOUBLE_EQ(T::capacity_of("yun"), 14.0);
    EXPECT_EQ(lightest, (QStringList{"chen", "yecheng", "qiaoan", "suming", "chengbai"}));

    // An unknown id counts as 10 rather than 0, so this party carries 12 + 10 + 14 = 36. An empty
    // id is treated the same way, not skipped.
    EXPECT_DOUBLE_EQ(T::party_capacity({"lin", "stranger", "yun"}), 12.0 + 10.0 + 14.0);
    EXPECT_DOUBLE_EQ(T::party_capacity({""}), 10.0);
    EXPECT_EQ(T::display_name_of("stranger"), "stranger");
    EXPECT_EQ(T::display_name_of("yun"), "云岚");
}

TEST(RosterTables, JoinDaysLiveOnlyInTheGamesCopy) {
    Record metadata = T::new_metadata_map();
    ASSERT_EQ(metadata.size(), 21u);
    EXPECT_EQ(to_qstring(metadata.begin().key()), "lin");

    ASSERT_TRUE(T::record_join(metadata, "mia", 14));
    EXPECT_EQ(rec::get_int(rec::get_record(metadata, "mia"), "joined_absolute_day"), 14);
    EXPECT_EQ(rec::get_int(T::RESIDENT_METADATA().value("mia"), "joined_absolute_day"), 1);

    struct Case {
        qint64 day;
        qint64 recorded;
    };
    // Days below 1 are recorded as 1, so 0 and -5 both become 1 while 121 is kept.
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{121, 121}}) {
        ASSERT_TRUE(T::record_join(metadata, "suri", c.day));
        EXPECT_EQ(rec::get_int(rec::get_record(metadata, "suri"), "joined_absolute_day"),
                  c.recorded)
            << c.day;
    }

    ASSERT_TRUE(T::reset_entry(metadata, "mia"));
    EXPECT_EQ(rec::get_record(metadata, "mia"), T::RESIDENT_METADATA().value("mia"));

    // An unknown id is refused without adding an entry, which is why the size is still 21
    // afterwards.
    EXPECT_FALSE(T::record_join(metadata, "stranger", 3));
    EXPECT_FALSE(T::reset_entry(metadata, "stranger"));
    EXPECT_EQ(metadata.size(), 21u);
    EXPECT_TRUE(T::metadata_entry("stranger").empty());
}
