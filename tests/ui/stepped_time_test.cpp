/*
 * Drives timers, frame callbacks and tweens from a time domain, mostly one set to manual, where
 * step() is what moves the clock. A single step may cross several deadlines and frames; callbacks
 * record the domain's time as they run, which shows that the clock stops at each event instead of
 * jumping to the end. The last tests use a domain in real time without running an event loop, and
 * so look only at what it has scheduled.
 */
#include "ui/stepped_time.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

// Must be manual before t0 is read, so that elapsed() counts stepped time only. The domain belongs
// to the fixture and outlives the timers and tweens local to a test body.
struct ManualDomain : ::testing::Test {
    TimeDomain domain;
    double t0 = 0.0;
    ManualDomain() {
        domain.set_manual(true);
        t0 = domain.now();
    }
    // Seconds since the test began; rounded so string checks read cleanly.
    double elapsed() const { return std::round((domain.now() - t0) * 1e6) / 1e6; }
};

// The second step runs from 0.49 to 2.49 and crosses all three deadlines. Each callback must see
// the clock at its own deadline, not at 2.49, and equal deadlines fire in the order they were
// started.
TEST_F(ManualDomain, TimersFireAtTheirDeadlinesInOrder) {
    QStringList fired;
    SteppedTimer late(domain), early(domain), tie(domain);
    for (auto* t : {&late, &early, &tie}) t->set_single_shot(true);
    QObject::connect(&late, &SteppedTimer::timeout,
                     [&] { fired << QStringLiteral("late@%1").arg(elapsed()); });
    QObject::connect(&early, &SteppedTimer::timeout,
                     [&] { fired << QStringLiteral("early@%1").arg(elapsed()); });
    QObject::connect(&tie, &SteppedTimer::timeout,
                     [&] { fired << QStringLiteral("tie@%1").arg(elapsed()); });
    late.start(1.5);
    early.start(0.5);
    tie.start(1.5);  // same deadline as `late`, started after it

    domain.step(0.49);
    EXPECT_TRUE(fired.isEmpty());
    domain.step(2.0);
    EXPECT_EQ(fired, (QStringList{"early@0.5", "late@1.5", "tie@1.5"}));
    EXPECT_FALSE(late.is_active());
    EXPECT_DOUBLE_EQ(elapsed(), 2.49);
}

