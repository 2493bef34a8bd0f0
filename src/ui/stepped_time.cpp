/*
 * Keeps one clock, base_ plus the wall time since wall_ last restarted, and drives timers and
 * frame callbacks from it. In real time, reschedule() arms one Qt timer for the nearest deadline
 * and runs a 16 ms one while a subscription is active. step() does the delivering itself, moving
 * the clock from event to event, and holds rescheduling back until it ends. Timers and
 * subscriptions register with the domain when built and leave it when destroyed; a Tween owns a
 * subscription and turns each frame's dt into an eased value.
 */
#include "ui/stepped_time.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Deadlines computed by adding intervals drift by a few ulps; within this they count as reached.
constexpr double kDeadlineSlack = 1e-9;
// A repeating timer with no interval would fire forever within one step.
constexpr double kMinRepeatInterval = 0.001;

}  // namespace

TimeDomain::TimeDomain(QObject* parent) : QObject(parent) {
    wall_.start();
    deadline_timer_.setSingleShot(true);
    deadline_timer_.setTimerType(Qt::PreciseTimer);
    frame_timer_.setTimerType(Qt::PreciseTimer);
    frame_timer_.setInterval(16);
    connect(&deadline_timer_, &QTimer::timeout, this, &TimeDomain::on_real_deadline);
    connect(&frame_timer_, &QTimer::timeout, this, &TimeDomain::on_real_frame);
}

TimeDomain::~TimeDomain() {
    // Timers and subscriptions may outlive the domain; with the pointer cleared they no longer
    // call into it.
    for (SteppedTimer* timer : timers_) timer->domain_ = nullptr;
    for (FrameSubscription* sub : subscriptions_) sub->domain_ = nullptr;
}

double TimeDomain::now() const {
    if (!runs_in_real_time()) return base_;
    return base_ + static_cast<double>(wall_.nsecsElapsed()) / 1e9;
}

void TimeDomain::set_manual(bool manual) {
    if (manual == manual_) return;
    // Bank the time under the old mode before the flag changes: afterwards now() would drop the
    // wall time just run, or on resuming add the whole paused stretch.
    base_ = now();
    manual_ = manual;
    wall_.restart();
    reschedule();
}

void TimeDomain::set_paused(bool paused) {
    if (paused == paused_) return;
    base_ = now();
    paused_ = paused;
    wall_.restart();
    // The frame that resumes must not see the paused stretch.
    frame_time_ = base_;
    reschedule();
    emit paused_changed(paused_);
}

int TimeDomain::active_frame_subscriptions() const {
    return static_cast<int>(std::count_if(subscriptions_.begin(), subscriptions_.end(),
                                          [](const FrameSubscription* s) { return s->active_; }));
}

void TimeDomain::step(double seconds) {
    // Written as a negated comparison so that NaN is turned away too. A step() called from a
    // callback of a running step is ignored.
    if (!(seconds > 0.0) || stepping_ || paused_) return;
    stepping_ = true;
    double current = now();
    const double target = current + seconds;
    base_ = current;
    wall_.restart();
    if (active_frame_subscriptions() == 0) frame_time_ = current;
    while (current < target) {
        double next = target;
        const bool framing = active_frame_subscriptions() > 0;
        // With no timer due, step(0.04) from a fresh frame clock delivers two frames of 1/60 s and
        // a last one of about 0.0067 s at the target.
        if (framing) next = std::min(next, std::max(frame_time_, current) + FRAME_SECONDS);
        if (SteppedTimer* due = earliest_due(next)) next = std::max(current, due->deadline_);
        // Rounding can leave a sliver before the target; snapping to it avoids one more pass with
        // a dt near zero.
        if (target - next < kDeadlineSlack) next = target;
        current = next;
        base_ = current;
        wall_.restart();
        if (framing) {
            if (current - frame_time_ >= FRAME_SECONDS - kDeadlineSlack || current >= target)
                deliver_frame(current);
        } else {
            // With nothing animating, the frame clock simply follows, so an animation started by a
            // timer below does not count the time before it.
            frame_time_ = current;
        }
        // Timers come after the frame of the same instant, as in on_real_frame().
        fire_due(current);
    }
    stepping_ = false;
    reschedule();
}

