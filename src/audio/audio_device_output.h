#pragma once
// Plays a mixer on the default output device through one QAudioSink that pulls from it. Only the
// game's shared mixer on a real platform has one. When nothing has played for a while the sink is
// suspended, so an idle game does no audio work; the next sound wakes it.

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>

class AudioMixer;
class QAudioSink;
class MixerStream;

class AudioDeviceOutput : public QObject {
    Q_OBJECT
public:
    // Roughly what the sink holds ahead: enough to ride out a busy frame on the GUI thread.
    static constexpr int BUFFER_MS = 100;
    // Silence before the sink is suspended: long enough that the gaps between sounds don't keep
    // waking it.
    static constexpr int IDLE_MS = 1000;

    AudioDeviceOutput(AudioMixer* mixer, QObject* parent = nullptr);
    ~AudioDeviceOutput() override;

    bool is_open() const { return sink_ != nullptr; }
    bool is_suspended() const { return suspended_; }
    QAudioFormat format() const { return format_; }

private:
    void wake();
    void on_pulled(bool silent, qint64 frames);
    void suspend_if_idle();

    AudioMixer* mixer_;
    QAudioFormat format_;
    QAudioSink* sink_ = nullptr;
    MixerStream* stream_ = nullptr;
    qint64 silent_frames_ = 0;
    QElapsedTimer last_sound_;
    bool suspended_ = false;
    bool suspend_queued_ = false;
};
