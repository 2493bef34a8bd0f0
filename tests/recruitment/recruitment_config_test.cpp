/*
 * Checks a recruitment configuration from three sides: the data shipped with the game, a
 * default-constructed object, and records built by hand with faults in them. A failed load gives a
 * result that tests as false, so the tests assert on it before reading through it. The validation
 * tests compare whole lists of messages, which pins their order and number as well as their
 * wording.
 */
#include "recruitment/recruitment_config.h"

#include "building/room_level_state.h"
#include "save/game_state_contract.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RecruitmentConfig, ShippedConfigurationValidatesWithNineteenCandidates) {
    QString error;
    const auto config = RecruitmentConfig::load(RecruitmentConfig::DEFAULT_PATH, &error);
    ASSERT_TRUE(config) << error.toStdString();
    EXPECT_TRUE(config->validation_errors().isEmpty())
        << config->validation_errors().join("\n").toStdString();
    for (const auto& profile : config->candidate_profiles) {
        ASSERT_TRUE(profile);
        EXPECT_TRUE(profile->validation_errors().isEmpty()) << profile->resident_id.toStdString();
    }
    // Edits a copy of the roster, so the shared constant keeps its value. The two ids removed
    // below are residents but not candidates.
    QStringList expected = GameStateContract::RESIDENT_IDS;
    expected.removeAll("lin");
    expected.removeAll("chen");
    EXPECT_EQ(config->candidate_ids(), expected);  // yun first, then roster order
    for (const QString& id : config->candidate_ids())
        EXPECT_NE(config->drawback_for(id), "") << id.toStdString();
    EXPECT_EQ(config->find_profile("yun")->display_name, config->candidate_display_name);

    // The largest bedroom has a bed for everyone the game can hold.
    const int limit = static_cast<int>(std::ceil(
        (GameStateContract::INITIAL_RESIDENT_IDS.size() + config->candidate_ids().size()) / 2.0));
    // The limit above is divided by 2.0 so that an odd head count rounds up: 21 people give 10.5
    // and then 11, where integer division would stop at 10.
    RoomLevelState rooms;
    rooms.configure_maximum_bedroom_level(limit);
    EXPECT_EQ(rooms.maximum_bedroom_level, 11);
}

TEST(RecruitmentConfig, ShippedValuesAreTheDefaults) {
    const auto shipped = RecruitmentConfig::load();
    ASSERT_TRUE(shipped);
    const RecruitmentConfig defaults;
    EXPECT_EQ(shipped->candidate_id, defaults.candidate_id);
    EXPECT_EQ(shipped->specialty, defaults.specialty);
    EXPECT_EQ(shipped->drawback, defaults.drawback);
    // Literals from here on, because a comparison with the defaults would still pass if the file
    // and the defaults changed together.
    EXPECT_EQ(shipped->bed_capacity, 3);
    EXPECT_EQ(shipped->minimum_clean_water, 6);
    EXPECT_EQ(shipped->minimum_food, 6);
    EXPECT_EQ(shipped->first_visitor_delay_days, 2);
    EXPECT_EQ(shipped->visitor_minimum_gap_days, 2);
    EXPECT_DOUBLE_EQ(shipped->visitor_base_chance, 0.35);
    EXPECT_EQ(shipped->visitor_pity_days, 3);
    EXPECT_EQ(shipped->help_item_id, "bandage");
    EXPECT_EQ(shipped->signal_location_ids, defaults.signal_location_ids);
    EXPECT_DOUBLE_EQ(shipped->rescue_energy_cost, 18.0);
    EXPECT_EQ(shipped->scan_pressure_cost, 8);
    EXPECT_EQ(shipped->scan_cooldown_days, 2);
    EXPECT_DOUBLE_EQ(shipped->search_candidate_chance, 0.3);
    EXPECT_EQ(shipped->search_pity_searches, 3);
}

// With no profiles, the list is built from candidate_id alone. Clearing that id must give an empty
// list, not a list holding one empty string.
TEST(RecruitmentConfig, CandidateListFallsBackToTheLegacyCandidate) {
    RecruitmentConfig c;
    EXPECT_EQ(c.candidate_ids(), QStringList{"yun"});
    EXPECT_TRUE(c.validation_errors().isEmpty());
    c.candidate_id.clear();
    EXPECT_TRUE(c.candidate_ids().isEmpty());
    EXPECT_EQ(c.find_profile("yun"), nullptr);
}

// Carries enough fields to pass validation, so a rejected entry has to drop some of them or repeat
// an id.
Record profile(const char* id) {
    return Record{{"resident_id", id},      {"display_name", "某人"}, {"age", 30},
                  {"role_label", "幸存者"}, {"portrait", "p.png"},    {"static_texture", "s.png"}};
}

TEST(RecruitmentConfig, ValidationMessagesInOrder) {
    // The profile entries are judged in turn: the first suri passes, the null is invalid, the
    // second suri is a duplicate, the path leads to no profile, and mia lacks most fields. The
    // legacy id keeps its default, yun, which is not in the list, so that message follows the
    // per-profile ones.
    Record bad =
        Record{{"candidate_display_name", ""},
               {"candidate_profiles",
                {profile("suri"), nullptr, profile("suri"), "data/residents/no_such_resident",
                 Record{{"resident_id", "mia"}, {"age", 12}}}},
               {"bed_capacity", 0},
               {"signal_location_ids", Record::array()}};
    EXPECT_EQ(RecruitmentConfig::from_record(bad).validation_errors(),
              (QStringList{"recruitment candidate identity is required",
                           "recruitment candidate profile is invalid",
                           "recruitment candidate profiles must be unique",
                           "recruitment candidate profile is invalid",
                           "recruitment candidate profile is invalid",
                           "legacy candidate_id must be present in candidate_profiles",
                           "recruitment capacity and timing must be positive",
                           "recruitment requires at least one signal location"}));
    // An invalid profile carrying the legacy id does not count as presence.
    Record legacy =
        Record{{"candidate_profiles", {Record{{"resident_id", "yun"}}, profile("suri")}}};
    // The yun entry has nothing but an id. It fails validation and so cannot satisfy the legacy
    // check, yet candidate_ids() still lists it, because listing does not filter by validity.
    const RecruitmentConfig c = RecruitmentConfig::from_record(legacy);
    EXPECT_EQ(c.validation_errors(),
              (QStringList{"recruitment candidate profile is invalid",
                           "legacy candidate_id must be present in candidate_profiles"}));
    EXPECT_EQ(c.candidate_ids(), (QStringList{"yun", "suri"}));
    EXPECT_FALSE(RecruitmentConfig::load("data/recruitment/no_such_config"));
}

}  // namespace
