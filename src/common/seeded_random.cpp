#include "common/seeded_random.h"

SeededRandom::SeededRandom() { set_seed(0); }

SeededRandom::SeededRandom(std::uint64_t seed) { set_seed(seed); }

void SeededRandom::set_seed(std::uint64_t seed) {
    state_ = 0;
    randi();
    state_ += seed;
    randi();
}

std::uint32_t SeededRandom::randi() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double SeededRandom::randf() {
    // 32 random bits over 2^32: exactly representable, so the result stays below 1.
    return static_cast<double>(randi()) / 4294967296.0;
}

std::uint32_t SeededRandom::bounded(std::uint32_t bound) {
    // Unbiased: reject the low values that would favour the first residues.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = randi();
        if (r >= threshold) return r % bound;
    }
}

qint64 SeededRandom::randi_range(qint64 a, qint64 b) {
    if (a > b) std::swap(a, b);
    const std::uint64_t span = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
    // A range of one value is still a draw: the sequence moves the same whatever the bounds.
    if (span == 0) {
        randi();
        return a;
    }
    std::uint64_t offset = 0;
    if (span < 0xFFFFFFFFULL) {
        offset = bounded(static_cast<std::uint32_t>(span + 1));
    } else {
        // Wide ranges: two draws make 64 bits, folded by rejection into [0, span].
        const std::uint64_t count = span + 1;  // 0 means the whole 64-bit range
        for (;;) {
            const std::uint64_t r = (static_cast<std::uint64_t>(randi()) << 32) | randi();
            if (count == 0) {
                offset = r;
                break;
            }
            const std::uint64_t limit = (0ULL - count) % count;
            if (r >= limit) {
                offset = r % count;
                break;
            }
        }
    }
    return static_cast<qint64>(static_cast<std::uint64_t>(a) + offset);
}

double SeededRandom::randf_range(double a, double b) { return a + (b - a) * randf(); }
