#pragma once
// Reads the 16-bit PCM WAV files the game ships, checking the header as it goes.

#include <QByteArray>
#include <QString>

#include <vector>

struct WavSound {
    int channels = 0;
    int rate = 0;
    std::vector<std::vector<float>> samples;  // one list per channel, in [-1, 1]
    QString error;                            // empty when the file is a sound we can play
    bool ok() const { return error.isEmpty(); }
    size_t frames() const { return samples.empty() ? 0 : samples[0].size(); }
    double seconds() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};

WavSound read_wav(const QByteArray& bytes);
