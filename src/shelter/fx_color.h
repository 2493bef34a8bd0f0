#pragma once
// A colour with real channels in 0..1, kept exact for the washes that are eased and compared;
// QColor would round every step to 16 bits.

#include <QColor>

struct FxColor {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;
    bool operator==(const FxColor&) const = default;

    QColor to_qcolor() const {
        return QColor::fromRgbF(
            static_cast<float>(qBound(0.0, r, 1.0)), static_cast<float>(qBound(0.0, g, 1.0)),
            static_cast<float>(qBound(0.0, b, 1.0)), static_cast<float>(qBound(0.0, a, 1.0)));
    }
    // The same colour with its opacity multiplied.
    QColor to_qcolor(double opacity) const { return FxColor{r, g, b, a * opacity}.to_qcolor(); }

    static FxColor lerp(const FxColor& from, const FxColor& to, double t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
};
