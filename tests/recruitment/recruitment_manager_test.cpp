/*
 * Drives RecruitmentManager through whole game days: people arrive at the door, over the radio or
 * during a search, and the player accepts, helps, refuses, rescues or abandons them. Days are
 * passed in by the caller, and random outcomes follow from the seed and a salt, so the tests can
 * recompute a draw and demand the exact result. A waiting visitor and a pending signal block each
 * other, which is why many tests clear one before asking for the next. The last tests cover the
 * exported section: round trips, older data, and refusals that must leave the manager as it was.
 */
#include "recruitment/recruitment_manager.h"

#include "building/hostile_values.h"
#include "common/game_data.h"
#include "common/seeded_random.h"
#include "residents/resident_vitals.h"
#include "support/qt_print.h"
#include "support/stock_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Loaded on the first call and then shared by the tests; it is const, so one test cannot alter it
// for the next.
std::shared_ptr<const RecruitmentConfig> shipped() {
    static const auto config = RecruitmentConfig::load();
    return config;
}

// Two candidates, so recruiting everyone is quick.
std::shared_ptr<const RecruitmentConfig> small_config() {
    auto profile = [](const char* id, const char* name) {
        return Record{{"resident_id", id},        {"display_name", name}, {"age", 30},
                      {"role_label", "侦察手"},   {"specialty", "潜行"},  {"portrait", "p.png"},
                      {"static_texture", "s.png"}};
    };
    // Only suri gets an entry in candidate_drawbacks, which lets a later test see that the text
    // for a signal is looked up by resident id.
    return std::make_shared<RecruitmentConfig>(RecruitmentConfig::from_record(
        Record{{"candidate_profiles", {profile("yun", "云岚"), profile("suri", "苏芮")}},
               {"candidate_drawbacks", {{"suri", "体格单薄"}}}}));
}

// The draw a decision makes, worked out independently of the manager.
double draw_real(qint64 seed, std::uint64_t salt) {
    // Must mirror the manager's mixing exactly, or the expectations built on it drift apart from
    // the game. Salt 3, for example, becomes 3 * 7919 + 97 = 23854 before it is combined with the
    // seed. The arithmetic is unsigned, so a large salt wraps around instead of overflowing.
    return SeededRandom(static_cast<std::uint64_t>(seed) ^ (salt * 7919u + 97u)).randf();
}

// Turns signals into short strings so that a test can compare both their order and their number.
// The connections capture this and have no context object, so they last as long as the manager
// does. Declare a Recorder after its manager, do not copy it, and let the manager emit nothing
// once it is gone. It sees only what happens after its construction, so tests create it late to
// skip the setup events.
struct Recorder {
    explicit Recorder(RecruitmentManager& m) {
        QObject::connect(&m, &RecruitmentManager::visitor_arrived, [this](const Record& r) {
            events << "visitor_arrived(" + rec::get_text(r, "resident_id") + ")";
        });
        QObject::connect(&m, &RecruitmentManager::visitor_resolved,
                         [this](const QString& outcome, const Record& entry) {
                             events << "visitor_resolved(" + outcome + ")";
                             last_entry = entry;
                         });
        QObject::connect(&m, &RecruitmentManager::signal_found, [this](const Record& r) {
            events << "signal_found(" + rec::get_text(r, "resident_id") + ")";
        });
        QObject::connect(&m, &RecruitmentManager::resident_recruited,
                         [this](const QString& id, const QString& source) {
                             events << "resident_recruited(" + id + "," + source + ")";
                         });
    }
    QStringList events;
    Record last_entry;
};

// initialize() sets the seed and the first day, and the manager is handed out only after that.
// With the shipped two-day delay, a start on day 1 makes visitors possible from day 3.
std::unique_ptr<RecruitmentManager> started(
    qint64 seed = 20260719, qint64 day = 1,
    std::shared_ptr<const RecruitmentConfig> c = shipped()) {
    auto m = std::make_unique<RecruitmentManager>(c);
    m->initialize(seed, day);
    return m;
}

// Brings a visitor to the door by waiting out the pity days.
void bring_visitor(RecruitmentManager& m) {
    // Begins with the current day, which may already be due. The loop ends only if a visitor can
    // come: with a signal pending, or with everyone recruited, advance_day() keeps returning an
    // empty record and this would run forever.
    for (qint64 day = m.current_absolute_day; m.pending_visitor.empty(); ++day) m.advance_day(day);
}

