// Plays a few days in the shelter without screens: the real calendar drives the real managers
// through the day-cycle driver, on the shipped data files.

#include "support/calendar_steps.h"
#include "support/error_log_capture.h"
#include "support/main_screen_game.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>
#include <tuple>
#include <type_traits>

namespace {

void end_day(MainScreenGame& h) { advance_to_next_morning(*h.calendar); }

// Moves the clock forward to the given minute of the current day (or of the next one when it
// has passed already).
void advance_to_minute(MainScreenGame& h, int minute) { ::advance_to_minute(*h.calendar, minute); }

Record allocation(const Record& water, const Record& food) {
    return Record{{"water", water}, {"food", food}};
}

QStringList trace_with_prefix(const QStringList& trace, const QString& prefix) {
    QStringList out;
    for (const QString& line : trace)
        if (line.startsWith(prefix)) out << line;
    return out;
}

// Every emission of a signal, its arguments kept as copies.
template <typename Sender, typename... Args>
auto record_calls(MainScreenGame& h, Sender* sender, void (Sender::*signal)(Args...)) {
    using Call = std::tuple<std::decay_t<Args>...>;
    auto calls = std::make_shared<QList<Call>>();
    QObject::connect(sender, signal, &h.root,
                     [calls](Args... args) { calls->append(Call(args...)); });
    return calls;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The driver's order and which weather each settlement sees.

TEST(DayCycle, EndingTheDayRunsClimateRestWorldStepsAndRationsInOrder) {
    MainScreenGame h;
    advance_to_minute(h, 1200);  // 20:00 of day 1: no morning, no midnight yet
    ASSERT_EQ(h.trace, (QStringList{"climate:clear", "rest:1", "rations:1"}));
    h.trace.clear();

    end_day(h);  // 20:00 -> 05:00 of day 2
    EXPECT_EQ(h.trace, (QStringList{"climate:clear", "rest:1", "mortality:2", "threat:2:clear",
                                    "weather:2", "exploration:2", "rooms:2", "buildings:2:rain",
                                    "recruitment:2", "rations:0.9"}));
    EXPECT_EQ(h.calendar->absolute_day(), 2);
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 2);
    EXPECT_EQ(h.threat->last_warning.value("absolute_day", 0), 2);
    EXPECT_EQ(h.pending_world_day_advances, 0);
    // Reaching the second morning is the first goal of the chain.
    EXPECT_TRUE(h.goals->completed_goal_ids.contains(QStringLiteral("survive_first_night")));
}

TEST(DayCycle, MidnightAndMorningCanFallInDifferentAdvances) {
    MainScreenGame h;
    advance_to_minute(h, 1200);
    h.trace.clear();

    h.calendar->advance_minutes(360);  // 20:00 -> 02:00: the world steps, but no morning
    EXPECT_EQ(trace_with_prefix(h.trace, "mortality:"), QStringList{"mortality:2"});
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 1);
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 1);
    EXPECT_FALSE(h.daily_survival->has_pending_shortage());
    h.trace.clear();

    h.calendar->advance_minutes(240);  // 02:00 -> 06:00 of the same day: the morning, no world
    EXPECT_TRUE(trace_with_prefix(h.trace, "mortality:").isEmpty());
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 2);
    // The shipped start stock cannot feed two residents, so the morning waits for allocation.
    EXPECT_TRUE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.daily_survival->pending_shortage.value("absolute_day", 0), 2);
}

