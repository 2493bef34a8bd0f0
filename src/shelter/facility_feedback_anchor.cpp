/*
 * Shows how the weather bears on one part of a room, painting the chosen look once into an image
 * that later paint events reuse. apply_candidate and reset_feedback change the mode and severity,
 * then _invalidate marks the image stale and asks for a repaint. paintEvent rebuilds a stale image
 * through paint_look, crops it to its coloured part and draws that part where it belongs. An offer
 * must beat the severity already held, so a fresh round of offers has to start with
 * reset_feedback; otherwise a milder look could not replace an older, stronger one.
 */
#include "shelter/facility_feedback_anchor.h"

#include "shelter/fx_color.h"
#include "shelter/fx_paint.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

// This list does not drive the drawing: paint_look compares the mode with its own literals, and
// apply_candidate does not check it here. A new look has to be added in both places.
const QStringList FacilityFeedbackAnchor::MODES = {
    QStringLiteral("roof_rain"),      QStringLiteral("roof_frost"),
    QStringLiteral("entrance_water"), QStringLiteral("entrance_snow"),
    QStringLiteral("heater_cold"),    QStringLiteral("heater_warm"),
    QStringLiteral("fireplace_lit"),  QStringLiteral("window_frost"),
    QStringLiteral("gate_level_1"),   QStringLiteral("gate_broken")};

namespace {

// Puddles, drifts and patches: a flat ellipse as a 32-point polygon.
void fill_flat_ellipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& colour) {
    QPolygonF polygon;
    polygon.reserve(32);
    for (int i = 0; i < 32; ++i) {
        // Point 8 of 32 gives a quarter turn, which lands at centre.y + ry: the bottom of the
        // ellipse, since y grows downwards.
        const double angle = 2.0 * std::numbers::pi * i / 32.0;
        polygon << QPointF(centre.x() + std::cos(angle) * rx, centre.y() + std::sin(angle) * ry);
    }
    // The painter is left without a pen, so a caller that strokes lines afterwards has to set one
    // first.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(polygon);
}

// Concentric discs from the largest in, each (1 - r / R) x base x strength opaque, so the glow
// is densest in the middle.
void fill_glow(QPainter& p, QPointF centre, const QList<double>& radii, double big_r, double base,
               const FxColor& colour, double strength) {
    p.setPen(Qt::NoPen);
    for (double r : radii) {
        // The discs overlap, so opacity also builds up towards the centre. For heater_warm at full
        // strength the 72 disc adds (1 - 72/78) x 0.08, about 0.006, and the 12 disc about 0.068.
        // Each radius must stay below big_r to show at all.
        p.setBrush(colour.to_qcolor((1.0 - r / big_r) * base * strength));
        p.drawEllipse(centre, r, r);
    }
}

