/*
 * Feeds a mixer's sound to an output device from a dedicated thread and puts the device to sleep
 * during long silences. AudioDeviceOutput picks a format, starts the thread and waits until an
 * OutputWorker on it has opened a sink. From then on the sink pulls: each read renders the mixer
 * into the device's format and reports whether anything is still audible. OutputIdleWatch turns
 * those reports into a decision to suspend, and the mixer's voice_started signal leads back to a
 * resume. Two atomic flags carry the state to the interface thread, and destruction closes the
 * worker on its own thread before joining it.
 */
#include "audio/audio_device_output.h"

#include "audio/audio_mixer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The sink reads the mixer through this device: each read renders just what the sink asks for.
class MixerStream : public QIODevice {
public:
    // The mixer is borrowed and has to outlive the stream. The callback runs inside each read that
    // delivers frames, on the thread doing the reading.
    MixerStream(AudioMixer* mixer, const QAudioFormat& format,
                std::function<void(bool, qint64)> on_pulled, QObject* parent)
        : QIODevice(parent), mixer_(mixer), format_(format), on_pulled_(std::move(on_pulled)) {}

    bool isSequential() const override { return true; }
    // A mixer never runs out, so a full buffer is reported every time and the sink keeps asking.
    // At 48000 Hz in stereo float, 100 ms is 4800 frames of 8 bytes, or 38400 bytes.
    qint64 bytesAvailable() const override {
        return format_.bytesForDuration(AudioDeviceOutput::BUFFER_MS * 1000) +
               QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 max_bytes) override {
        const int bytes_per_frame = format_.bytesPerFrame();
        // Only whole frames are delivered: a request for 1003 bytes at 8 bytes a frame yields 125
        // frames, or 1000 bytes. A request smaller than one frame, or a format without a frame
        // size, yields nothing.
        const qint64 frames = bytes_per_frame > 0 ? max_bytes / bytes_per_frame : 0;
        if (frames <= 0) return 0;
        scratch_.resize(static_cast<size_t>(frames * AudioMixer::CHANNELS));
        mixer_->render(scratch_.data(), frames);
        // Asked after rendering, so a voice that ended within this block already counts as silent
        // although the block may hold its last samples. The extra wait in OutputIdleWatch covers
        // that tail.
        const bool silent = !mixer_->is_audible();
        write_frames(data, frames);
        on_pulled_(silent, frames);
        return frames * bytes_per_frame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void write_frames(char* data, qint64 frames) const {
        const int channels = format_.channelCount();
        const bool as_float = format_.sampleFormat() == QAudioFormat::Float;
        for (qint64 f = 0; f < frames; ++f) {
            const float left = scratch_[static_cast<size_t>(f * 2)];
            const float right = scratch_[static_cast<size_t>(f * 2 + 1)];
            for (int c = 0; c < channels; ++c) {
                // A mono device gets the average of both sides, so neither is lost; otherwise even
                // channels take left and odd ones right.
                const float v = channels == 1 ? 0.5f * (left + right) : (c % 2 == 0 ? left : right);
                if (as_float) {
                    reinterpret_cast<float*>(data)[f * channels + c] = v;
                } else {
                    // The clamp must precede the cast, because converting a float outside the
                    // 16-bit range is undefined. A sample of 0.5 becomes 16383.
                    reinterpret_cast<qint16*>(data)[f * channels + c] =
                        static_cast<qint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
                }
            }
        }
    }

    AudioMixer* mixer_;
    QAudioFormat format_;
    std::function<void(bool, qint64)> on_pulled_;
    std::vector<float> scratch_;
};

namespace {

// Tries stereo at the mixer's default rate, in float and then in 16-bit, before falling back to
// the device's preferred format. The fallback is narrowed to what write_frames() can produce: one
// or two channels of float or 16-bit samples.
QAudioFormat choose_format(const QAudioDevice& device) {
    for (QAudioFormat::SampleFormat sample : {QAudioFormat::Float, QAudioFormat::Int16}) {
        QAudioFormat format;
        format.setSampleRate(AudioMixer::DEFAULT_SAMPLE_RATE);
        format.setChannelCount(2);
        format.setSampleFormat(sample);
        if (device.isFormatSupported(format)) return format;
    }
    QAudioFormat format = device.preferredFormat();
    format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
    if (format.sampleFormat() != QAudioFormat::Float) format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The sound card: one QAudioSink in pull mode.
class DeviceSink : public OutputSink {
public:
    DeviceSink(const QAudioDevice& device, const QAudioFormat& format)
        : sink_(new QAudioSink(device, format, this)) {
        connect(sink_, &QAudioSink::stateChanged, this, [this] { check(); });
    }

    void start(QIODevice* stream, qint64 buffer_bytes) override {
        sink_->setBufferSize(buffer_bytes);
        sink_->start(stream);
        // Asked directly as well, for a device that refuses to start without a change of state.
        // Reporting the same error twice does no harm, as the worker acts on the first one only.
        check();
    }
    void suspend() override { sink_->suspend(); }
    void resume() override { sink_->resume(); }
    void stop() override { sink_->stop(); }

private:
    void check() {
        const QAudio::Error error = sink_->error();
        // An underrun is only a late pull; anything else leaves the sink unable to play.
        if (error != QAudio::NoError && error != QAudio::UnderrunError) emit failed(int(error));
    }

    QAudioSink* sink_;
};

}  // namespace

// Everything the output thread does: it owns the stream and the sink, and decides when the sink
// may sleep. Each member is touched on that thread alone; the interface thread reads the two flags.
class OutputWorker : public QObject {
public:
    // The two flags belong to the AudioDeviceOutput, whose destructor joins this thread before
    // they go away.
    OutputWorker(AudioMixer* mixer, const QAudioFormat& format, std::atomic<bool>& open,
                 std::atomic<bool>& suspended)
        : mixer_(mixer), format_(format), open_(open), suspended_flag_(suspended) {}