TEST(DayCycle, ThreeMidnightsRunThreeWorldPassesWithEachDaysWeather) {
    MainScreenGame h;
    // Make every morning settle so the rations are seen on each of the three days.
    h.inventory->add_item(QStringLiteral("clean_water"), 40);
    h.inventory->add_item(QStringLiteral("canned_food"), 40);
    auto rations = record_calls(h, h.daily_survival, &DailySurvivalManager::day_settled);
    auto nights = record_calls(h, h.climate, &ShelterClimateManager::night_climate_settled);

    h.calendar->advance_minutes(3 * 1440);  // day 1 08:00 -> day 4 08:00

    EXPECT_EQ(trace_with_prefix(h.trace, "mortality:"),
              (QStringList{"mortality:2", "mortality:3", "mortality:4"}));
    EXPECT_EQ(trace_with_prefix(h.trace, "weather:"),
              (QStringList{"weather:2", "weather:3", "weather:4"}));
    EXPECT_EQ(rations->size(), 3);
    EXPECT_EQ(nights->size(), 3);
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 4);

    // The threat of day D sees D - 1's weather, the buildings of D see D's own.
    const QStringList threats = trace_with_prefix(h.trace, "threat:");
    const QStringList buildings = trace_with_prefix(h.trace, "buildings:");
    ASSERT_EQ(threats.size(), 3);
    ASSERT_EQ(buildings.size(), 3);
    EXPECT_EQ(threats[0], QStringLiteral("threat:2:clear"));
    EXPECT_EQ(buildings[0], QStringLiteral("buildings:2:rain"));
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(threats[i].section(':', 2), buildings[i - 1].section(':', 2)) << i;
    // The climate judged all three nights with the weather the advance began in.
    for (const auto& night : h.last_climate_report.value("settled_nights", Record::array()))
        EXPECT_EQ(night.value("weather_id", std::string()), "clear");
}

TEST(DayCycle, AnUnchangedClockOrAWholeDaySkipStillCountsAtLeastOneDay) {
    MainScreenGame h;
    h.calendar->advance_minutes(0);
    EXPECT_TRUE(h.trace.isEmpty());

    h.calendar->advance_day(1);  // the shelter view's development panel
    EXPECT_EQ(trace_with_prefix(h.trace, "mortality:"), QStringList{"mortality:2"});
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 2);
}

TEST(DayCycle, TheWeatherTakesTheCalendarsSeasonBeforeTheWorldDays) {
    MainScreenGame h;
    h.calendar->advance_day(28);  // day 29, still spring
    EXPECT_EQ(h.weather->current_season_id(), QStringLiteral("spring"));
    h.calendar->advance_day(2);  // days 30 and 31 in one advance
    EXPECT_EQ(h.calendar->season_id, QStringLiteral("summer"));
    EXPECT_EQ(h.weather->current_season_id(), QStringLiteral("summer"));
    EXPECT_EQ(trace_with_prefix(h.trace, "weather:").mid(28),
              (QStringList{"weather:30", "weather:31"}));
}

TEST(DayCycle, AKitchenUpgradeFinishedOvernightCollectsRainBeforeTheMorningRations) {
    MainScreenGame h;
    const QString chen = QStringLiteral("chen");
    const Record rule = h.room_levels.upgrade_rule(game_ids::ROOM_KITCHEN);
    ASSERT_EQ(rec::get_int(rule, "build_duration_days"), 1);
    ASSERT_TRUE(h.room_levels.start_upgrade(game_ids::ROOM_KITCHEN, {chen}, 1, 1));
    ASSERT_TRUE(h.tasks->assign_task(chen, game_ids::TASK_REPAIR));
    h.tasks->set_resident_task_locked(chen, game_ids::TASK_REPAIR, true);

    end_day(h);  // day 2 is rainy
    EXPECT_EQ(h.room_levels.room_level(game_ids::ROOM_KITCHEN), 2);
    EXPECT_TRUE(h.progression->has_building(QStringLiteral("rain_collector")));
    EXPECT_EQ(h.progression->last_production_report["produced"], (Record{{"clean_water", 5}}));
    EXPECT_EQ(h.tasks->get_task_assignments().value("chen", std::string()), "idle");
    EXPECT_FALSE(h.tasks->is_resident_task_locked(chen));
    // The morning finds 3 + 5 water: only the food is short.
    const Record shortage = h.daily_survival->pending_shortage;
    EXPECT_EQ(shortage["available"], (Record{{"water", 8}, {"food", 3}}));
    EXPECT_EQ(shortage["shortage"], (Record{{"water", false}, {"food", true}}));
    // An upgraded kitchen makes the shelter louder at night.
    EXPECT_EQ(h.room_levels.daily_threat_pressure(), 2);
}

