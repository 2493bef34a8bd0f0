#pragma once
// Feeds arbitrary bytes through everything a save file meets on load: parse, migrate,
// normalise, validate, and writes the accepted result back out. Whatever parses is also prepared
// as the writer prepares a save and written out: the text must be the library's own sorted dump,
// and when the writer would let the text share the prepared snapshot's verdict, the text must
// parse back to that snapshot and a full check of it must agree. Shared by the libFuzzer target
// and the bounded corpus run in the unit tests.

#include <QByteArray>

namespace save_fuzz {
enum class Outcome { Refused, Accepted, RoundTripBroken };
Outcome run_pipeline(const QByteArray& bytes);
}  // namespace save_fuzz