TEST(Recruitment, StartsWithTheFirstVisitorTwoDaysOut) {
    auto m = started();
    EXPECT_EQ(m->objectName(), "RecruitmentManager");
    EXPECT_EQ(m->seed, 20260719);
    EXPECT_EQ(m->next_visitor_eligible_day, 3);
    EXPECT_EQ(m->available_candidate_ids().size(), 19);
    EXPECT_TRUE(m->advance_day(2).empty());
    // A day below 1 is raised to 1, the lowest day that a saved section may hold as well.
    m->initialize(5, 0);
    EXPECT_EQ(m->current_absolute_day, 1);
}

TEST(Recruitment, VisitorChanceThenCertaintyAcrossSeeds) {
    int arrivals_by_draw = 0;
    for (qint64 seed = 1; seed <= 200; ++seed) {
        auto m = started(seed);
        m->advance_day(2);
        qint64 arrived_on = 0;
        for (qint64 day = 3; day <= 6 && !arrived_on; ++day) {
            const bool expected =
                day == 6 || draw_real(seed, static_cast<std::uint64_t>(day)) < 0.35;
            const Record visitor = m->advance_day(day);
            ASSERT_EQ(!visitor.empty(), expected) << "seed " << seed << " day " << day;
            if (!visitor.empty()) arrived_on = day;
        }
        ASSERT_NE(arrived_on, 0) << "seed " << seed;
        if (arrived_on < 6) ++arrivals_by_draw;
    }
    // About 145 of the 200 seeds are expected to get their visitor by a draw. The wide bounds
    // guard against a draw that hardly ever or nearly always succeeds, which the day-by-day
    // comparison would miss if both sides shared the mistake.
    EXPECT_GT(arrivals_by_draw, 80);  // about 1 - 0.65^3 of seeds
    EXPECT_LT(arrivals_by_draw, 160);
}

TEST(Recruitment, VisitorRecordAndTheFirstCandidate) {
    auto m = started();
    Recorder r(*m);
    bring_visitor(*m);
    const qint64 day = m->current_absolute_day;
    // The whole record is compared, so an extra field fails too. A visitor at the door has no
    // location_id, unlike one met while searching.
    EXPECT_EQ(m->pending_visitor, (Record{{"resident_id", "yun"},
                                          {"display_name", "云岚"},
                                          {"role_label", "拾荒者"},
                                          {"specialty", "废城搜索与负重"},
                                          {"drawback", "旧伤：战斗行动速度较慢"},
                                          {"source_id", "visitor"},
                                          {"absolute_day", day}}));
    EXPECT_EQ(r.events, QStringList{"visitor_arrived(yun)"});
    EXPECT_TRUE(m->advance_day(day + 1).empty());  // one at a time
}

TEST(Recruitment, AnsweredVisitorStartsTheGap) {
    auto m = started();
    // Days may be skipped: 9 is past the certain day 6, so this single call brings the visitor
    // without depending on a draw.
    m->advance_day(9);  // long past the pity days
    ASSERT_FALSE(m->pending_visitor.empty());
    // Time moves on while a visitor waits, and the gap counts from the day of the answer, not of
    // the arrival.
    m->advance_day(10);
    Recorder r(*m);
    ASSERT_TRUE(m->refuse_visitor());
    // Two full days stay free after the answer on day 10, so 10 + 2 + 1 = 13. Arriving on day 9
    // would have given 12 had the gap started there.
    EXPECT_EQ(m->next_visitor_eligible_day, 13);
    EXPECT_EQ(rec::get_text(r.last_entry, "outcome"), "refused");
    EXPECT_EQ(rec::get_int(r.last_entry, "resolved_absolute_day"), 10);
    EXPECT_EQ(m->visitor_history.size(), 1u);
    EXPECT_TRUE(m->advance_day(11).empty());
    EXPECT_TRUE(m->advance_day(12).empty());
    // Day 16 is 13 plus the 3 pity days, so the arrival is certain and the test needs no
    // particular seed.
    EXPECT_FALSE(m->advance_day(16).empty());                            // pity reached
    EXPECT_EQ(rec::get_text(m->pending_visitor, "resident_id"), "yun");  // refused ones come again
}