// ---------------------------------------------------------------------------------------------
// Rest and guard posts.

TEST(DayCycle, RestingAndGuardingResidentsVitalsMoveWithTheClock) {
    MainScreenGame h;
    ResidentVitals* lin = h.resident(QStringLiteral("lin"));  // on rest from the start
    ResidentVitals* chen = h.resident(QStringLiteral("chen"));
    ASSERT_EQ(h.tasks->get_task_assignments().value("lin", std::string()), "rest");
    ASSERT_TRUE(h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));

    h.calendar->advance_minutes(180);  // 08:00 -> 11:00: three hours of day
    EXPECT_DOUBLE_EQ(lin->energy, 82 + 3 * 4.0);
    EXPECT_DOUBLE_EQ(lin->health, 88 + 3 * 1.0);
    EXPECT_EQ(lin->last_health_change_cause_id, QStringLiteral("rest_recovery"));
    EXPECT_DOUBLE_EQ(chen->energy, 76);  // a day guard costs nothing

    advance_to_minute(h, 23 * 60);  // -> 23:00: two night hours on guard
    EXPECT_DOUBLE_EQ(chen->energy, 76 - 2 * 3.0);
    EXPECT_DOUBLE_EQ(lin->energy, 100);

    h.away_ids.append(QStringLiteral("chen"));  // an expedition member is no guard at home
    end_day(h);
    EXPECT_DOUBLE_EQ(chen->energy, 70);
}

// ---------------------------------------------------------------------------------------------
// The 05:00 rations.

TEST(DayCycle, TheFirstMorningTakesWaterAndFoodFromStock) {
    MainScreenGame h;
    h.inventory->add_item(QStringLiteral("clean_water"), 3);
    h.inventory->add_item(QStringLiteral("canned_food"), 2);
    auto settled = record_calls(h, h.daily_survival, &DailySurvivalManager::day_settled);

    advance_to_minute(h, 299);  // 04:59 of day 2: not yet
    EXPECT_EQ(settled->size(), 0);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 6);

    h.calendar->advance_minutes(1);  // 05:00
    ASSERT_EQ(settled->size(), 1);
    EXPECT_EQ(std::get<0>(settled->at(0)), 2);
    // Day 2 is rainy (water factor 0.9): each resident's 2 units round up to 2.
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 6 - 4);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("canned_food")), 0);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("energy_bar")), 1);
    const Record report = h.daily_survival->last_report;
    EXPECT_DOUBLE_EQ(report.value("water_consumption_multiplier", 0.0), 0.9);
    EXPECT_EQ(report["consumed"]["food"], (Record{{"canned_food", 4}}));
}

TEST(DayCycle, TheRationsUseTheWaterFactorOfTheDayTheAdvanceEndsOn) {
    MainScreenGame h;
    // Clear today, a dust storm tomorrow (water factor 1.3: 2 units round up to 3 each).
    ASSERT_TRUE(h.set_weather_today(QStringLiteral("clear"), 1, QStringLiteral("dust_storm")));
    h.inventory->add_item(QStringLiteral("clean_water"), 10);
    h.inventory->add_item(QStringLiteral("canned_food"), 10);

    end_day(h);
    ASSERT_EQ(h.current_weather_id(), QStringLiteral("dust_storm"));
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 13 - 6);
}