    void open(const OutputSinkFactory& make_sink) {
        // Started before anything else, since now_ms() reads this clock and the first heard()
        // below depends on it.
        clock_.start();
        idle_ = OutputIdleWatch(format_.framesForDuration(AudioDeviceOutput::BUFFER_MS * 1000));
        suspend_timer_ = new QTimer(this);
        suspend_timer_->setSingleShot(true);
        // A zero interval defers the suspension to the event loop, so the sink is not suspended
        // from inside its own read of the stream.
        suspend_timer_->setInterval(0);
        connect(suspend_timer_, &QTimer::timeout, this, [this] { suspend_if_idle(); });
        stream_ = new MixerStream(
            mixer_, format_, [this](bool silent, qint64 frames) { on_pulled(silent, frames); },
            this);
        stream_->open(QIODevice::ReadOnly);
        sink_ = make_sink ? make_sink(format_) : nullptr;
        if (!sink_) {
            on_failed(-1);
            return;
        }
        sink_->setParent(this);
        connect(sink_, &OutputSink::failed, this, [this](int error) { on_failed(error); });
        // Set before start(), because a sink can report failure during that call and on_failed()
        // must have the last word on this flag.
        open_ = true;
        // Left running until the first quiet spell: a stream suspended before it ever ran can
        // take a long while to wake on some servers.
        idle_.heard(now_ms());
        sink_->start(stream_, format_.bytesForDuration(AudioDeviceOutput::BUFFER_MS * 1000));
    }

    void wake() {
        if (!sink_ || failed_) return;
        // The silence count restarts even when the sink is awake, so a sound starting late in a
        // quiet spell is not cut off by a suspension nearly due.
        idle_.heard(now_ms());
        if (!suspended_) return;
        set_suspended(false);
        sink_->resume();
    }

    // The sink is stopped and deleted before the stream, because it reads from the stream until
    // then. A failed sink was already stopped by on_failed().
    void close() {
        if (suspend_timer_) suspend_timer_->stop();
        if (sink_ && !failed_) sink_->stop();
        delete sink_;
        sink_ = nullptr;
        delete stream_;
        stream_ = nullptr;
        open_ = false;
    }

private:
    qint64 now_ms() const { return clock_.elapsed(); }

    void set_suspended(bool suspended) {
        suspended_ = suspended;
        suspended_flag_ = suspended;
    }

    void on_pulled(bool silent, qint64 frames) {
        // The timer is left alone once it is running, so repeated silent pulls lead to one
        // suspension.
        if (idle_.pulled(silent, frames, now_ms()) && !suspend_timer_->isActive()) {
            suspend_timer_->start();
        }
    }

    void suspend_if_idle() {
        // Everything is checked again, because a voice may have started between the pull that
        // armed the timer and this call.
        if (!sink_ || failed_ || suspended_ || mixer_->is_audible()) return;
        set_suspended(true);
        sink_->suspend();
    }