TEST(Recruitment, ListenersGetACopyTheyMayAnswerAt) {
    // A listener that answers at once must still see, and the caller still get, the event.
    auto m = started();
    QStringList seen;
    // Refusing inside the listener empties pending_visitor before the id is read. If the signal
    // passed a reference to that member, the next line would see an empty record; the value
    // returned by advance_day() has to survive for the same reason.
    QObject::connect(m.get(), &RecruitmentManager::visitor_arrived, [&](const Record& visitor) {
        m->refuse_visitor();
        seen << rec::get_text(visitor, "resident_id");
    });
    QObject::connect(m.get(), &RecruitmentManager::signal_found, [&](const Record& signal) {
        m->abandon_signal();
        seen << rec::get_text(signal, "location_id");
    });
    Record returned;
    for (qint64 day = 3; day <= 6 && returned.empty(); ++day) returned = m->advance_day(day);
    EXPECT_EQ(rec::get_text(returned, "resident_id"), "yun");
    EXPECT_TRUE(m->pending_visitor.empty());
    ASSERT_TRUE(rec::get_flag(m->scan_signal(m->current_absolute_day), "success"));
    bool met = false;
    // Three tries are enough because the third search in a row is certain to meet someone. The
    // result must be true even though the listener has already sent that person away by the time
    // the call returns.
    for (qint64 day = 20; day < 23 && !met; ++day)
        met = m->discover_search_candidate("apartment", day);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], "yun");
    EXPECT_TRUE(shipped()->signal_location_ids.contains(seen[1]));
    EXPECT_EQ(seen[2], "yun");
}

TEST(Recruitment, AcceptNeedsABedWaterAndFoodAndConsumesNothing) {
    auto m = started();
    bring_visitor(*m);
    // Food is the sum over different items: 2 + 2 + 2 = 6 just meets the minimum, as does the
    // water. The two stocks after it each fall one unit short on one side, so a refusal can be
    // traced to that side.
    auto enough =
        make_stock({{"clean_water", 6}, {"canned_food", 2}, {"dried_meat", 2}, {"energy_bar", 2}});
    auto thirsty = make_stock({{"clean_water", 5}, {"canned_food", 6}});
    auto hungry = make_stock({{"clean_water", 6}, {"canned_food", 5}});
    // The numbers are the living residents and then the beds. One more person must fit, so 2 of 4
    // passes the bed check and 4 of 4 does not; without the last argument the configured capacity
    // applies.
    EXPECT_FALSE(m->can_accept(thirsty.get(), 2, 4));
    EXPECT_FALSE(m->can_accept(hungry.get(), 2, 4));
    EXPECT_FALSE(m->can_accept(enough.get(), 4, 4));  // beds full
    EXPECT_FALSE(m->can_accept(enough.get(), 3));     // the configured 3 beds
    EXPECT_FALSE(m->can_accept(nullptr, 0, 4));
    EXPECT_FALSE(m->accept_visitor(enough.get(), 4, 4));
    EXPECT_FALSE(m->pending_visitor.empty());

    // Water and food are a condition for joining, not a price, so the exported stock must be
    // identical afterwards.
    const Record stock_before = enough->export_state();
    Recorder r(*m);
    ASSERT_TRUE(m->accept_visitor(enough.get(), 2, 4));
    EXPECT_EQ(enough->export_state(), stock_before);
    // The visit is closed before the recruitment is announced, so listeners to resident_recruited
    // can rely on the visit having been reported first.
    EXPECT_EQ(r.events,
              (QStringList{"visitor_resolved(accepted)", "resident_recruited(yun,visitor)"}));
    EXPECT_EQ(m->recruited_ids, QStringList{"yun"});
    EXPECT_EQ(m->recruited_absolute_day, m->current_absolute_day);
    EXPECT_TRUE(m->pending_visitor.empty());
    EXPECT_FALSE(m->available_candidate_ids().contains("yun"));
}

TEST(Recruitment, HelpingNeedsABandage) {
    auto m = started();
    bring_visitor(*m);
    // Failing for want of a bandage must not use up the visit: the visitor stays and no history
    // entry is written, so the player can still choose another answer.
    auto none = make_stock();
    EXPECT_FALSE(m->help_visitor(none.get()));
    EXPECT_FALSE(m->help_visitor(nullptr));
    EXPECT_FALSE(m->pending_visitor.empty());
    EXPECT_TRUE(m->visitor_history.empty());

    auto stock = make_stock({{"bandage", 2}});
    Recorder r(*m);
    ASSERT_TRUE(m->help_visitor(stock.get()));
    // Exactly one bandage is spent, and helping ends the visit without recruiting, so the same
    // person remains a candidate.
    EXPECT_EQ(stock->get_quantity("bandage"), 1);
    EXPECT_EQ(r.events, QStringList{"visitor_resolved(helped)"});
    EXPECT_TRUE(m->recruited_ids.isEmpty());
    EXPECT_FALSE(m->refuse_visitor());  // nobody waits any more
}

