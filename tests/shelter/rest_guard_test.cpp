/*
 * Checks how a stretch of game time changes residents who guard or rest, and how many guards make
 * the shelter how safe. Times are absolute minutes, and the fixture hands a start, an end, a task
 * per resident and a map of vitals to advance_time, then reads the vitals back. Guards pay energy
 * for night minutes, while resters gain energy and, if fed and watered, health over the whole
 * stretch. The night count and the safety figure are static functions and are tested without a
 * fixture.
 */
#include "shelter/shelter_survival_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Days count from 1, so at(1, 0) is minute 0, at(1, 21) is 1260 and at(2, 5) is 1440 + 300 = 1740.
constexpr qint64 at(qint64 day, qint64 hour, qint64 minute = 0) {
    return (day - 1) * 1440 + hour * 60 + minute;
}

class RestGuardTest : public ::testing::Test {
protected:
    // The default hydration and satiety of 80 are high enough for rest to heal, so a test lowers
    // them only when that condition matters.
    ResidentVitals* add(const QString& id, double energy = 50, double health = 50,
                        double hydration = 80, double satiety = 80) {
        owned.push_back(std::make_unique<ResidentVitals>());
        ResidentVitals* v = owned.back().get();
        v->energy = energy;
        v->health = health;
        v->hydration = hydration;
        v->satiety = satiety;
        // The map holds plain pointers and the vector keeps the objects alive. Growing the vector
        // moves the unique_ptrs but not the vitals, so pointers returned earlier stay valid.
        vitals.insert(id, v);
        return v;
    }
    void run(qint64 start, qint64 end, double multiplier = 1.0) {
        manager.advance_time(start, end, tasks, vitals, multiplier);
    }
    ShelterSurvivalManager manager;
    std::vector<std::unique_ptr<ResidentVitals>> owned;
    ResidentVitalsMap vitals;
    Record tasks = Record::object();
};

TEST(NightMinutes, CountedToTheMinuteAcrossDays) {
    struct Case {
        qint64 start, end, night_minutes;
    };
    // Night runs from 21:00 to 05:00, which is 480 minutes. The pairs around 04:59 and 20:59 fix
    // both edges to the minute, seven full days give 7 * 480, and an empty or backward stretch
    // gives 0.
    const Case cases[] = {
        {at(1, 20), at(1, 23), 120},          // 21:00 onwards
        {at(1, 21), at(2, 5), 480},           // a whole night
        {at(1, 5), at(1, 21), 0},             // daytime only
        {at(1, 3), at(1, 3) + 26 * 60, 600},  // 2 before dawn + a whole night
        {at(1, 4, 59), at(1, 5, 1), 1},
        {at(1, 20, 59), at(1, 21, 1), 1},
        {at(3, 0), at(10, 0), 7 * 480},
        {at(2, 8), at(2, 8), 0},
        {at(2, 9), at(2, 8), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShelterSurvivalManager::night_minutes_between(c.start, c.end), c.night_minutes)
            << c.start << " to " << c.end;
    }
}

TEST_F(RestGuardTest, EveningStretchCostsGuardsAndHealsFedSleepers) {
    ResidentVitals* guard = add("chen");
    ResidentVitals* sleeper = add("lin", 50, 50, 50, 50);
    // Hydration of 49.9 is just under the limit of 50 that the sleeper above meets exactly. It
    // stops the healing but not the energy gain.
    ResidentVitals* thirsty = add("yun", 50, 50, 49.9, 80);
    tasks["chen"] = "guard";
    tasks["lin"] = "rest";
    tasks["yun"] = "rest";
    run(at(1, 20), at(1, 23));
    // Two of the three hours are night, at 3 energy each: 50 - 6 = 44.
    EXPECT_DOUBLE_EQ(guard->energy, 44.0);
    EXPECT_DOUBLE_EQ(guard->health, 50.0);
    // Rest counts all three hours, day or night: 4 energy an hour gives 50 + 12 = 62, and 1 health
    // an hour gives 53.
    EXPECT_DOUBLE_EQ(sleeper->energy, 62.0);
    EXPECT_DOUBLE_EQ(sleeper->health, 53.0);
    EXPECT_EQ(sleeper->last_health_change_cause_id, "rest_recovery");
    EXPECT_EQ(sleeper->last_health_change_absolute_day, 1);
    EXPECT_DOUBLE_EQ(thirsty->energy, 62.0);
    EXPECT_DOUBLE_EQ(thirsty->health, 50.0);
    EXPECT_EQ(thirsty->last_health_change_cause_id, "unknown");
}

