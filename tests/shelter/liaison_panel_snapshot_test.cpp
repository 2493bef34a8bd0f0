// The liaison snapshot built from a running game: the recruitment status with the location name,
// portraits, the threat pressure and the rescuer options.

#include "shelter/liaison_panel_snapshot.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "support/headless_game.h"
#include "survival/resident_mortality_manager.h"
#include "threat/threat_manager.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts from its own untouched game.
// The game must be declared before world, which is a reference into it.
class LiaisonSnapshotTest : public ::testing::Test {
protected:
    HeadlessGame game;
    ShelterWorld& world = game.world;

    ResidentVitals& vitals(const char* id) {
        return *world.get_resident_vitals(QString::fromLatin1(id));
    }
    // Goes through change_energy with the difference instead of writing the field. Bringing 76
    // down to 17.6 passes a change of -58.4.
    void set_energy(const char* id, double energy) {
        vitals(id).change_energy(energy - vitals(id).energy);
    }
    QString candidate(int index) const {
        return world.recruitment_config->candidate_ids().at(index);
    }
    // Gives an empty object when the resident is not listed, which the tests use to tell an absent
    // rescuer from an ineligible one.
    static Record option_of(const Record& snapshot, const QString& id) {
        for (const Record& option : rec::get_list(snapshot, "_rescuers"))
            if (rec::get_text(option, "resident_id") == id) return option;
        return Record::object();
    }
};

TEST_F(LiaisonSnapshotTest, AtGameStartItHoldsTheStatusAndTheShellKeys) {
    const Record snapshot = liaison_snapshot::collect(world);

    // The default differs from the expected value, so a missing key fails the check instead of
    // passing as 0. The spare bed check below uses true for the same reason.
    EXPECT_EQ(rec::get_int(snapshot, "recruited_count", -1), 0);
    EXPECT_EQ(rec::get_int(snapshot, "candidate_count"),
              world.recruitment_config->candidate_ids().size());
    EXPECT_EQ(rec::get_int(snapshot, "bed_capacity"), 2);
    // The two residents listed as rescuers below fill both beds.
    EXPECT_FALSE(rec::get_flag(snapshot, "has_spare_bed", true));
    EXPECT_EQ(rec::get_int(snapshot, "rescue_energy_cost"), 18);
    EXPECT_EQ(rec::get_int(snapshot, "scan_pressure_cost"), 8);
    EXPECT_EQ(rec::get_int(snapshot, "current_pressure", -1), world.threat_manager->pressure);
    EXPECT_EQ(rec::get_int(snapshot, "projected_pressure"), world.threat_manager->pressure + 8);
    // No call is pending at the start, so the key is left out altogether and not stored as an
    // empty text.
    EXPECT_EQ(rec::find(snapshot, "_location_label"), nullptr);
    EXPECT_EQ(rec::get_text(rec::get_record(snapshot, "_portrait_textures"), "lin"),
              ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(QStringLiteral("lin")));

    const Record rescuers = rec::get_list(snapshot, "_rescuers");
    ASSERT_EQ(rescuers.size(), 2u);
    // Positions can be checked directly because the options are ordered by resident id, which puts
    // chen before lin.
    EXPECT_EQ(rec::get_text(rescuers[0], "resident_id"), QStringLiteral("chen"));
    EXPECT_EQ(rec::get_text(rescuers[0], "display_name"), QStringLiteral("陈"));
    EXPECT_EQ(rec::get_int(rescuers[0], "energy"), 76);
    EXPECT_TRUE(rec::get_flag(rescuers[0], "eligible"));
    EXPECT_EQ(rec::get_text(rescuers[1], "resident_id"), QStringLiteral("lin"));
}

TEST_F(LiaisonSnapshotTest, ProjectedPressureStopsAtOneHundred) {
    // Adds only what is lacking to reach 95, whatever the game starts with. The scan cost of 8
    // would then give 103, which the snapshot has to cap at 100.
    world.threat_manager->add_pressure(95 - world.threat_manager->pressure, nullptr, world.today());
    ASSERT_EQ(world.threat_manager->pressure, 95);
    const Record snapshot = liaison_snapshot::collect(world);
    EXPECT_EQ(rec::get_int(snapshot, "current_pressure"), 95);
    EXPECT_EQ(rec::get_int(snapshot, "projected_pressure"), 100);
}

