#pragma once
// Makes one manifest entry's file: the bytes the game ships (PNG, WAV or Ogg Vorbis). Shared by
// the generator and the media test, which remakes entries to see the kept files are current.

#include "media_manifest.h"

#include <QByteArray>

#include <vector>

namespace media {

// The file's bytes; empty when no painter or sound knows the entry.
QByteArray make(const MediaEntry& entry);
// A sound entry's samples before they are written (one or two channels); empty when unknown.
std::vector<std::vector<float>> sound_channels(const MediaEntry& entry);

}  // namespace media
