#pragma once
// Plays a mixer on an output device through one QAudioSink that pulls from it. Only the game's
// shared mixer on a real platform has one. When nothing has been heard for a while the sink is
// suspended, so an idle game does no audio work; the next sound wakes it. Without a device, or
// when the device fails, it says so once on the log and the game goes on without sound.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>

class AudioMixer;
class QAudioSink;
class MixerStream;

// When a sink may sleep: the mixer has been silent for IDLE_MS by the clock (a sink may pull far
// ahead in one go), and for long enough that what the sink still holds has been played out, or the
// tail of the last sound would wait in its buffer for the next wake. Times are the caller's clock
// in milliseconds.
class OutputIdleWatch {
public:
    static constexpr qint64 IDLE_MS = 1000;

    explicit OutputIdleWatch(qint64 held_frames) : held_frames_(held_frames) {}

    // Something is heard (or about to be) at `now_ms`.
    void heard(qint64 now_ms);
    // The sink pulled `frames`, silent or not; true once the sink may be suspended.
    bool pulled(bool silent, qint64 frames, qint64 now_ms);

private:
    qint64 held_frames_;
    qint64 silent_frames_ = 0;
    qint64 last_heard_ms_ = 0;
};

class AudioDeviceOutput : public QObject {
    Q_OBJECT
public:
    // Roughly what the sink holds ahead: enough to ride out a busy frame on the GUI thread.
    static constexpr int BUFFER_MS = 100;

    // Plays on `device`; a null device (no output on this machine) opens nothing.
    AudioDeviceOutput(AudioMixer* mixer, const QAudioDevice& device, QObject* parent = nullptr);
    ~AudioDeviceOutput() override;

    // A sink was opened and has not failed.
    bool is_open() const { return sink_ != nullptr && !failed_; }
    bool is_suspended() const { return suspended_; }
    QAudioFormat format() const { return format_; }

private:
    void wake();
    void on_pulled(bool silent, qint64 frames);
    void suspend_if_idle();
    void on_sink_state();
    qint64 now_ms() const { return clock_.elapsed(); }

    AudioMixer* mixer_;
    QAudioFormat format_;
    QAudioSink* sink_ = nullptr;
    MixerStream* stream_ = nullptr;
    OutputIdleWatch idle_{0};
    QElapsedTimer clock_;
    bool suspended_ = false;
    bool suspend_queued_ = false;
    bool failed_ = false;
};
