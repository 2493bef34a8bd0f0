/*
 * Pins the exact draws for fixed seeds and checks that a saved state resumes the sequence, that
 * integer ranges include both ends and that real draws lie in [0, 1). Fixed seeds make the
 * statistical checks repeatable.
 */
#include "common/seeded_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint32_t> first_draws(std::uint64_t seed, int n) {
    SeededRandom rng(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.randi());
    return out;
}

// Pins the generator: a change here changes every seeded game.
TEST(SeededRandom, GoldenFirstDraws) {
    EXPECT_EQ(first_draws(20260718, 4),
              (std::vector<std::uint32_t>{3078882357u, 1106617447u, 1291541552u, 3137766392u}));
    EXPECT_EQ(first_draws(42, 4),
              (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));
}

TEST(SeededRandom, StateRoundTripContinuesTheSequence) {
    SeededRandom a(20260717);
    for (int i = 0; i < 37; ++i) a.randi();
    // The other seed ensures that only set_state can bring the two generators into step.
    SeededRandom b(1);
    b.set_state(a.state());
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.randi_range(-5, 5), b.randi_range(-5, 5));
        ASSERT_EQ(a.randf(), b.randf());
    }
}

TEST(SeededRandom, RangesAreInclusiveAndSwapped) {
    SeededRandom rng(7);
    bool saw_low = false, saw_high = false;
    for (int i = 0; i < 2000; ++i) {
        // The reversed bounds must act as 1 to 3. With 2000 draws over three values, both ends are
        // sure to turn up in practice.
        const qint64 v = rng.randi_range(3, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        saw_low |= v == 1;
        saw_high |= v == 3;
    }
    EXPECT_TRUE(saw_low && saw_high);
    // A single-value range still takes its draw, so draw counts never depend on the bounds.
    const qint64 before = rng.state();
    EXPECT_EQ(rng.randi_range(9, 9), 9);
    EXPECT_NE(rng.state(), before);
    // This range holds 2^64 values, so a width computed as max - min + 1 wraps to 0 in 64 bits.
    const qint64 wide =
        rng.randi_range(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    (void)wide;  // must simply not hang or overflow
}

TEST(SeededRandom, RandfStaysBelowOne) {
    SeededRandom rng;
    // The largest draw maps below 1.0 exactly.
    EXPECT_LT(4294967295.0 / 4294967296.0, 1.0);
    for (int i = 0; i < 10000; ++i) {
        const double f = rng.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
}

TEST(SeededRandom, NegativeStatesSurviveTheSignedView) {
    SeededRandom rng;
    // The state is handed out as a signed number, so half of all 64-bit patterns look negative and
    // must come back unchanged.
    rng.set_state(-123456789012345LL);
    EXPECT_EQ(rng.state(), -123456789012345LL);
}

}  // namespace