TEST_F(RestGuardTest, GuardCostFollowsNightHoursOnly) {
    struct Case {
        qint64 start, end;
        double energy_after;
    };
    // At 3 energy per night hour, 8 hours cost 24, the 10 night hours within 26 cost 30, and half
    // an hour costs 1.5.
    const Case cases[] = {
        {at(1, 21), at(2, 5), 100 - 24},
        {at(1, 5), at(1, 21), 100},
        {at(1, 3), at(1, 3) + 26 * 60, 100 - 30},
        {at(1, 21), at(1, 21, 30), 100 - 1.5},  // part hours count in proportion
    };
    for (const Case& c : cases) {
        ResidentVitals v;
        ResidentVitalsMap one{{"chen", &v}};
        manager.advance_time(c.start, c.end, Record::parse(R"({"chen": "guard"})"), one, 1.0);
        EXPECT_DOUBLE_EQ(v.energy, c.energy_after) << c.start;
    }
}

TEST_F(RestGuardTest, RestMultiplierScalesBothGainsAndNeverReverses) {
    ResidentVitals* v = add("lin", 40, 40);
    tasks["lin"] = "rest";
    // Energy gains 2 * 4 * 0.5 = 4 and health 2 * 1 * 0.5 = 1. The negative multiplier below must
    // act as zero and not drain the sleeper.
    run(at(1, 8), at(1, 10), 0.5);  // 2 hours at half
    EXPECT_DOUBLE_EQ(v->energy, 44.0);
    EXPECT_DOUBLE_EQ(v->health, 41.0);
    run(at(1, 10), at(1, 12), -2.0);
    EXPECT_DOUBLE_EQ(v->energy, 44.0);
    EXPECT_DOUBLE_EQ(v->health, 41.0);
    run(at(1, 12), at(1, 12, 30));
    EXPECT_DOUBLE_EQ(v->energy, 46.0);
}

TEST_F(RestGuardTest, LongStretchIsOneClampedSumDatedByItsEnd) {
    ResidentVitals* v = add("lin", 10, 90);
    tasks["lin"] = "rest";
    int announcements = 0;
    QObject::connect(v, &ResidentVitals::vitals_changed, [&] { ++announcements; });
    // The raw sums are 10 + 32 * 4 = 138 energy and 90 + 32 = 122 health, both held at 100. Two
    // announcements show that the gain is applied once per value and not hour by hour.
    run(at(3, 22), at(5, 6));  // 32 hours
    EXPECT_DOUBLE_EQ(v->energy, 100.0);
    EXPECT_DOUBLE_EQ(v->health, 100.0);
    EXPECT_EQ(v->last_health_change_absolute_day, 5);
    EXPECT_EQ(announcements, 2);  // one energy change, one health change
}

TEST_F(RestGuardTest, IdleAwayDyingAndUnlistedResidentsAreUntouched) {
    ResidentVitals* away = add("yun", 50, 50);
    ResidentVitals* idle = add("lin", 50, 50);
    ResidentVitals* unlisted = add("suri", 50, 50);
    ResidentVitals* dying = add("chen", 50, 0);
    ASSERT_TRUE(dying->enter_dying(5, "combat"));
    // A listed resident without vitals must be skipped, even with a rest task that would otherwise
    // change them.
    vitals.insert("ghost", nullptr);
    tasks["yun"] = "away";
    tasks["lin"] = "idle";
    tasks["chen"] = "rest";
    tasks["ghost"] = "rest";
    run(at(1, 20), at(2, 6));
    for (ResidentVitals* v : {away, idle, unlisted}) {
        EXPECT_DOUBLE_EQ(v->energy, 50.0);
        EXPECT_DOUBLE_EQ(v->health, 50.0);
    }
    EXPECT_DOUBLE_EQ(dying->energy, 50.0);
    EXPECT_DOUBLE_EQ(dying->health, 0.0);
}

TEST_F(RestGuardTest, EmptyOrBackwardStretchChangesNothing) {
    ResidentVitals* v = add("chen");
    tasks["chen"] = "guard";
    run(at(1, 22), at(1, 22));
    run(at(1, 23), at(1, 22));
    EXPECT_DOUBLE_EQ(v->energy, 50.0);
}

TEST(Safety, GuardsAddUpToACap) {
    // The base is 25 and each guard adds 35, so two give 95 and three would give 130, held at 100.
    // A negative count acts as zero, and the largest int checks that the sum does not overflow
    // before the cap.
    const std::pair<int, int> cases[] = {{-1, 25},
                                         {0, 25},
                                         {1, 60},
                                         {2, 95},
                                         {3, 100},
                                         {5, 100},
                                         {std::numeric_limits<int>::max(), 100}};
    for (const auto& [guards, safety] : cases)
        EXPECT_EQ(ShelterSurvivalManager::calculate_safety(guards), safety) << guards;
}

}  // namespace
