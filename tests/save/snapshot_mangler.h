/*
 * Damages records and save texts at random but repeatable places. All choices come from the
 * caller's SeededRandom, so the same seed, input and order of calls give the same damage. mangle
 * walks down a record and swaps in a hostile_value or erases a key, while mangle_bytes edits raw
 * text that may no longer parse at all.
 */
#pragma once
// Deterministic damage to saves: hostile values swapped in at random places of a record, and
// byte-level edits of a save text. Used to feed the loaders and checks a corpus of bad files.

#include "common/record.h"
#include "common/seeded_random.h"

#include <QByteArray>

#include <cstdint>
#include <iterator>
#include <limits>

namespace snapshot_mangler {

// Ugly values a mangled file may hold in place of anything.
inline Record hostile_value(SeededRandom& rng) {
    switch (rng.randi_range(0, 11)) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return -1;
        case 3:
            return 1e308;
        case 4:
            return "x";
        case 5:
            return Record::array();
        case 6:
            return Record::object();
        case 7:
            return Record::array({Record::array({Record::array()})});
        case 8:
            return std::numeric_limits<qint64>::min();
        case 9:
            // Beyond the signed 64-bit range; a plain cast to qint64 turns it into -1.
            return std::numeric_limits<std::uint64_t>::max();
        case 10:
            return -0.5;
        default:
            return Record{{"resident_ids", Record::array({"lin", 3})}};
    }
}

// Makes at most one change, no more than depth levels below the given node. With depth 2,
// {"a":{"b":[1]}} can be damaged down at the 1. A scalar or empty node is left as it is, even when
// the walk ends there.
inline void mangle(Record& node, SeededRandom& rng, int depth) {
    if (!node.is_object() && !node.is_array()) return;
    if (node.empty()) return;
    const auto index = static_cast<std::size_t>(rng.randi_range(0, qint64(node.size()) - 1));
    auto it = node.begin();
    // Object iterators cannot jump, so the position is reached step by step.
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    if (depth > 0 && (it->is_object() || it->is_array()) && rng.randf() < 0.7) {
        mangle(*it, rng, depth - 1);
        return;
    }
    if (node.is_object() && rng.randf() < 0.2) {
        // Erasing invalidates the iterator, hence the return before the assignment below.
        node.erase(it);
        return;
    }
    *it = hostile_value(rng);
}

inline QByteArray mangle_bytes(QByteArray text, SeededRandom& rng) {
    static const char kTokens[] = "{}[]\",:0123456789e.-tfn\\u\x00\xff";
    const int edits = static_cast<int>(rng.randi_range(1, 8));
    // A truncation at 0 empties the text, and then no valid position is left to pick.
    for (int i = 0; i < edits && !text.isEmpty(); ++i) {
        const auto at = static_cast<qsizetype>(rng.randi_range(0, text.size() - 1));
        switch (rng.randi_range(0, 3)) {
            case 0:
                // sizeof counts the literal's closing terminator, so the last real token sits at
                // sizeof - 2.
                text[at] = kTokens[rng.randi_range(0, sizeof(kTokens) - 2)];
                break;
            case 1:
                text.insert(at, kTokens[rng.randi_range(0, sizeof(kTokens) - 2)]);
                break;
            case 2:
                text.truncate(at);
                break;
            default:
                // Repeats a stretch in place: "abcd" at 1 with length 2 becomes "abcbcd". mid()
                // stops at the end of the text.
                text.insert(at, text.mid(at, rng.randi_range(1, 64)));
                break;
        }
    }
    return text;
}

}  // namespace snapshot_mangler
