#pragma once
// Plays a mixer on an output device from a thread of its own ("AudioOutput"): the sink pulls the
// mixer there, so a busy or stalled interface thread never starves the device. Only the game's
// shared mixer on a real platform has one. When nothing has been heard for a while the sink is
// suspended, so an idle game does no audio work; the next sound wakes it. Without a device, or
// when the device fails, it says so once on the log and the game goes on without sound.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class AudioMixer;
class QIODevice;
class OutputWorker;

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

// What the output thread plays the mixer's stream into: the sound card, or a stand-in that pulls
// at a device's pace. Made, used and destroyed on the output thread.
class OutputSink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts pulling from `stream`, holding about `buffer_bytes` ahead; a device that cannot play
    // says so through failed().
    virtual void start(QIODevice* stream, qint64 buffer_bytes) = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;

signals:
    // The sink can play no more (a late pull is no failure); `error` is the device's own code.
    void failed(int error);
};

// Makes the sink for a format, on the output thread.
using OutputSinkFactory = std::function<OutputSink*(const QAudioFormat&)>;

class AudioDeviceOutput : public QObject {
    Q_OBJECT
public:
    // Roughly what the sink holds ahead.
    static constexpr int BUFFER_MS = 100;

    // Plays on `device`; a null device (no output on this machine) opens nothing.
    AudioDeviceOutput(AudioMixer* mixer, const QAudioDevice& device, QObject* parent = nullptr);
    // Plays into the sinks `make_sink` makes, in `format` (a device stand-in).
    AudioDeviceOutput(AudioMixer* mixer, const QAudioFormat& format, OutputSinkFactory make_sink,
                      QObject* parent = nullptr);
    // Stops the sink on its thread, then ends the thread.
    ~AudioDeviceOutput() override;

    // A sink was opened and has not failed.
    bool is_open() const { return open_.load(); }
    bool is_suspended() const { return suspended_.load(); }
    QAudioFormat format() const { return format_; }
    // The thread the mixer is pulled on while a sink plays; null without one.
    const QThread* output_thread() const { return thread_.get(); }

private:
    void start(OutputSinkFactory make_sink);

    AudioMixer* mixer_;
    QAudioFormat format_;
    std::unique_ptr<QThread> thread_;
    OutputWorker* worker_ = nullptr;  // lives on thread_, for as long as it runs
    std::atomic<bool> open_{false};
    std::atomic<bool> suspended_{false};
};
