#pragma once
// The game's sounds, each built from the synthesizer by its id.

#include "synth.h"

#include <QStringList>

namespace sounds {

// A one-shot event (mono), exactly `seconds` long; empty for an unknown id.
synth::Buffer event(const QString& id, double seconds);
// An enemy's call: kind "encounter" or "attack" (mono).
synth::Buffer call(const QString& enemy_id, const QString& kind, double seconds);
// A seamless stereo loop: {"fireplace"}, {"combat"} or {weather id, "exterior"/"interior"}.
// False for an unknown subject.
bool loop(const QStringList& subject, double seconds, synth::Buffer& left, synth::Buffer& right);

}  // namespace sounds