// The round caps reach half the pen width past both ends of a line, so strokes look slightly
// longer than their coordinates.
QPen line_pen(const FxColor& colour, double strength, double width) {
    QPen pen(colour.to_qcolor(strength), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void paint_roof_rain(QPainter& p, double w, double h, double s) {
    const FxColor wet{0.3, 0.38, 0.45, 0.5};
    fill_flat_ellipse(p, {w * 0.3, h * 0.13}, w * 0.2, std::max(3.0, h * 0.045), wet.to_qcolor(s));
    fill_flat_ellipse(p, {w * 0.7, h * 0.10}, w * 0.17, std::max(3.0, h * 0.035), wet.to_qcolor(s));
    p.setPen(line_pen({0.66, 0.83, 0.96, 0.8}, s, 3.0));
    for (int i = 0; i < 5; ++i) {
        const double x = w * (i + 1) / 6.0;
        // Streaks stand at sixths of the width, leaving both edges free; even ones end at 0.45 of
        // the height and odd ones at 0.53.
        p.drawLine(QPointF(x, h * 0.12), QPointF(x, h * (i % 2 == 0 ? 0.45 : 0.53)));
    }
}

void paint_entrance_water(QPainter& p, double w, double h, double s) {
    const double ry = std::max(4.0, h * 0.055);
    fill_flat_ellipse(p, {w * 0.5, h * 0.91}, w * 0.4, ry,
                      FxColor{0.08, 0.13, 0.17, 0.74}.to_qcolor(s));
    fill_flat_ellipse(p, {w * 0.44, h * 0.9}, w * 0.22, ry * 0.35,
                      FxColor{0.52, 0.68, 0.78, 0.38}.to_qcolor(s));
    p.setBrush(Qt::NoBrush);
    p.setPen(line_pen({0.7, 0.82, 0.9, 0.5}, s, 2.0));
    const QRectF ripple(w * 0.5 - w * 0.12, h * 0.91 - ry * 0.4, w * 0.24, ry * 1.4);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 200 and sweeping 140 ends at 340, which is the lower rim of the ripple.
    p.drawArc(ripple, 200 * 16, 140 * 16);
}

void paint_frost(QPainter& p, double w, double h, double s) {
    p.setPen(line_pen({0.86, 0.93, 1.0, 0.85}, s, 1.5));
    for (int i = 0; i < 9; ++i) {
        // The half step centres each crystal in its own ninth of the width. Below, the height
        // cycles through 0.18, 0.215 and 0.25 so the row looks uneven.
        const double x = w * (i + 0.5) / 9.0;
        const double y = h * (0.18 + 0.035 * (i % 3));
        const double stem = i % 2 == 0 ? 8.0 : 11.0;
        p.drawLine(QPointF(x, y), QPointF(x, y + stem));
        const double twig_y = y + stem * 0.45;
        const double side = i % 2 == 0 ? 1.0 : -1.0;
        p.drawLine(QPointF(x, twig_y), QPointF(x + side * 4.0, twig_y + 3.0));
    }
}

void paint_entrance_snow(QPainter& p, double w, double h, double s) {
    const double ry = std::max(4.0, h * 0.06);
    fill_flat_ellipse(p, {w * 0.58, h * 0.91}, w * 0.38, ry,
                      FxColor{0.83, 0.88, 0.93, 0.82}.to_qcolor(s));
    fill_flat_ellipse(p, {w * 0.72, h * 0.91 - ry * 0.3}, w * 0.16, ry * 0.5,
                      FxColor{0.97, 0.98, 1.0, 0.9}.to_qcolor(s));
    p.setPen(Qt::NoPen);
    p.setBrush(FxColor{0.95, 0.97, 1.0, 0.85}.to_qcolor(s));
    for (int i = 0; i < 7; ++i) {
        const double x = w * (0.6 + 0.055 * i);
        // The remainder runs 0, 3, 2, 1, 0, 3, 2, lifting the flakes by 0 to 15 pixels. They look
        // scattered, yet a redraw at the same size puts them in the same places.
        const double y = h * 0.91 - ry - 6.0 - 5.0 * ((i * 3) % 4);
        p.drawEllipse(QPointF(x, y), 1.6 + 0.4 * (i % 3), 1.6 + 0.4 * (i % 3));
    }
}

void paint_heater_cold(QPainter& p, double w, double h, double s) {
    const QPointF c(w * 0.4, h * 0.58);
    fill_glow(p, c, {62, 50, 38, 26}, 74.0, 0.11, {0.56, 0.67, 0.78, 1.0}, s);
    p.setPen(line_pen({0.84, 0.92, 1.0, 0.75}, s, 1.5));
    for (int i = 0; i < 4; ++i) {
        const double x = c.x() + (i - 1.5) * 18.0;
        const double y = c.y() - 70.0 + (i % 2) * 4.0;
        p.drawLine(QPointF(x - 3.0, y - 3.0), QPointF(x + 3.0, y + 3.0));
    }
}

void paint_gate_level_1(QPainter& p, double w, double h, double s) {
    const double cx = w * 0.5;
    p.setPen(line_pen({0.55, 0.6, 0.64, 0.95}, s, 5.0));
    for (int i = 0; i < 7; ++i) {
        // Bars sit from -72 to +72 pixels around the centre, and the rails below reach 80, so they
        // overhang the outer bars by 8. These distances are fixed and do not scale with the width.
        const double x = cx + (i - 3) * 24.0;
        p.drawLine(QPointF(x, h * 0.53), QPointF(x, h * 0.89));
    }
    p.setPen(line_pen({0.74, 0.58, 0.3, 0.95}, s, 5.0));
    for (double y : {0.59, 0.82}) p.drawLine(QPointF(cx - 80.0, h * y), QPointF(cx + 80.0, h * y));
}

void paint_gate_broken(QPainter& p, double w, double h, double s) {
    const double cx = w * 0.5;
    // The breach keeps its darkness however faint the rest is drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(FxColor{0.03, 0.03, 0.04, 0.8}.to_qcolor());
    p.drawEllipse(QPointF(cx, h * 0.72), 30.0, std::max(12.0, h * 0.11));
    p.setPen(line_pen({0.55, 0.6, 0.64, 0.95}, s, 5.0));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const double x = cx + (i - 2.5) * 27.0;
        // Neighbouring bars bend 9 pixels in opposite directions at their middle point, while
        // their ends stay straight above each other.
        const double bend = i % 2 == 0 ? -9.0 : 9.0;
        const QPointF bar[3] = {{x, h * 0.53}, {x + bend, h * 0.71}, {x, h * 0.89}};
        p.drawPolyline(bar, 3);
    }
    p.setPen(line_pen({0.8, 0.16, 0.12, 0.88}, s, 6.0));
    p.drawLine(QPointF(cx - 86.0, h * 0.58), QPointF(cx + 86.0, h * 0.84));
}

}  // namespace

