#pragma once
// The game's seedable generator (PCG32, XSH-RR). Its whole state is one 64-bit value that can be
// read and written, so a saved game continues exactly the same sequence. All seed arithmetic is
// unsigned; the signed view exists for saving.

#include <QtGlobal>

#include <cstdint>

class SeededRandom {
public:
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed);

    void set_seed(std::uint64_t seed);

    qint64 state() const { return static_cast<qint64>(state_); }
    void set_state(qint64 state) { state_ = static_cast<std::uint64_t>(state); }

    // A uniform 32-bit draw.
    std::uint32_t randi();
    // A uniform real in [0, 1); never 1.0.
    double randf();
    // A uniform whole number in [a, b], both ends included; a > b draws from [b, a].
    qint64 randi_range(qint64 a, qint64 b);
    // A uniform real in [a, b).
    double randf_range(double a, double b);

private:
    std::uint32_t bounded(std::uint32_t bound);

    static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t state_ = 0;
};