TEST_F(LiaisonSnapshotTest, RescuersAreTheLivingWithEligibilityOnTheUnroundedEnergy) {
    const QString explorer = candidate(0);
    const QString dying = candidate(1);
    const QString dead = candidate(2);
    // Candidates have no vitals to fetch until this call has set them up.
    for (const QString& id : {explorer, dying, dead}) world._ensure_resident_runtime(id, true, 1);
    // This pair pins down the rounding. 17.6 is shown as 18 but lies below the rescue cost of 18,
    // so chen is refused, while lin at exactly 18.0 is accepted.
    set_energy("chen", 17.6);
    set_energy("lin", 18.0);
    // With full energy, being out exploring is the only thing left that can make this resident
    // ineligible.
    world.get_resident_vitals(explorer)->change_energy(100);  // full
    world.active_explorer_ids = {explorer};
    ResidentVitals* dying_vitals = world.get_resident_vitals(dying);
    dying_vitals->change_health(-dying_vitals->health);
    // Losing all health may already have started the dying state. enter_dying runs only if it has
    // not, because || stops at the first true operand.
    ASSERT_TRUE(dying_vitals->is_dying ||
                dying_vitals->enter_dying(world.today() + 2, QStringLiteral("injury")));
    ASSERT_TRUE(world.get_resident_vitals(dead)->mark_dead());

    const Record snapshot = liaison_snapshot::collect(world);
    struct Case {
        QString id;
        qint64 energy;
        bool eligible;
    };
    const Case cases[] = {{QStringLiteral("chen"), 18, false},
                          {QStringLiteral("lin"), 18, true},
                          {explorer, 100, false},
                          {dying, 70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const Record option = option_of(snapshot, c.id);
        ASSERT_FALSE(option.empty());
        EXPECT_EQ(rec::get_int(option, "energy"), c.energy);
        // The default is the opposite of the expected value, so a missing key fails for eligible
        // and ineligible cases alike.
        EXPECT_EQ(rec::get_flag(option, "eligible", !c.eligible), c.eligible);
    }
    EXPECT_TRUE(option_of(snapshot, dead).empty());
    // Five residents exist, chen, lin and the three candidates, and only the dead one is dropped.
    EXPECT_EQ(rec::get_list(snapshot, "_rescuers").size(), 4u);

    QStringList order;
    for (const Record& option : rec::get_list(snapshot, "_rescuers"))
        order << rec::get_text(option, "resident_id");
    // Sorting a copy and comparing it with the original checks the order without naming the
    // candidates' ids.
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(order, sorted);
}

TEST_F(LiaisonSnapshotTest, APendingCallNamesItsLocationOrFallsBackOnTheId) {
    const Record scan = world.recruitment_manager->scan_signal(world.today());
    ASSERT_TRUE(rec::get_flag(scan, "success"));
    const QString location_id =
        rec::get_text(world.recruitment_manager->pending_signal, "location_id");
    ASSERT_FALSE(location_id.isEmpty());
    QString expected;
    for (const LocationDefinition& location : world.locations)
        if (location.location_id == location_id) expected = location.display_name;
    // Expected stays empty if the signal's location is not among the loaded ones. Stopping here
    // reports that cause directly, ahead of a label mismatch below.
    ASSERT_FALSE(expected.isEmpty()) << "the shipped signal locations are loaded";

    EXPECT_EQ(rec::get_text(liaison_snapshot::collect(world), "_location_label"), expected);
    // An id that matches no location comes back unchanged, so the panel still has something to
    // show.
    EXPECT_EQ(liaison_snapshot::location_label(world, QStringLiteral("nowhere_known")),
              QStringLiteral("nowhere_known"));
}

}  // namespace
