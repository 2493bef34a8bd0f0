#include "audio/audio_device_output.h"

#include "audio/audio_mixer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QDebug>
#include <QIODevice>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The sink reads the mixer through this device: each read renders just what the sink asks for.
class MixerStream : public QIODevice {
public:
    MixerStream(AudioMixer* mixer, const QAudioFormat& format,
                std::function<void(bool, qint64)> on_pulled, QObject* parent)
        : QIODevice(parent), mixer_(mixer), format_(format), on_pulled_(std::move(on_pulled)) {}

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return format_.bytesForDuration(AudioDeviceOutput::BUFFER_MS * 1000) +
               QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 max_bytes) override {
        const int bytes_per_frame = format_.bytesPerFrame();
        const qint64 frames = bytes_per_frame > 0 ? max_bytes / bytes_per_frame : 0;
        if (frames <= 0) return 0;
        scratch_.resize(static_cast<size_t>(frames * AudioMixer::CHANNELS));
        mixer_->render(scratch_.data(), frames);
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
                const float v = channels == 1 ? 0.5f * (left + right) : (c % 2 == 0 ? left : right);
                if (as_float) {
                    reinterpret_cast<float*>(data)[f * channels + c] = v;
                } else {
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

}  // namespace

void OutputIdleWatch::heard(qint64 now_ms) {
    silent_frames_ = 0;
    last_heard_ms_ = now_ms;
}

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
    mixer_->set_sample_rate(format_.sampleRate());
    idle_ = OutputIdleWatch(format_.framesForDuration(BUFFER_MS * 1000));

    stream_ = new MixerStream(
        mixer_, format_, [this](bool silent, qint64 frames) { on_pulled(silent, frames); }, this);
    stream_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format_, this);
    sink_->setBufferSize(format_.bytesForDuration(BUFFER_MS * 1000));
    connect(sink_, &QAudioSink::stateChanged, this, &AudioDeviceOutput::on_sink_state);
    connect(mixer_, &AudioMixer::voice_started, this, &AudioDeviceOutput::wake);
    // Left running until the first quiet spell: a stream suspended before it ever ran can take
    // a long while to wake on some servers.
    clock_.start();
    idle_.heard(now_ms());
    sink_->start(stream_);
    on_sink_state();
}

AudioDeviceOutput::~AudioDeviceOutput() {
    if (sink_ && !failed_) sink_->stop();
}

void AudioDeviceOutput::wake() {
    if (!sink_ || failed_) return;
    idle_.heard(now_ms());
    if (!suspended_) return;
    suspended_ = false;
    sink_->resume();
}

void AudioDeviceOutput::on_pulled(bool silent, qint64 frames) {
    if (idle_.pulled(silent, frames, now_ms()) && !suspend_queued_) {
        suspend_queued_ = true;
        QTimer::singleShot(0, this, &AudioDeviceOutput::suspend_if_idle);
    }
}

void AudioDeviceOutput::suspend_if_idle() {
    suspend_queued_ = false;
    if (!sink_ || failed_ || suspended_ || mixer_->is_audible()) return;
    suspended_ = true;
    sink_->suspend();
}

void AudioDeviceOutput::on_sink_state() {
    if (!sink_ || failed_) return;
    const QAudio::Error error = sink_->error();
    // An underrun is only a late pull; anything else leaves the sink unable to play.
    if (error == QAudio::NoError || error == QAudio::UnderrunError) return;
    failed_ = true;
    qWarning().noquote()
        << QStringLiteral(
               "Audio: the output device failed (error %1); the game goes on without "
               "sound.")
               .arg(int(error));
    disconnect(mixer_, nullptr, this, nullptr);
    sink_->stop();
}
