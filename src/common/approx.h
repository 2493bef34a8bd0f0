#pragma once
// The game's tolerance for reals tested for an unchanged value or for zero.

#include <cmath>

constexpr double APPROX_EPSILON = 0.00001;

inline bool is_zero_approx(double x) { return std::abs(x) < APPROX_EPSILON; }

inline bool is_equal_approx(double a, double b) {
    if (a == b) return true;
    double tolerance = APPROX_EPSILON * std::abs(a);
    if (tolerance < APPROX_EPSILON) tolerance = APPROX_EPSILON;
    return std::abs(a - b) < tolerance;
}