    void on_failed(int error) {
        if (failed_) return;
        // Set before the sink is stopped, so an error raised by stop() returns at the top. The
        // sink is not deleted here, as this may be running inside its own signal; close() does
        // that.
        failed_ = true;
        open_ = false;
        qWarning().noquote() << QStringLiteral(
                                    "Audio: the output device failed (error %1); the game goes "
                                    "on without sound.")
                                    .arg(error);
        if (sink_) sink_->stop();
    }

    AudioMixer* mixer_;
    QAudioFormat format_;
    std::atomic<bool>& open_;
    std::atomic<bool>& suspended_flag_;
    OutputSink* sink_ = nullptr;
    MixerStream* stream_ = nullptr;
    QTimer* suspend_timer_ = nullptr;
    OutputIdleWatch idle_{0};
    QElapsedTimer clock_;
    bool suspended_ = false;
    bool failed_ = false;
};

void OutputIdleWatch::heard(qint64 now_ms) {
    silent_frames_ = 0;
    last_heard_ms_ = now_ms;
}

// Both conditions must hold. With 4800 frames held, 9600 silent frames are needed, and 1000 ms
// must have passed since the last sound; a sink that pulls those frames within 200 ms still waits
// out the rest. A single audible pull starts both over.
bool OutputIdleWatch::pulled(bool silent, qint64 frames, qint64 now_ms) {
    if (!silent) {
        heard(now_ms);
        return false;
    }
    silent_frames_ += std::max<qint64>(frames, 0);
    return silent_frames_ >= 2 * held_frames_ && now_ms - last_heard_ms_ >= IDLE_MS;
}

AudioDeviceOutput::AudioDeviceOutput(AudioMixer* mixer, const QAudioDevice& device, QObject* parent)
    : QObject(parent), mixer_(mixer) {
    // On this path, as with an invalid format, no thread is created: is_open() stays false and the
    // destructor has nothing to join.
    if (device.isNull()) {
        qWarning().noquote() << "Audio: no output device; the game runs without sound.";
        return;
    }
    format_ = choose_format(device);
    if (!format_.isValid()) {
        qWarning().noquote() << QStringLiteral(
                                    "Audio: the output device \"%1\" offers no usable format; "
                                    "the game runs without sound.")
                                    .arg(device.description());
        return;
    }
    start([device](const QAudioFormat& format) -> OutputSink* {
        return new DeviceSink(device, format);
    });
}

AudioDeviceOutput::AudioDeviceOutput(AudioMixer* mixer, const QAudioFormat& format,
                                     OutputSinkFactory make_sink, QObject* parent)
    : QObject(parent), mixer_(mixer), format_(format) {
    start(std::move(make_sink));
}

void AudioDeviceOutput::start(OutputSinkFactory make_sink) {
    // Done before the thread exists, so the very first pull already steps the voices at the
    // device's rate.
    mixer_->set_sample_rate(format_.sampleRate());
    // The worker is made, opened, run and closed on the thread itself; the interface thread waits
    // here until it is open (so is_open() answers at once) and joins the thread on the way out.
    std::mutex lock;
    std::condition_variable opened;
    bool ready = false;
    thread_.reset(QThread::create([this, &make_sink, &lock, &opened, &ready] {
        // Constructed on the output thread, so the worker, its timer and its queued calls all
        // belong there.
        OutputWorker worker(mixer_, format_, open_, suspended_);
        worker.open(make_sink);
        {
            // Told under the lock: the waiting side may end (and take the lock and the condition
            // with it) as soon as it is released.
            std::lock_guard guard(lock);
            worker_ = &worker;
            ready = true;
            opened.notify_one();
        }
        QEventLoop loop;
        loop.exec();  // until the thread is told to quit
        worker.close();
    }));
    thread_->setObjectName(QStringLiteral("AudioOutput"));
    thread_->start(QThread::HighPriority);
    std::unique_lock guard(lock);
    // The predicate covers both a spurious wake-up and a worker that was ready before this wait
    // began.
    opened.wait(guard, [&ready] { return ready; });
    // With the worker as context, a signal emitted on another thread is queued to the output
    // thread, so the sink is resumed where it lives.
    connect(mixer_, &AudioMixer::voice_started, worker_, [worker = worker_] { worker->wake(); });
}

AudioDeviceOutput::~AudioDeviceOutput() {
    if (!thread_) return;
    // Cut first, while the worker still exists, so no new wake is queued to it. quit() then ends
    // the event loop, the worker closes on its own thread, and wait() returns after that.
    disconnect(mixer_, nullptr, worker_, nullptr);
    thread_->quit();
    thread_->wait();
}
