#pragma once
// What one use of a consumable does to a resident's vitals. Header-only so the vitals record can
// take it without linking the catalogue.

#include "common/approx.h"

struct ItemUseEffects {
    static constexpr double MIN_EFFECT = -100.0;
    static constexpr double MAX_EFFECT = 100.0;

    double hydration = 0.0;
    double satiety = 0.0;
    double energy = 0.0;
    double health = 0.0;  // a non-zero value makes the item the cause of the health change

    bool has_any_effect() const {
        return !is_zero_approx(hydration) || !is_zero_approx(satiety) || !is_zero_approx(energy) ||
               !is_zero_approx(health);
    }
};