// When several reasons apply, the order decides which one the player sees: everyone recruited,
// then cooldown, then already scanned today, then a pending event. On day 1 the second scan has
// both of the last two against it and reports the scan; on day 2 only the pending signal is left.
// A refused scan costs no pressure.
TEST(Recruitment, ScanRefusalsInOrder) {
    auto m = started();
    Recorder r(*m);
    const Record found = m->scan_signal(1);
    EXPECT_EQ(found, (Record{{"success", true}, {"reason", "ok"}, {"pressure_cost", 8}}));
    EXPECT_EQ(r.events, QStringList{"signal_found(yun)"});
    EXPECT_EQ(m->scan_count, 1);
    EXPECT_EQ(m->last_scan_day, 1);
    EXPECT_EQ(rec::get_text(m->pending_signal, "source_id"), "radio");
    EXPECT_TRUE(
        shipped()->signal_location_ids.contains(rec::get_text(m->pending_signal, "location_id")));
    EXPECT_EQ(
        m->scan_signal(1),
        (Record{{"success", false}, {"reason", "already_scanned_today"}, {"pressure_cost", 0}}));
    EXPECT_EQ(rec::get_text(m->scan_signal(2), "reason"), "pending_event");

    auto visited = started();
    bring_visitor(*visited);
    EXPECT_EQ(rec::get_text(visited->scan_signal(visited->current_absolute_day), "reason"),
              "pending_event");
}

// Both ways of ending a signal lead to the same wait. With a scan on day 4 and a two-day cooldown,
// days 5 and 6 are blocked and 4 + 2 + 1 = 7 is the first free day.
TEST(Recruitment, AbandonAndRescueStartTheCooldown) {
    for (const bool rescue : {false, true}) {
        SCOPED_TRACE(rescue ? "rescue" : "abandon");
        auto m = started();
        ASSERT_TRUE(rec::get_flag(m->scan_signal(4), "success"));
        if (rescue) {
            ResidentVitals rescuer;
            ASSERT_TRUE(m->rescue_signal(&rescuer, 2, 4));
        } else {
            ASSERT_TRUE(m->abandon_signal(4));
        }
        EXPECT_EQ(m->scan_cooldown_until_day, 7);
        // The cooldown answers ahead of the scan already made that day.
        EXPECT_EQ(rec::get_text(m->scan_signal(4), "reason"), "cooldown");
        EXPECT_EQ(rec::get_text(m->scan_signal(5), "reason"), "cooldown");
        EXPECT_EQ(rec::get_text(m->scan_signal(6), "reason"), "cooldown");
        // The refused scan on day 6 has still moved today forward, so 7 - 6 = 1 day remains;
        // counted from day 4 it would be 3.
        EXPECT_EQ(rec::get_int(m->status_snapshot(nullptr, 2, 4), "cooldown_remaining"), 1);
        EXPECT_TRUE(rec::get_flag(m->scan_signal(7), "success"));
    }
    auto m = started();
    EXPECT_FALSE(m->abandon_signal(9));
    EXPECT_EQ(m->current_absolute_day, 1);  // a refused abandon leaves today alone
    m->scan_signal(3);
    // Today is 3 because the scan set it, so the cooldown ends on 3 + 2 + 1 = 6.
    ASSERT_TRUE(m->abandon_signal());  // without a day, today stays
    EXPECT_EQ(m->scan_cooldown_until_day, 6);
}