TEST(DayCycle, AShortMorningWaitsForAnAllocationThatResolvesIt) {
    MainScreenGame h;
    auto shortages = record_calls(h, h.daily_survival, &DailySurvivalManager::shortage_detected);
    auto settled = record_calls(h, h.daily_survival, &DailySurvivalManager::day_settled);
    ResidentVitals* chen = h.resident(QStringLiteral("chen"));

    end_day(h);  // 3 water and 3 food for two residents who need 4 of each
    ASSERT_EQ(shortages->size(), 1);
    EXPECT_EQ(settled->size(), 0);
    const Record shortage = h.daily_survival->pending_shortage;
    EXPECT_EQ(shortage["shortage"], (Record{{"water", true}, {"food", true}}));
    EXPECT_EQ(shortage["available"], (Record{{"water", 3}, {"food", 3}}));
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 3);

    // The clock moving on while the dialog is open settles no ration.
    h.calendar->advance_minutes(60);
    EXPECT_EQ(shortages->size(), 1);
    EXPECT_TRUE(h.daily_survival->has_pending_shortage());

    // Both on full rations need more than the stock holds: refused, still pending.
    const Record both_normal{{"lin", "normal"}, {"chen", "normal"}};
    EXPECT_FALSE(h.daily_survival->resolve_pending(allocation(both_normal, both_normal)));
    EXPECT_TRUE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 3);

    const double hydration = chen->hydration, satiety = chen->satiety;
    const Record chen_saves{{"lin", "normal"}, {"chen", "conserve"}};
    ASSERT_TRUE(h.daily_survival->resolve_pending(allocation(chen_saves, chen_saves)));
    EXPECT_FALSE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(settled->size(), 1);
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 0);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("canned_food")), 0);
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("energy_bar")), 0);
    // A reduced ration gives back half the day's loss: 18 x 0.9 water, 14 food.
    EXPECT_NEAR(chen->hydration, hydration - 18 * 0.9 * 0.5, 1e-9);
    EXPECT_NEAR(chen->satiety, satiety - 7, 1e-9);

    // The next morning is short again (nothing left) and is found on its own.
    end_day(h);
    EXPECT_EQ(shortages->size(), 2);
    EXPECT_EQ(h.daily_survival->pending_shortage.value("absolute_day", 0), 3);
}

TEST(DayCycle, TheWorldStillTurnsWhileAShortageWaits) {
    MainScreenGame h;
    end_day(h);  // day 2 waits for its allocation
    ASSERT_TRUE(h.daily_survival->has_pending_shortage());
    h.trace.clear();

    end_day(h);  // the dialog would block this; the rules must still hold together
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 3);
    EXPECT_EQ(trace_with_prefix(h.trace, "mortality:"), QStringList{"mortality:3"});
    EXPECT_EQ(h.daily_survival->pending_shortage.value("absolute_day", 0), 2);

    // The late answer settles day 2 alone; day 3's morning went by and is not settled later.
    const Record none{{"lin", "withhold"}, {"chen", "withhold"}};
    ASSERT_TRUE(h.daily_survival->resolve_pending(allocation(none, none)));
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 2);
    h.inventory->add_item(QStringLiteral("clean_water"), 10);
    h.inventory->add_item(QStringLiteral("canned_food"), 10);
    end_day(h);
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 4);
    EXPECT_EQ(h.daily_survival->last_report.value("absolute_day", 0), 4);
}

TEST(DayCycle, ACookStretchesTheFoodOfAShortMorning) {
    MainScreenGame h;
    h.inventory->add_item(QStringLiteral("clean_water"), 1);  // water is covered
    ASSERT_TRUE(h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_COOK));

    end_day(h);  // food 3 held, 4 needed, one cook saves 1
    EXPECT_FALSE(h.daily_survival->has_pending_shortage());
    EXPECT_EQ(h.daily_survival->last_report.value("cook_count", -1), 1);
    EXPECT_EQ(h.daily_survival->last_report.value("food_units_saved", -1), 1);
    EXPECT_EQ(h.daily_survival->available_units(QStringLiteral("food"), h.inventory), 0);
}

// ---------------------------------------------------------------------------------------------
// Cold nights and the fireplace.

