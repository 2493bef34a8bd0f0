#pragma once
// Feeds arbitrary bytes through everything a save file meets on load: parse, migrate,
// normalise, validate, and writes the accepted result back out. Shared by the libFuzzer target
// and the bounded corpus run in the unit tests.

#include <QByteArray>

namespace save_fuzz {
enum class Outcome { Refused, Accepted, RoundTripBroken };
Outcome run_pipeline(const QByteArray& bytes);
}  // namespace save_fuzz
