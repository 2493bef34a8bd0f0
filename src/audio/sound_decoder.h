#pragma once
// Turns the bytes of a sound file into PCM. The platform's decoder does the work on a short-lived
// thread of its own while the caller waits, so a load never spins the caller's event loop (which
// would run other handlers in the middle of a game notification).

#include "audio/pcm_sound.h"

#include <QByteArray>

namespace sound_decoder {

// The kind told by the file's first bytes: "RIFF....WAVE", or an Ogg stream whose first packet is
// a Vorbis header.
PcmSound::Kind sniff_kind(const QByteArray& bytes);

// The length in frames that an Ogg stream declares (the granule position of its last page), or -1.
qint64 ogg_declared_frames(const QByteArray& bytes);

// The file's header holds together as a WAV (format and data chunks) or an Ogg Vorbis stream: what
// a decoder thread is given; anything else is no sound without decoding a byte.
bool has_sound_header(const QByteArray& bytes);

// A decoded sound, or null when the bytes are not a sound the platform can decode. More than two
// channels are folded into stereo.
SoundRef decode(const QByteArray& bytes);

}  // namespace sound_decoder
