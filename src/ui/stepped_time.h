#pragma once
// Time for screens: timers, tweens and per-frame callbacks all run on one TimeDomain per tree, so a
// tree can be paused as a whole (the settings overlay) and tests can step it by hand. In real
// time the domain only wakes for the nearest deadline, and ticks frames only while something
// animates, so an idle game costs nothing.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class SteppedTimer;
class FrameSubscription;

class TimeDomain : public QObject {
    Q_OBJECT
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    // A real frame after a long stall hands over at most this much.
    static constexpr double MAX_REAL_FRAME_SECONDS = 0.25;

    explicit TimeDomain(QObject* parent = nullptr);
    ~TimeDomain() override;

    // Manual: real time is irrelevant, only step() advances (tests).
    void set_manual(bool manual);
    bool is_manual() const { return manual_; }
    // Paused: no timer, tween or frame callback of this domain advances.
    void set_paused(bool paused);
    bool is_paused() const { return paused_; }

    // Seconds of domain time; paused stretches are not counted.
    double now() const;
    // Advances by exactly this much, firing timers at their deadlines in order and handing frame
    // callbacks slices of at most FRAME_SECONDS. Does nothing while paused.
    void step(double seconds);

    bool frame_ticking() const { return frame_timer_.isActive(); }
    bool has_pending_deadline() const { return deadline_timer_.isActive(); }
    int active_frame_subscriptions() const;

signals:
    void paused_changed(bool paused);

private:
    friend class SteppedTimer;
    friend class FrameSubscription;

    void add_timer(SteppedTimer* timer);
    void remove_timer(SteppedTimer* timer);
    void add_subscription(FrameSubscription* sub);
    void remove_subscription(FrameSubscription* sub);
    void subscription_activated();
    void reschedule();
    bool runs_in_real_time() const { return !manual_ && !paused_; }
    SteppedTimer* earliest_due(double limit) const;
    void fire_due(double at);
    void deliver_frame(double at);
    void on_real_deadline();
    void on_real_frame();

    bool manual_ = false;
    bool paused_ = false;
    bool stepping_ = false;
    double base_ = 0.0;  // domain time when wall_ last restarted
    double frame_time_ = 0.0;
    quint64 next_sequence_ = 0;
    QElapsedTimer wall_;
    QTimer deadline_timer_;
    QTimer frame_timer_;
    QList<SteppedTimer*> timers_;
    QList<FrameSubscription*> subscriptions_;
};

class SteppedTimer : public QObject {
    Q_OBJECT
public:
    explicit SteppedTimer(TimeDomain& domain, QObject* parent = nullptr);
    ~SteppedTimer() override;

    void set_interval(double seconds);
    double interval() const { return interval_; }
    void set_single_shot(bool single_shot) { single_shot_ = single_shot; }
    bool is_single_shot() const { return single_shot_; }

    // Both restart from now.
    void start();
    void start(double seconds);
    void stop();
    bool is_active() const { return active_; }
    double remaining() const;

signals:
    void timeout();

private:
    friend class TimeDomain;
    QPointer<TimeDomain> domain_;
    double interval_ = 1.0;
    bool single_shot_ = false;
    bool active_ = false;
    double deadline_ = 0.0;
    quint64 sequence_ = 0;  // start order breaks deadline ties
};

class FrameSubscription : public QObject {
    Q_OBJECT
public:
    FrameSubscription(TimeDomain& domain, std::function<void(double dt)> on_frame,
                      QObject* parent = nullptr);
    ~FrameSubscription() override;

    void set_active(bool active);
    bool is_active() const { return active_; }

private:
    friend class TimeDomain;
    QPointer<TimeDomain> domain_;
    std::function<void(double)> on_frame_;
    bool active_ = false;
};

enum class Ease { Linear, SineInOut, QuadOut, QuadIn, CubicOut };
double ease_value(Ease ease, double t);

// One real from `from` to `to`; the first value is applied at start, the last on the frame that
// reaches the duration, followed by finished().
class Tween : public QObject {
    Q_OBJECT
public:
    explicit Tween(TimeDomain& domain, QObject* parent = nullptr);

    void start(double from, double to, double seconds, Ease ease,
               std::function<void(double)> apply);
    // Stops where it is; finished() is not sent.
    void kill();
    bool is_running() const { return running_; }
    double value() const { return value_; }

signals:
    void finished();

private:
    void on_frame(double dt);

    FrameSubscription frames_;
    std::function<void(double)> apply_;
    double from_ = 0.0;
    double to_ = 0.0;
    double seconds_ = 0.0;
    double elapsed_ = 0.0;
    double value_ = 0.0;
    Ease ease_ = Ease::Linear;
    bool running_ = false;
    quint64 run_ = 0;
};