FacilityFeedbackAnchor::FacilityFeedbackAnchor(QWidget* parent) : QWidget(parent) {
    // Taps pass through the drawing to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

double FacilityFeedbackAnchor::strength_for(Severity severity) {
    switch (severity) {
        case Severity::LOW:
            return LOW_STRENGTH;
        case Severity::HIGH:
            return HIGH_STRENGTH;
        case Severity::NONE:
            break;
    }
    // NONE ends here, as would a value outside the enum; a strength of 0 makes paint_look return
    // before drawing.
    return 0.0;
}

void FacilityFeedbackAnchor::reset_feedback() {
    mode_.clear();
    severity_ = Severity::NONE;
    hide();
    _invalidate();
}

void FacilityFeedbackAnchor::apply_candidate(const QString& mode, Severity candidate_severity) {
    // The enum's numbers set the ranking, so their order matters. HIGH replaces LOW, a second HIGH
    // is ignored, and NONE is never accepted.
    if (static_cast<int>(candidate_severity) <= static_cast<int>(severity_)) return;
    mode_ = mode;
    severity_ = candidate_severity;
    show();
    _invalidate();
}

void FacilityFeedbackAnchor::paint_look(QPainter& p, const QSizeF& size, const QString& mode,
                                        double s) {
    const double w = size.width();
    const double h = size.height();
    // The painter is untouched on this early return; after a real drawing its pen, brush and
    // antialiasing hint stay changed.
    if (w <= 0.0 || h <= 0.0 || s <= 0.0) return;
    p.setRenderHint(QPainter::Antialiasing);
    if (mode == QLatin1String("roof_rain")) {
        paint_roof_rain(p, w, h, s);
    } else if (mode == QLatin1String("entrance_water")) {
        paint_entrance_water(p, w, h, s);
    } else if (mode == QLatin1String("roof_frost") || mode == QLatin1String("window_frost")) {
        paint_frost(p, w, h, s);
    } else if (mode == QLatin1String("entrance_snow")) {
        paint_entrance_snow(p, w, h, s);
    } else if (mode == QLatin1String("heater_cold")) {
        paint_heater_cold(p, w, h, s);
    } else if (mode == QLatin1String("heater_warm")) {
        fill_glow(p, {w * 0.42, h * 0.62}, {72, 60, 48, 36, 24, 12}, 78.0, 0.08,
                  {1.0, 0.56, 0.2, 1.0}, s);
    } else if (mode == QLatin1String("fireplace_lit")) {
        fill_glow(p, {w * 0.42, h * 0.66}, {94, 82, 70, 58, 46, 34}, 104.0, 0.075,
                  {1.0, 0.34, 0.08, 1.0}, s);
    } else if (mode == QLatin1String("gate_level_1")) {
        paint_gate_level_1(p, w, h, s);
    } else if (mode == QLatin1String("gate_broken")) {
        paint_gate_broken(p, w, h, s);
    }
}

void FacilityFeedbackAnchor::paintEvent(QPaintEvent*) {
    if (severity_ == Severity::NONE || width() <= 0 || height() <= 0) return;
    const qreal ratio = devicePixelRatioF();
    if (!cache_valid_) {
        // The image is sized in device pixels: a 200 x 100 widget at ratio 1.5 gets 300 x 150.
        // Setting the ratio on it lets paint_look keep working in widget coordinates.
        QImage whole((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        whole.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, and leftovers would both show and spoil the crop.
        whole.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image's pixels are read.
            QPainter cp(&whole);
            paint_look(cp, QSizeF(size()), mode_, strength());
        }
        const QRect drawn = shelter_fx::opaque_bounds(whole);
        // A look without any colour leaves a null image but still counts as valid, so it is not
        // painted again on every paint event.
        cache_ = drawn.isEmpty() ? QImage() : whole.copy(drawn);
        // The crop is in device pixels and drawing is in widget units: a left edge at pixel 30
        // with ratio 1.5 becomes 20.
        cache_offset_ = QPointF(drawn.topLeft()) / ratio;
        cache_valid_ = true;
        ++redraw_count_;
    }
    if (cache_.isNull()) return;
    QPainter p(this);
    p.drawImage(cache_offset_, cache_);
}

void FacilityFeedbackAnchor::resizeEvent(QResizeEvent*) { _invalidate(); }

void FacilityFeedbackAnchor::_invalidate() {
    cache_valid_ = false;
    // update() only schedules a paint, so several changes before the next one cost a single
    // rebuild.
    update();
}