TEST(DayCycle, AColdNightBurnsFirewoodOrCostsHealth) {
    struct Case {
        bool fire;
        int firewood_after;
        double chen_health_after;  // chen idles; lin rests through it
        double rest_factor;
    };
    const Case cases[] = {{true, 1, 93, 1.0}, {false, 2, 93 - 4, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fire ? "fire requested" : "no fire");
        MainScreenGame h;
        ASSERT_TRUE(h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("snow")));
        h.climate->set_fireplace_requested(c.fire, h.inventory);
        EXPECT_EQ(h.climate->fireplace_lit(), c.fire);
        auto nights = record_calls(h, h.climate, &ShelterClimateManager::night_climate_settled);

        end_day(h);  // 08:00 -> 05:00: 21 hours, one cold night
        ASSERT_EQ(nights->size(), 1);
        const Record night = std::get<1>(nights->at(0));
        EXPECT_EQ(night.value("is_cold", false), true);
        EXPECT_EQ(night.value("fireplace_warmed_night", !c.fire), c.fire);
        EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("firewood")), c.firewood_after);
        EXPECT_DOUBLE_EQ(h.resident(QStringLiteral("chen"))->health, c.chen_health_after);
        EXPECT_DOUBLE_EQ(rec::get_real(h.last_climate_report, "rest_recovery_multiplier"),
                         c.rest_factor);
        // Rest is paid after the cold: lin loses 4 (or nothing), then heals 21 h at the factor.
        const double lin_expected = std::min(100.0, 88 - (c.fire ? 0 : 4) + 21 * c.rest_factor);
        EXPECT_DOUBLE_EQ(h.resident(QStringLiteral("lin"))->health, lin_expected);
        if (!c.fire) {
            EXPECT_EQ(h.resident(QStringLiteral("chen"))->last_health_change_cause_id,
                      QStringLiteral("cold_exposure"));
        }
    }
}

TEST(DayCycle, TheFireGoesOutWhenTheLastFirewoodBurns) {
    MainScreenGame h;
    ASSERT_TRUE(h.inventory->remove_item(QStringLiteral("firewood"), 1));
    h.climate->set_fireplace_requested(true, h.inventory);
    auto fire = record_calls(h, h.climate, &ShelterClimateManager::fireplace_changed);

    end_day(h);  // a clear night burns wood all the same
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("firewood")), 0);
    EXPECT_TRUE(h.climate->fireplace_requested_lit());
    EXPECT_FALSE(h.climate->fireplace_lit());
    ASSERT_EQ(fire->size(), 1);
    EXPECT_EQ(std::get<0>(fire->at(0)), true);
    EXPECT_EQ(std::get<1>(fire->at(0)), false);
}

// ---------------------------------------------------------------------------------------------
// Dying, revival and death.