void TimeDomain::add_timer(SteppedTimer* timer) { timers_.append(timer); }

void TimeDomain::remove_timer(SteppedTimer* timer) {
    timers_.removeAll(timer);
    reschedule();
}

void TimeDomain::add_subscription(FrameSubscription* sub) { subscriptions_.append(sub); }

void TimeDomain::remove_subscription(FrameSubscription* sub) {
    subscriptions_.removeAll(sub);
    reschedule();
}

void TimeDomain::subscription_activated() {
    // The first animation after a quiet spell starts its clock now, not at the last frame.
    if (active_frame_subscriptions() == 1 && !frame_timer_.isActive()) frame_time_ = now();
    reschedule();
}

void TimeDomain::reschedule() {
    // Callbacks inside a step may start and stop timers freely; step() calls this once when it is
    // done.
    if (stepping_) return;
    if (!runs_in_real_time()) {
        deadline_timer_.stop();
        frame_timer_.stop();
        return;
    }
    const SteppedTimer* earliest = nullptr;
    for (const SteppedTimer* timer : timers_) {
        if (!timer->active_) continue;
        if (!earliest || timer->deadline_ < earliest->deadline_) earliest = timer;
    }
    if (earliest) {
        const double wait = std::max(0.0, earliest->deadline_ - now());
        // Rounded up, since waking early would find nothing due: 0.0123 s left becomes 13 ms. The
        // cap keeps the cast within int; a wait cut short by it just reschedules on waking.
        deadline_timer_.start(static_cast<int>(std::min(std::ceil(wait * 1000.0), 2.0e9)));
    } else {
        deadline_timer_.stop();
    }
    if (active_frame_subscriptions() > 0) {
        if (!frame_timer_.isActive()) {
            frame_time_ = now();
            frame_timer_.start();
        }
    } else {
        frame_timer_.stop();
    }
}

SteppedTimer* TimeDomain::earliest_due(double limit) const {
    SteppedTimer* best = nullptr;
    for (SteppedTimer* timer : timers_) {
        if (!timer->active_ || timer->deadline_ > limit + kDeadlineSlack) continue;
        // Equal deadlines go in the order the timers were started.
        if (!best || timer->deadline_ < best->deadline_ ||
            (timer->deadline_ == best->deadline_ && timer->sequence_ < best->sequence_))
            best = timer;
    }
    return best;
}

void TimeDomain::fire_due(double at) {
    while (SteppedTimer* timer = earliest_due(at)) {
        // The timer's state is settled before the signal, because the handler may restart, stop or
        // delete it; nothing below the emit touches it.
        if (timer->single_shot_) {
            timer->active_ = false;
        } else {
            // Counting from the old deadline keeps the beat: with a 0.1 s interval, a deadline of
            // 1.0 served at 1.03 is followed by 1.1. Served at 1.35 in real time, the next is
            // 1.45.
            timer->deadline_ += timer->interval_;
            // After a real stall a repeating timer fires once, not once per missed interval.
            if (!stepping_ && timer->deadline_ <= at) timer->deadline_ = at + timer->interval_;
            timer->sequence_ = next_sequence_++;
        }
        emit timer->timeout();
    }
}

void TimeDomain::deliver_frame(double at) {
    double dt = at - frame_time_;
    // Moved to the full time before the cap applies, so the excess is dropped rather than carried
    // over: after a 2 s stall the callbacks get 0.25 s.
    frame_time_ = at;
    if (!stepping_) dt = std::min(dt, MAX_REAL_FRAME_SECONDS);
    if (!(dt > 0.0)) return;
    // Callbacks may delete or switch off subscriptions, so the pass runs over a guarded copy and
    // checks each again before its call. One activated during the pass waits for the next frame.
    QList<QPointer<FrameSubscription>> active;
    for (FrameSubscription* sub : subscriptions_)
        if (sub->active_) active.append(sub);
    for (const QPointer<FrameSubscription>& sub : active)
        if (sub && sub->active_ && sub->on_frame_) sub->on_frame_(dt);
}