TEST_F(ManualDomain, RepeatingTimerFiresOncePerIntervalAndRestartsFromNow) {
    SteppedTimer timer(domain);
    int count = 0;
    QObject::connect(&timer, &SteppedTimer::timeout, [&] { ++count; });
    timer.start(1.0);
    domain.step(3.5);
    EXPECT_EQ(count, 3);
    EXPECT_NEAR(timer.remaining(), 0.5, 1e-9);
    timer.start();  // a restart pushes the next timeout a whole interval away
    domain.step(0.9);
    EXPECT_EQ(count, 3);
    domain.step(0.1);
    EXPECT_EQ(count, 4);
    timer.stop();
    domain.step(5.0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(timer.remaining(), 0.0);
}

// A step can't work from a list of deadlines collected at its start: the second timer only gets
// its deadline, 1.25, while the first one's timeout runs, and it still lies before the step's end
// at 2.0.
TEST_F(ManualDomain, TimerStartedInsideATimeoutFiresWithinTheSameStep) {
    SteppedTimer first(domain), second(domain);
    first.set_single_shot(true);
    second.set_single_shot(true);
    std::vector<double> at;
    QObject::connect(&first, &SteppedTimer::timeout, [&] {
        at.push_back(elapsed());
        second.start(0.25);
    });
    QObject::connect(&second, &SteppedTimer::timeout, [&] { at.push_back(elapsed()); });
    first.start(1.0);
    domain.step(2.0);
    EXPECT_EQ(at, (std::vector<double>{1.0, 1.25}));
}

// Time stepped during a pause is dropped, not saved up: after resuming, the timer still needs its
// whole second and the frames add up to 1.0, not 6.0.
TEST_F(ManualDomain, PausedDomainFreezesTimersFramesAndTweens) {
    SteppedTimer timer(domain);
    timer.set_single_shot(true);
    int fired = 0;
    QObject::connect(&timer, &SteppedTimer::timeout, [&] { ++fired; });
    double frames = 0.0;
    FrameSubscription sub(domain, [&](double dt) { frames += dt; });
    sub.set_active(true);
    timer.start(1.0);
    domain.set_paused(true);
    domain.step(5.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(frames, 0.0);
    EXPECT_NEAR(timer.remaining(), 1.0, 1e-9);
    domain.set_paused(false);
    domain.step(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(frames, 1.0, 1e-9);
}

// A tenth of a second at sixty frames a second is exactly six slices. The count also catches a
// seventh sliver left over from rounding.
TEST_F(ManualDomain, FramesComeInSlicesOfAtMostOneSixtiethOnlyWhileActive) {
    std::vector<double> slices;
    FrameSubscription sub(domain, [&](double dt) { slices.push_back(dt); });
    domain.step(1.0);
    EXPECT_TRUE(slices.empty());
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);

    sub.set_active(true);
    domain.step(0.1);
    double sum = 0.0;
    for (double dt : slices) {
        EXPECT_LE(dt, TimeDomain::FRAME_SECONDS + 1e-12);
        sum += dt;
    }
    EXPECT_NEAR(sum, 0.1, 1e-9);
    EXPECT_EQ(slices.size(), 6u);

    slices.clear();
    sub.set_active(false);
    domain.step(1.0);
    EXPECT_TRUE(slices.empty());
}

// The deadline at 0.02 falls between the frame boundaries near 0.0167 and 0.0333. The timer must
// not wait for the next one, and frames must still reach the end of the step.
TEST_F(ManualDomain, TimerDeadlineSplitsAFrame) {
    std::vector<double> frame_times;
    FrameSubscription sub(domain, [&](double) { frame_times.push_back(elapsed()); });
    sub.set_active(true);
    SteppedTimer timer(domain);
    timer.set_single_shot(true);
    double fired_at = -1.0;
    QObject::connect(&timer, &SteppedTimer::timeout, [&] { fired_at = elapsed(); });
    timer.start(0.02);
    domain.step(0.05);
    EXPECT_DOUBLE_EQ(fired_at, 0.02);
    ASSERT_FALSE(frame_times.empty());
    EXPECT_DOUBLE_EQ(frame_times.back(), 0.05);
}

// start() applies the first value itself, before any step. The later step overshoots the end by
// far, yet the last value is exactly 10, finished comes once, and the tween gives its frame
// subscription back.
TEST_F(ManualDomain, TweenAppliesFromAtStartAndToAtTheEnd) {
    Tween tween(domain);
    std::vector<double> values;
    int finished = 0;
    QObject::connect(&tween, &Tween::finished, [&] { ++finished; });
    tween.start(0.0, 10.0, 0.5, Ease::Linear, [&](double v) { values.push_back(v); });
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.front(), 0.0);
    domain.step(0.25);
    EXPECT_NEAR(tween.value(), 5.0, 1e-9);
    EXPECT_TRUE(tween.is_running());
    domain.step(1.0);
    EXPECT_EQ(values.back(), 10.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween.is_running());
    EXPECT_EQ(domain.active_frame_subscriptions(), 0);
}

TEST_F(ManualDomain, KilledOrRestartedTweenDoesNotFinishTheOldRun) {
    Tween tween(domain);
    int finished = 0;
    QObject::connect(&tween, &Tween::finished, [&] { ++finished; });
    tween.start(0.0, 1.0, 0.1, Ease::Linear, [](double) {});
    tween.kill();
    domain.step(1.0);
    EXPECT_EQ(finished, 0);

    // A setter that restarts the tween on its last frame: only the new run finishes, later.
    bool restarted = false;
    // The setter runs inside the old run's last frame. Once it returns, the old run must notice it
    // was replaced, and neither report finished nor stop the new run. The exact comparison with
    // 1.0 relies on the end value being applied as given.
    tween.start(0.0, 1.0, 0.1, Ease::Linear, [&](double v) {
        if (v == 1.0 && !restarted) {
            restarted = true;
            tween.start(1.0, 2.0, 0.1, Ease::Linear, [](double) {});
        }
    });
    domain.step(0.1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tween.is_running());
    domain.step(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween.value(), 2.0);
}

// Input beyond 1 is held at the end value, so a late frame can't overshoot. Symmetry means values
// at equal distances from the middle add up to 1.
TEST(Ease, CurvesStartAtZeroEndAtOneAndSineIsSymmetric) {
    for (Ease e : {Ease::Linear, Ease::SineInOut, Ease::QuadOut, Ease::QuadIn, Ease::CubicOut}) {
        EXPECT_NEAR(ease_value(e, 0.0), 0.0, 1e-12);
        EXPECT_NEAR(ease_value(e, 1.0), 1.0, 1e-12);
        EXPECT_NEAR(ease_value(e, 2.0), 1.0, 1e-12);  // clamped
    }
    EXPECT_NEAR(ease_value(Ease::SineInOut, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(ease_value(Ease::SineInOut, 0.25) + ease_value(Ease::SineInOut, 0.75), 1.0, 1e-12);
}

// A deadline and frame ticking are separate: a timer 90 seconds away must not cause ticks. Pausing
// withdraws the pending deadline but the timer stays started, so resuming brings it back.
TEST(RealTimeDomain, IdleDomainSchedulesNothingAndAnimationsTickOnlyWhileActive) {
    TimeDomain domain;
    EXPECT_FALSE(domain.frame_ticking());
    EXPECT_FALSE(domain.has_pending_deadline());

    SteppedTimer timer(domain);
    timer.start(90.0);
    EXPECT_TRUE(domain.has_pending_deadline());
    EXPECT_FALSE(domain.frame_ticking());

    FrameSubscription sub(domain, [](double) {});
    sub.set_active(true);
    EXPECT_TRUE(domain.frame_ticking());
    sub.set_active(false);
    EXPECT_FALSE(domain.frame_ticking());

    domain.set_paused(true);
    EXPECT_FALSE(domain.has_pending_deadline());
    domain.set_paused(false);
    EXPECT_TRUE(domain.has_pending_deadline());
    timer.stop();
    EXPECT_FALSE(domain.has_pending_deadline());
}

// Timer and subscription outlive their domain here, so starting, activating and finally destroying
// them must all cope with its absence. A start then has no effect.
TEST(RealTimeDomain, DestroyingTheDomainFirstLeavesTimersInert) {
    auto* domain = new TimeDomain;
    SteppedTimer timer(*domain);
    FrameSubscription sub(*domain, [](double) {});
    delete domain;
    timer.start(1.0);
    sub.set_active(true);
    EXPECT_FALSE(timer.is_active());
    EXPECT_EQ(timer.remaining(), 0.0);
}

}  // namespace