TEST(Recruitment, RescueEnergyAndBeds) {
    struct Case {
        double energy;
        bool dying;
        int living;
        bool ok;
    };
    // Each refusal breaks one condition while the others hold: too little energy, a dying rescuer
    // with plenty of energy, or 4 residents in 4 beds.
    const Case cases[] = {{18.0, false, 2, true},
                          // Rounding left over from earlier energy changes does not block it.
                          {18.0 - 1e-9, false, 2, true},
                          {17.9, false, 2, false},
                          {100.0, true, 2, false},
                          {100.0, false, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        auto m = started();
        m->scan_signal(2);
        ResidentVitals rescuer;
        rescuer.energy = c.energy;
        if (c.dying) {
            rescuer.health = 0.0;
            ASSERT_TRUE(rescuer.enter_dying(5, "combat"));
        }
        // Read after enter_dying(), so a change made by that call is not mistaken for energy spent
        // on the refused rescue.
        const double before = rescuer.energy;
        Recorder r(*m);
        EXPECT_EQ(m->rescue_signal(&rescuer, c.living, 4), c.ok);
        if (c.ok) {
            // Holds for 18 - 1e-9 as well: subtracting 18 would leave a tiny negative number,
            // which this comparison rejects, so the result has to stop at zero.
            EXPECT_DOUBLE_EQ(rescuer.energy, 0.0);
            EXPECT_EQ(r.events, QStringList{"resident_recruited(yun,radio_rescue)"});
            EXPECT_TRUE(m->pending_signal.empty());
        } else {
            EXPECT_DOUBLE_EQ(rescuer.energy, before);
            EXPECT_TRUE(r.events.isEmpty());
            // A refused rescue keeps the signal, so it can be tried again with another rescuer or
            // after a bed becomes free.
            EXPECT_FALSE(m->pending_signal.empty());
        }
    }
    auto m = started();
    ResidentVitals rescuer;
    // Energy and beds are in order here, which leaves the absent signal as the reason for the
    // refusal, and the null rescuer in the call below it.
    EXPECT_FALSE(m->rescue_signal(&rescuer, 0, 4));  // no signal
    m->scan_signal(2);
    EXPECT_FALSE(m->rescue_signal(nullptr, 0, 4));
}

TEST(Recruitment, SearchingMeetsSurvivorsWithPity) {
    auto m = started();
    // A search in a place that offers no survivors must not touch the counters. Counting it would
    // bring pity closer and shift the salt of later draws.
    EXPECT_FALSE(m->discover_search_candidate("hospital", 2));
    EXPECT_EQ(m->search_count, 0);
    EXPECT_EQ(m->searches_since_candidate, 0);

    // Three eligible searches always meet someone; the draws decide the earlier ones.
    qint64 day = 2;
    bool met = false;
    for (int search = 1; search <= 3 && !met; ++search, ++day) {
        // The salt uses the count from before the search, so it has to be read before the call.
        // The first search, on day 2 with count 0, gives 17011 + 862 + 0 = 17873; a second on day
        // 3 gives 17011 + 1293 + 3571 = 21875.
        const qint64 count_before = m->search_count;
        const bool expected =
            search == 3 || draw_real(m->seed, 17011u + 431u * day + 3571u * count_before) < 0.3;
        met = m->discover_search_candidate("pharmacy", day);
        EXPECT_EQ(met, expected) << "search " << search;
    }
    ASSERT_TRUE(met);
    EXPECT_EQ(m->searches_since_candidate, 0);
    EXPECT_EQ(rec::get_text(m->pending_visitor, "source_id"), "search");
    EXPECT_EQ(rec::get_text(m->pending_visitor, "location_id"), "pharmacy");
    EXPECT_EQ(rec::get_text(m->pending_visitor, "resident_id"), "yun");
    const qint64 counted = m->search_count;
    // With a visitor already waiting the search is not counted either, so an unanswered visit does
    // not use up pity.
    EXPECT_FALSE(m->discover_search_candidate("pharmacy", day));  // someone already waits
    EXPECT_EQ(m->search_count, counted);

    Recorder r(*m);
    auto stock = make_stock({{"clean_water", 6}, {"canned_food", 6}});
    ASSERT_TRUE(m->accept_visitor(stock.get(), 2, 4));
    // The source stored with the visitor travels on into the recruitment event, so a person met on
    // a search is not reported as one who came to the door.
    EXPECT_EQ(r.events.last(), "resident_recruited(yun,search)");
}

// While yun is available she is offered without a draw, so she must join first. After that the
// resident and the place are picked with separate salts, 31013 + 7001 + 97 = 38111 and 7001 + 1252
// + 7919 = 16172. Changing either formula changes which people existing seeds produce.
TEST(Recruitment, LaterCandidatesAreDrawnBySalt) {
    auto m = started();
    ResidentVitals rescuer;
    m->scan_signal(1);
    ASSERT_TRUE(m->rescue_signal(&rescuer, 2, 40));  // yun joins
    // Day 4 is the first day the rescue on day 1 allows: 1 + 2 + 1.
    ASSERT_TRUE(rec::get_flag(m->scan_signal(4), "success"));
    // Dropping the first entry leaves 18 candidates in roster order. The index below runs from 0
    // to 17 with both ends included, so the order of this list matters as much as the draw.
    const QStringList available = shipped()->candidate_ids().mid(1);
    SeededRandom rng(static_cast<std::uint64_t>(m->seed) ^
                     ((31013u + 7001u + 97u * 1u) * 7919u + 97u));
    EXPECT_EQ(rec::get_text(m->pending_signal, "resident_id"),
              available.at(static_cast<int>(rng.randi_range(0, available.size() - 1))));
    SeededRandom loc(static_cast<std::uint64_t>(m->seed) ^
                     ((7001u + 313u * 4u + 7919u * 1u) * 7919u + 97u));
    EXPECT_EQ(rec::get_text(m->pending_signal, "location_id"),
              shipped()->signal_location_ids.at(static_cast<int>(loc.randi_range(0, 2))));
}

// A pending signal holds visitors back but does not stop their clock. Eligibility stays at day 3,
// certainty is reached on day 6, and the visitor comes on day 9. If abandoning a signal restarted
// the visitor gap, day 9 would stay empty.
TEST(Recruitment, WaitingGrowsWhileASignalIsPending) {
    auto m = started();
    m->scan_signal(2);
    for (qint64 day = 3; day <= 8; ++day) EXPECT_TRUE(m->advance_day(day).empty());
    ASSERT_TRUE(m->abandon_signal(8));
    EXPECT_FALSE(m->advance_day(9).empty());  // pity already reached: arrives without a draw
}

TEST(Recruitment, EverybodyRecruitedStaysIdle) {
    auto m = started(20260719, 1, small_config());
    ResidentVitals rescuer;
    m->scan_signal(1);
    ASSERT_TRUE(m->rescue_signal(&rescuer, 2, 10));
    // The first rescue cost 18 energy; topping it up keeps the second one from depending on the
    // starting value.
    rescuer.energy = 100;
    m->scan_signal(4);
    EXPECT_EQ(rec::get_text(m->pending_signal, "drawback"), "体格单薄");
    EXPECT_EQ(rec::get_text(m->pending_signal, "role_label"), "侦察手");
    ASSERT_TRUE(m->rescue_signal(&rescuer, 3, 10));
    EXPECT_EQ(m->recruited_ids, (QStringList{"yun", "suri"}));
    EXPECT_TRUE(m->is_all_candidates_recruited());
    for (qint64 day = 5; day < 15; ++day) EXPECT_TRUE(m->advance_day(day).empty());
    // Set by hand to make two refusals apply at once, which shows that all_recruited is answered
    // ahead of the cooldown.
    m->scan_cooldown_until_day = 99;
    EXPECT_EQ(rec::get_text(m->scan_signal(15), "reason"), "all_recruited");
    EXPECT_FALSE(m->discover_search_candidate("supermarket", 15));
    EXPECT_TRUE(rec::get_flag(m->status_snapshot(nullptr, 4), "all_recruited"));

    // The default constructor leaves the manager without a configuration. Calls must then report
    // nobody instead of reading through a null pointer.
    RecruitmentManager bare;  // no configuration: nobody to offer
    bare.initialize(1, 1);
    EXPECT_TRUE(bare.available_candidate_ids().isEmpty());
    EXPECT_TRUE(bare.advance_day(9).empty());
}

// Plays 60 days twice and compares both the order of recruitment and the full exported state, so a
// hidden source of randomness shows up even if the same people join. At least five recruits are
// required, because two empty logs would match as well.
TEST(Recruitment, SameSeedSameGame) {
    auto play = [](qint64 seed) {
        auto m = started(seed);
        QStringList log;
        QObject::connect(m.get(), &RecruitmentManager::resident_recruited,
                         [&](const QString& id, const QString&) { log << id; });
        auto stock = make_stock({{"clean_water", 99}, {"canned_food", 99}, {"bandage", 99}});
        ResidentVitals rescuer;
        for (qint64 day = 1; day <= 60; ++day) {
            m->advance_day(day);
            // The visitor is answered before the scan, since a waiting one would block it. The
            // search comes last, so whoever it finds waits until the next day's turn.
            if (!m->pending_visitor.empty()) {
                // At most 20 of the 60 days are divisible by 3, so the 99 bandages cannot run out
                // and change the course of the game.
                if (day % 3 == 0)
                    m->help_visitor(stock.get());
                else
                    m->accept_visitor(stock.get(), 2, 40);
            }
            m->scan_signal(day);
            if (!m->pending_signal.empty() && day % 2 == 0) {
                rescuer.energy = 100;
                m->rescue_signal(&rescuer, 2, 40);
            }
            m->discover_search_candidate("apartment", day);
        }
        return std::make_pair(log, m->export_state());
    };
    const auto a = play(77);
    EXPECT_EQ(a, play(77));
    EXPECT_GE(a.first.size(), 5);
    EXPECT_NE(a.first, play(78).first);
}

TEST(Recruitment, StatusSnapshot) {
    auto m = started();
    m->scan_signal(1);
    auto stock =
        make_stock({{"clean_water", 4}, {"energy_bar", 3}, {"dried_meat", 1}, {"bandage", 2}});
    const Record s = m->status_snapshot(stock.get(), 2, 4);
    // Food is 3 + 1 = 4, and no visitor is waiting, so can_accept is false although a bed is free.
    // The scan on day 1 makes scan_available false through scanned_today, while the cooldown is
    // still 0 because the signal has not been ended.
    EXPECT_EQ(s, (Record{{"all_recruited", false},
                         {"recruited_count", 0},
                         {"candidate_count", 19},
                         {"pending_visitor", Record::object()},
                         {"pending_signal", m->pending_signal},
                         {"can_accept", false},
                         {"clean_water", 4},
                         {"food", 4},
                         {"bed_capacity", 4},
                         {"has_spare_bed", true},
                         {"minimum_clean_water", 6},
                         {"minimum_food", 6},
                         {"help_item_count", 2},
                         {"scan_available", false},
                         {"scanned_today", true},
                         {"cooldown_remaining", 0},
                         {"scan_pressure_cost", 8},
                         {"rescue_energy_cost", 18}}));
    EXPECT_EQ(rec::get_int(m->status_snapshot(nullptr, 3), "bed_capacity"), 3);
    // The fallback is true, so the check fails if the key is absent instead of passing by
    // accident.
    EXPECT_FALSE(rec::get_flag(m->status_snapshot(nullptr, 3), "has_spare_bed", true));
    auto fresh = started();
    EXPECT_TRUE(rec::get_flag(fresh->status_snapshot(nullptr, 2), "scan_available"));
}

// Builds a section with a history entry and one occupied pending slot. Starting on day 2, the
// visitor comes between day 4 and day 7, so day 9 lies safely after it. If the search meets
// someone, the scan is refused; otherwise the scan finds a signal.
Record busy_section() {
    auto m = started(991, 2);
    auto stock = make_stock({{"bandage", 1}});
    bring_visitor(*m);
    m->help_visitor(stock.get());
    m->discover_search_candidate("supermarket", 9);
    m->scan_signal(9);
    if (m->pending_visitor.empty()) m->scan_signal(9);
    return m->export_state();
}

TEST(Recruitment, SaveRoundTrip) {
    const Record fresh = started()->export_state();
    QStringList keys;
    for (const auto& [key, unused] : fresh.items()) keys << to_qstring(key);
    // Compares the keys in order, so adding, renaming or moving a field of the saved section has
    // to be a deliberate change here too.
    EXPECT_EQ(keys,
              (QStringList{"seed", "current_absolute_day", "recruited_ids", "pending_visitor",
                           "pending_signal", "visitor_history", "next_visitor_eligible_day",
                           "scan_count", "search_count", "searches_since_candidate",
                           "recruited_absolute_day", "last_scan_day", "scan_cooldown_until_day"}));
    auto joined = started(5, 1);
    ResidentVitals rescuer;
    // The rescue on day 3 blocks scanning until day 6, so the scan on day 7 succeeds and this
    // state holds a recruited resident and a new signal together.
    joined->scan_signal(3);
    joined->rescue_signal(&rescuer, 2, 9);
    joined->scan_signal(7);
    for (const Record& state : {fresh, busy_section(), joined->export_state()}) {
        Record parsed;
        QString error;
        // Goes through real text, so values that change type or precision when written and read
        // back are caught. The manager starts from another seed, which restoring has to replace.
        ASSERT_TRUE(parse_record_text(rec::dump(state).toUtf8(), parsed, error));
        RecruitmentManager loaded(shipped());
        loaded.initialize(1, 1);
        EXPECT_TRUE(loaded.state_validation_errors(parsed).isEmpty())
            << loaded.state_validation_errors(parsed).join("\n").toStdString();
        ASSERT_TRUE(loaded.restore_state(parsed));
        EXPECT_EQ(loaded.export_state(), state);
    }
}

TEST(Recruitment, OlderSectionWithoutScanDaysLoads) {
    Record state = started()->export_state();
    state.erase("last_scan_day");
    state.erase("scan_cooldown_until_day");
    RecruitmentManager m(shipped());
    // A leftover value shows that absent scan days are reset to 0 and not simply left as they
    // were. These two fields may be absent; the counters and days tested further down may not.
    m.scan_cooldown_until_day = 40;
    EXPECT_TRUE(m.state_validation_errors(state).isEmpty());
    ASSERT_TRUE(m.restore_state(state));
    EXPECT_EQ(m.last_scan_day, 0);
    EXPECT_EQ(m.scan_cooldown_until_day, 0);
}

TEST(Recruitment, BrokenSectionsAreRefusedAndNothingChanges) {
    struct Case {
        const char* patch;
        QStringList errors;
    };
    // Each patch replaces whole top-level keys of a valid section, so the listed errors come from
    // the patch alone. Each bad entry in recruited_ids gives its own message: lin is no candidate
    // and 3 is no text. An explicit null counts as the wrong type. In the last case the location
    // is a known one, so only the residents are reported.
    const Case cases[] = {
        {R"({"recruited_ids": "yun"})", {"recruitment.recruited_ids must be an Array"}},
        {R"({"recruited_ids": ["yun", "lin", 3]})",
         {"recruitment contains an unknown resident", "recruitment contains an unknown resident"}},
        {R"({"pending_visitor": [], "pending_signal": null, "visitor_history": {}})",
         {"recruitment.pending_visitor must be a Dictionary",
          "recruitment.pending_signal must be a Dictionary",
          "recruitment.visitor_history must be an Array"}},
        {R"({"next_visitor_eligible_day": 0, "scan_count": -1, "search_count": -2,
             "recruited_absolute_day": -1, "last_scan_day": -1, "scan_cooldown_until_day": -1,
             "current_absolute_day": 0})",
         {"recruitment.next_visitor_eligible_day must be >= 1",
          "recruitment.scan_count must be >= 0", "recruitment search counters must be >= 0",
          "recruitment.recruited_absolute_day must be >= 0",
          "recruitment.last_scan_day must be >= 0",
          "recruitment.scan_cooldown_until_day must be >= 0",
          "recruitment.current_absolute_day must be >= 1"}},
        {R"({"pending_signal": {"resident_id": "suri", "source_id": "radio", "location_id": "hospital"}})",
         {"recruitment pending signal uses an unknown location"}},
        {R"({"pending_visitor": {"resident_id": "chen"}, "pending_signal": {"resident_id": "x", "location_id": "pharmacy"}})",
         {"recruitment.pending_visitor uses an unknown resident",
          "recruitment.pending_signal uses an unknown resident"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        Record state = started()->export_state();
        state.update(Record::parse(c.patch));
        auto m = started(3, 4);
        // Gives the manager a signal and a scan count of its own, so a refused section that was
        // partly applied, or a reset to defaults, would show in the comparison.
        m->scan_signal(4);
        const Record before = m->export_state();
        EXPECT_EQ(m->state_validation_errors(state), c.errors);
        EXPECT_FALSE(m->restore_state(state));
        EXPECT_EQ(m->export_state(), before);
    }
    // Here an absent number is reported with the same message as one out of range.
    Record missing = started()->export_state();
    for (const char* key : {"next_visitor_eligible_day", "scan_count", "current_absolute_day"})
        missing.erase(key);
    EXPECT_EQ(started()->state_validation_errors(missing),
              (QStringList{"recruitment.next_visitor_eligible_day must be >= 1",
                           "recruitment.scan_count must be >= 0",
                           "recruitment.current_absolute_day must be >= 1"}));
}

// History is lenient where the pending entries are strict: the number and the text are dropped,
// the one record stays, and the section still loads. An absent seed becomes 0 without an error.
TEST(Recruitment, RestoreSkipsHistoryThatIsNoRecord) {
    Record state = started()->export_state();
    state["visitor_history"] = {Record{{"resident_id", "yun"}, {"outcome", "refused"}}, 5, "x"};
    state.erase("seed");
    RecruitmentManager m(shipped());
    ASSERT_TRUE(m.restore_state(state));
    EXPECT_EQ(m.visitor_history.size(), 1u);
    EXPECT_EQ(m.seed, 0);
}

// Puts each hostile value into each field in turn. Some combinations are acceptable and load, so
// the test does not demand a refusal; it demands that a refusal changes nothing.
TEST(Recruitment, HostileValuesNeverThrowAndRefusalsChangeNothing) {
    const Record base = busy_section();
    for (const auto& [key, unused] : base.items()) {
        for (const Record& value : hostile_values()) {
            SCOPED_TRACE(key + " = " + value.dump());
            Record state = base;
            state[key] = value;
            auto m = started(3, 4);
            m->scan_signal(4);
            const Record before = m->export_state();
            bool restored = false;
            EXPECT_NO_THROW(restored = m->restore_state(state));
            if (!restored) {
                EXPECT_EQ(m->export_state(), before);
            }
            // Runs after successful restores too, because a strange value that was let in must not
            // make a later read throw.
            EXPECT_NO_THROW(m->status_snapshot(nullptr, 2, 4));
        }
    }
}

}  // namespace