void TimeDomain::on_real_deadline() {
    if (!runs_in_real_time()) return;
    fire_due(now());
    reschedule();
}

void TimeDomain::on_real_frame() {
    if (!runs_in_real_time()) return;
    const double at = now();
    deliver_frame(at);
    fire_due(at);
    reschedule();
}

SteppedTimer::SteppedTimer(TimeDomain& domain, QObject* parent)
    : QObject(parent), domain_(&domain) {
    domain.add_timer(this);
}

SteppedTimer::~SteppedTimer() {
    if (domain_) domain_->remove_timer(this);
}

void SteppedTimer::set_interval(double seconds) {
    // A running timer keeps its current deadline; the new interval counts from the next repeat or
    // plain start().
    interval_ = std::isfinite(seconds) ? std::max(seconds, kMinRepeatInterval) : 1.0;
}

void SteppedTimer::start() { start(interval_); }

void SteppedTimer::start(double seconds) {
    if (!domain_) return;
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // Only the interval gets the minimum, not the first deadline: start(0) on a repeating timer is
    // due at once, then every 0.001 s. The value also replaces the one a later start() without
    // arguments uses.
    interval_ = std::max(seconds, kMinRepeatInterval);
    deadline_ = domain_->now() + seconds;
    active_ = true;
    sequence_ = domain_->next_sequence_++;
    domain_->reschedule();
}

void SteppedTimer::stop() {
    if (!active_) return;
    active_ = false;
    if (domain_) domain_->reschedule();
}

double SteppedTimer::remaining() const {
    if (!active_ || !domain_) return 0.0;
    return std::max(0.0, deadline_ - domain_->now());
}

FrameSubscription::FrameSubscription(TimeDomain& domain, std::function<void(double)> on_frame,
                                     QObject* parent)
    : QObject(parent), domain_(&domain), on_frame_(std::move(on_frame)) {
    domain.add_subscription(this);
}

FrameSubscription::~FrameSubscription() {
    if (domain_) domain_->remove_subscription(this);
}

void FrameSubscription::set_active(bool active) {
    if (active == active_) return;
    active_ = active;
    if (!domain_) return;
    if (active_)
        domain_->subscription_activated();
    else
        domain_->reschedule();
}

double ease_value(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::SineInOut:
            return -(std::cos(M_PI * t) - 1.0) / 2.0;
        case Ease::QuadOut:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::QuadIn:
            return t * t;
        case Ease::CubicOut:
            return 1.0 - std::pow(1.0 - t, 3.0);
    }
    return t;
}

Tween::Tween(TimeDomain& domain, QObject* parent)
    : QObject(parent),
      frames_(
          domain, [this](double dt) { on_frame(dt); }, this) {}

void Tween::start(double from, double to, double seconds, Ease ease,
                  std::function<void(double)> apply) {
    from_ = from;
    to_ = to;
    seconds_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    ease_ = ease;
    elapsed_ = 0.0;
    value_ = from;
    apply_ = std::move(apply);
    running_ = true;
    // A new run number tells an on_frame() still in progress that its run has been replaced.
    ++run_;
    frames_.set_active(true);
    // Comes last because the setter may itself call start() or kill(). Even a tween of zero
    // seconds applies `from` here and reaches `to` on its next frame.
    if (apply_) apply_(value_);
}

void Tween::kill() {
    running_ = false;
    frames_.set_active(false);
}

void Tween::on_frame(double dt) {
    if (!running_) return;
    elapsed_ += dt;
    const double t = seconds_ <= 0.0 ? 1.0 : std::min(1.0, elapsed_ / seconds_);
    value_ = from_ + (to_ - from_) * ease_value(ease_, t);
    // The setter may restart or kill this tween; only the run it belongs to may finish.
    const quint64 run = run_;
    if (apply_) apply_(value_);
    if (!running_ || run != run_) return;
    if (t >= 1.0) {
        // Switched off before the signal, so a handler of finished() can start the next run
        // without having it stopped here.
        running_ = false;
        frames_.set_active(false);
        emit finished();
    }
}