TEST(DayCycle, AResidentAtZeroHealthDiesAtTheDeadlineUnlessAKitRevivesThem) {
    for (const bool revive : {false, true}) {
        SCOPED_TRACE(revive ? "revived" : "left dying");
        MainScreenGame h;
        h.inventory->add_item(QStringLiteral("clean_water"), 20);
        h.inventory->add_item(QStringLiteral("canned_food"), 20);
        if (revive) h.inventory->add_item(QStringLiteral("first_aid_kit"), 1);
        ResidentVitals* chen = h.resident(QStringLiteral("chen"));
        chen->health = 3;  // the night's cold takes the last of it
        ASSERT_TRUE(h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("snow")));
        auto dying = record_calls(h, h.mortality, &ResidentMortalityManager::resident_became_dying);
        auto died = record_calls(h, h.mortality, &ResidentMortalityManager::resident_died);

        end_day(h);  // 05:00 of day 2
        ASSERT_EQ(dying->size(), 1);
        EXPECT_EQ(std::get<1>(dying->at(0)), 2 + 2);  // day of the cold + window
        EXPECT_TRUE(chen->is_dying);
        EXPECT_EQ(chen->dying_cause_id, QStringLiteral("cold_exposure"));
        // The board holds a dying resident on rest and refuses other posts.
        EXPECT_EQ(h.tasks->get_task_assignments().value("chen", std::string()), "rest");
        EXPECT_FALSE(h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));

        end_day(h);  // day 3
        end_day(h);  // day 4, the last day a kit can help
        EXPECT_TRUE(chen->is_dying);
        EXPECT_FALSE(chen->is_dead);
        if (revive) {
            ASSERT_TRUE(h.mortality->use_item(QStringLiteral("first_aid_kit"), h.inventory,
                                              QStringLiteral("chen")));
            EXPECT_DOUBLE_EQ(chen->health, 25);
            EXPECT_TRUE(h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_IDLE));
        }

        end_day(h);  // day 5: the window has passed
        EXPECT_EQ(chen->is_dead, !revive);
        EXPECT_EQ(died->size(), revive ? 0 : 1);
        if (!revive) {
            ASSERT_EQ(h.mortality->death_records.size(), 1u);
            const Record& record = h.mortality->death_records[0];
            EXPECT_EQ(record.value("resident_id", std::string()), "chen");
            EXPECT_EQ(record.value("death_absolute_day", 0), 5);
            EXPECT_EQ(record.value("cause_id", std::string()), "cold_exposure");
            // The memorial reads the roster's own entry.
            const Record roster = ResidentRosterTables::metadata_entry(QStringLiteral("chen"));
            EXPECT_EQ(record["display_name"], roster["display_name"]);
            EXPECT_EQ(record["specialty"], roster["specialty"]);
            EXPECT_EQ(record.value("survived_days", 0), 5);
            EXPECT_EQ(h.mortality->living_resident_count(), 1);
            EXPECT_TRUE(h.tasks->is_resident_external(QStringLiteral("chen")));
        }
    }
}

TEST(DayCycle, TheLastLivingResidentIsRescuedWhenBothDeadlinesPassTogether) {
    MainScreenGame h;
    ResidentVitals* lin = h.resident(QStringLiteral("lin"));
    ResidentVitals* chen = h.resident(QStringLiteral("chen"));
    lin->health = 3;
    chen->health = 3;
    ASSERT_TRUE(h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("snow")));
    auto rescued = record_calls(h, h.mortality, &ResidentMortalityManager::last_resident_rescued);

    end_day(h);  // both freeze at 05:00 of day 2; lin's rest cannot help a dying resident
    ASSERT_TRUE(lin->is_dying);
    ASSERT_TRUE(chen->is_dying);
    // The short morning stays pending, so the stock is still whole when help comes.
    ASSERT_TRUE(h.daily_survival->has_pending_shortage());
    for (int d = 0; d < 3; ++d) end_day(h);  // day 5

    EXPECT_TRUE(chen->is_dead);  // first in id order
    EXPECT_FALSE(lin->is_dying);
    EXPECT_DOUBLE_EQ(lin->health, 20);
    ASSERT_EQ(rescued->size(), 1);
    // A breach on one of these nights found nobody able at the gate and took its water and food
    // first; the rescue takes what is left of its share.
    EXPECT_TRUE(h.toasts.contains(QStringLiteral("无人能够迎战，入侵者夺走了部分食水")));
    EXPECT_EQ(std::get<1>(rescued->at(0))["resource_losses"],
              (Record{{"clean_water", 2}, {"canned_food", 1}}));
    EXPECT_EQ(h.inventory->get_quantity(QStringLiteral("clean_water")), 0);
    EXPECT_FALSE(h.tasks->is_resident_blocked(QStringLiteral("lin")));
    EXPECT_TRUE(h.tasks->assign_task(QStringLiteral("lin"), game_ids::TASK_GUARD));
}

TEST(DayCycle, AVisitorTakenInEatsAtTheNextMorningAndIsWatchedByTheMortalityRules) {
    MainScreenGame h;
    h.inventory->add_item(QStringLiteral("clean_water"), 30);
    h.inventory->add_item(QStringLiteral("canned_food"), 30);
    auto visitors = record_calls(h, h.recruitment, &RecruitmentManager::visitor_arrived);
    for (int d = 0; d < 10 && visitors->isEmpty(); ++d) end_day(h);
    ASSERT_EQ(visitors->size(), 1);
    const QString id = rec::get_text(std::get<0>(visitors->at(0)), "resident_id");
    ASSERT_TRUE(h.recruitment->accept_visitor(h.inventory, h.mortality->living_resident_count()));

    ResidentVitals* recruit = h.resident(id);
    ASSERT_NE(recruit, nullptr);
    EXPECT_EQ(h.tasks->get_task_assignments().value(to_std(id), std::string()), "idle");
    EXPECT_EQ(h.mortality->living_resident_count(), 3);

    recruit->health = 2;
    ASSERT_TRUE(h.set_weather_today(QStringLiteral("snow"), 2, QStringLiteral("snow")));
    end_day(h);
    const Record report = h.daily_survival->last_report;
    EXPECT_EQ(report.value("absolute_day", 0), h.calendar->absolute_day());
    EXPECT_TRUE(report["residents"].contains(to_std(id)));
    EXPECT_TRUE(recruit->is_dying);  // the cold night's 4 health were the last of it
}

// ---------------------------------------------------------------------------------------------
// The weather chain and the night threat.

namespace {

QStringList weather_chain(qint64 seed, int days) {
    MainScreenGame h(seed);
    QStringList chain{h.current_weather_id()};
    for (int d = 0; d < days; ++d) {
        end_day(h);
        chain << h.current_weather_id();
    }
    return chain;
}

}  // namespace

TEST(DayCycle, TheWeatherFollowsItsSeededChain) {
    const QStringList first = weather_chain(20260718, 12);
    EXPECT_EQ(first, weather_chain(20260718, 12));
    // Every game opens clear with rain next, whatever the seed drew.
    EXPECT_EQ(first.mid(0, 2), (QStringList{"clear", "rain"}));
    EXPECT_EQ(weather_chain(99, 12).mid(0, 2), (QStringList{"clear", "rain"}));
}

TEST(DayCycle, ANightEventWearsTheGateDown) {
    MainScreenGame h;
    auto resolved = record_calls(h, h.threat, &ThreatManager::threat_resolved);
    const int full = h.gate->current_durability;
    ASSERT_GT(full, 0);

    for (int d = 0; d < 8 && resolved->isEmpty(); ++d) end_day(h);
    ASSERT_EQ(resolved->size(), 1);
    const Record result = std::get<1>(resolved->at(0));
    const qint64 day = rec::get_int(result, "absolute_day");
    EXPECT_GE(day, 4);  // after the two safe days
    EXPECT_EQ(day, h.calendar->absolute_day());
    EXPECT_EQ(rec::get_int(result, "gate_damage"), full - h.gate->current_durability);
    EXPECT_GT(rec::get_int(result, "gate_damage"), 0);
    // Nobody guards and the gate alone gives 22: every probe breaks through.
    EXPECT_EQ(rec::get_text(result, "outcome"), QStringLiteral("breach"));
    EXPECT_TRUE(rec::get_flag(result, "requires_combat"));
    EXPECT_EQ(h.threat->pressure, 0);
    EXPECT_EQ(h.threat->last_event_absolute_day, day);
}

TEST(DayCycle, AnExpeditionMemberIsNoGuardAtNight) {
    MainScreenGame h;
    ASSERT_TRUE(h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD));
    h.away_ids.append(QStringLiteral("chen"));
    auto resolved = record_calls(h, h.threat, &ThreatManager::threat_resolved);
    for (int d = 0; d < 8 && resolved->isEmpty(); ++d) end_day(h);
    ASSERT_EQ(resolved->size(), 1);
    EXPECT_EQ(rec::get_int(std::get<1>(resolved->at(0)), "guard_count"), 0);
}

TEST(DayCycle, TwoYearsOfDaysKeepEveryValueInRangeAndLogNothing) {
    ErrorLogCapture log;
    MainScreenGame h;
    h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD);
    h.climate->set_fireplace_requested(true, h.inventory);
    QSet<QString> weathers;
    for (int d = 0; d < 2 * CalendarManager::DAYS_PER_YEAR; ++d) {
        // A steady supply run keeps the two alive; the gate is left to wear down.
        h.inventory->add_item(QStringLiteral("clean_water"), 5);
        h.inventory->add_item(QStringLiteral("canned_food"), 4);
        h.inventory->add_item(QStringLiteral("firewood"), 1);
        end_day(h);
        ASSERT_FALSE(h.daily_survival->has_pending_shortage()) << "day " << d + 2;
        ASSERT_EQ(h.weather->current_season_id(), h.calendar->season_id);
        ASSERT_GE(h.threat->pressure, 0);
        ASSERT_LE(h.threat->pressure, 100);
        ASSERT_GE(h.gate->current_durability, 0);
        ASSERT_LE(h.gate->current_durability, h.gate->max_durability());
        weathers.insert(h.current_weather_id());
    }
    EXPECT_EQ(h.calendar->year, 3);
    EXPECT_EQ(h.calendar->day, 1);
    EXPECT_EQ(h.daily_survival->last_settled_absolute_day, 241);
    EXPECT_EQ(h.climate->last_settled_absolute_day(), 241);
    EXPECT_GE(weathers.size(), 5);  // the seasons bring most of the catalogue round
    for (const ResidentVitals* v : h.vitals) {
        EXPECT_FALSE(v->is_dead);
        for (double vital : {v->hydration, v->satiety, v->energy, v->health}) {
            EXPECT_GE(vital, 0.0);
            EXPECT_LE(vital, 100.0);
        }
    }
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

// ---------------------------------------------------------------------------------------------
// The same seed and the same actions give the same game.

namespace {

Record play_scripted_week() {
    MainScreenGame h;
    h.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD);
    h.climate->set_fireplace_requested(true, h.inventory);
    h.inventory->add_item(QStringLiteral("clean_water"), 6);
    for (int d = 0; d < 7; ++d) {
        h.calendar->advance_minutes(240);  // an errand
        end_day(h);
        if (h.daily_survival->has_pending_shortage()) {
            const Record lean{{"lin", "conserve"}, {"chen", "withhold"}};
            if (!h.daily_survival->resolve_pending(allocation(lean, lean))) {
                const Record none{{"lin", "withhold"}, {"chen", "withhold"}};
                h.daily_survival->resolve_pending(allocation(none, none));
            }
        }
    }
    Record residents = Record::object();
    for (auto it = h.vitals.cbegin(); it != h.vitals.cend(); ++it)
        residents[to_std(it.key())] = it.value()->export_state();
    return Record{{"calendar", h.calendar->export_state()},
                  {"weather", h.weather->export_state()},
                  {"inventory", h.inventory->export_state()},
                  {"residents", residents},
                  {"tasks", h.tasks->get_task_assignments()},
                  {"daily_survival", h.daily_survival->export_state()},
                  {"mortality", h.mortality->export_state()},
                  {"fireplace", h.climate->export_state()},
                  {"gate", h.gate->export_state()},
                  {"threat", h.threat->export_state()},
                  {"recruitment", h.recruitment->export_state()},
                  {"buildings", h.progression->export_state()},
                  {"trace", rec::from_string_list(h.trace)}};
}

}  // namespace

TEST(DayCycle, TheSameSeedAndActionsGiveTheSameGameTwice) {
    ErrorLogCapture log;
    const Record first = play_scripted_week();
    const Record second = play_scripted_week();
    EXPECT_EQ(first, second);
    EXPECT_EQ(rec::get_int(first["calendar"], "day"), 8);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}
