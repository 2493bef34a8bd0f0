/*
 * Paints the weather over the shelter scene, either as a tint across the whole widget outside or
 * as the glass of one bedroom window inside. Region, room and weather together decide what is
 * drawn and whether anything moves; each setter stores its value, then switches the frame
 * subscription on or off and asks for a repaint. While frames run, advance moves a single phase
 * through 0 to 1, which places the raindrops and times the storm's flash. The still glass is kept
 * as an image, so a frame only has to draw the moving part anew.
 */
#include "shelter/shelter_atmosphere_layer.h"

#include "shelter/fx_paint.h"
#include "ui/stepped_time.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString THUNDERSTORM = QStringLiteral("thunderstorm");
const QString BEDROOM = game_ids::ROOM_BEDROOM;

// fmod keeps the sign of its input, hence the correction: 1.25 becomes 0.25 and -0.25 becomes
// 0.75.
double wrap01(double v) {
    v = std::fmod(v, 1.0);
    return v < 0.0 ? v + 1.0 : v;
}

// Turns fractions of the pane into a point, so the patterns below scale with the window while
// radii and pen widths stay fixed.
QPointF at(const QRectF& pane, double fx, double fy) {
    return {pane.left() + pane.width() * fx, pane.top() + pane.height() * fy};
}

void fill_disc(QPainter& p, QPointF centre, double r) { p.drawEllipse(centre, r, r); }

using shelter_fx::outline_inside;

bool is_rain_glass(const QString& id) {
    return id == QLatin1String("rain") || id == THUNDERSTORM || id == QLatin1String("acid_rain");
}

// The still part of the rain glass: the pane, its outline and the beads.
void paint_rain_glass(QPainter& p, const QRectF& pane) {
    fill_in_bands(p, pane, FxColor{0.12, 0.18, 0.21, 0.74}.to_qcolor());
    outline_inside(p, pane, FxColor{0.72, 0.82, 0.86, 0.35}.to_qcolor());
    p.setPen(Qt::NoPen);
    p.setBrush(FxColor{0.78, 0.88, 0.95, 0.6}.to_qcolor());
    // The scatter is computed, not random, so each repaint gives the same beads. As 5 and 12 share
    // no factor, the twelve beads get twelve different columns; bead 1 sits at x = 0.08 + 5/13,
    // about 0.46, and y = 0.07 + 3/12 = 0.32.
    for (int i = 0; i < 12; ++i)
        fill_disc(p, at(pane, 0.08 + ((5 * i) % 12) / 13.0, 0.07 + ((3 * i) % 10) / 12.0),
                  i % 2 == 0 ? 1.2 : 2.2);
}

// The running drops, each sliding down once per cycle.
void paint_rain_drops(QPainter& p, const QRectF& pane, double phase) {
    const double bottom_limit = pane.bottom() - 2.0;
    QPen trail(FxColor{0.7, 0.84, 0.92, 0.55}.to_qcolor(), 1.2);
    trail.setCapStyle(Qt::RoundCap);
    const QColor head = FxColor{0.86, 0.94, 1.0, 0.86}.to_qcolor();
    for (int i = 0; i < 15; ++i) {
        // 7 and 15 share no factor, so each of the fifteen drops has a column of its own.
        const double x = 0.06 + ((7 * i) % 15) / 16.0;
        // The offset staggers the drops. At phase 0.5 drop 4 is at 0.5 + 0.692 = 1.192, wrapped to
        // 0.192, so its height is 0.03 + 0.88 * 0.192, about 0.2 of the pane. Wrapping also makes
        // the jump of the phase from 1 to 0 invisible.
        const double progress = wrap01(phase + 0.173 * i);
        const double radius = 1.5 + 0.45 * (i % 3);
        const QPointF centre = at(pane, x, 0.03 + 0.88 * progress);
        const double trail_top = centre.y() + radius;
        const double trail_end =
            std::min(trail_top + (0.055 + 0.018 * (i % 4)) * pane.height(), bottom_limit);
        // In a low pane the limit near the bottom edge can leave the line no length, and then only
        // the head is drawn.
        if (trail_end > trail_top) {
            p.setPen(trail);
            p.drawLine(QPointF(centre.x(), trail_top), QPointF(centre.x() - 1.0, trail_end));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(head);
        fill_disc(p, centre, radius);
    }
}

// The second fill is inset by two pixels, which leaves the first one bare as a rim.
void paint_dust_glass(QPainter& p, const QRectF& pane) {
    fill_in_bands(p, pane, FxColor{0.38, 0.19, 0.07, 0.82}.to_qcolor());
    fill_in_bands(p, pane.adjusted(2, 2, -2, -2), FxColor{0.77, 0.45, 0.2, 0.23}.to_qcolor());
}

void paint_snow_glass(QPainter& p, const QRectF& pane) {
    fill_in_bands(p, pane, FxColor{0.58, 0.65, 0.68, 0.78}.to_qcolor());
    outline_inside(p, pane, FxColor{0.9, 0.94, 0.96, 0.5}.to_qcolor());
    p.setPen(Qt::NoPen);
    p.setBrush(FxColor{0.97, 0.98, 1.0, 0.9}.to_qcolor());
    // Thirteen flakes in thirteen different columns, with radii cycling through 1.0, 1.55 and 2.1.
    for (int i = 0; i < 13; ++i)
        fill_disc(p, at(pane, 0.08 + ((5 * i) % 13) / 14.0, 0.08 + ((7 * i) % 12) / 13.0),
                  1.0 + 0.55 * (i % 3));
    // Frost creeping in from the left edge.
    p.setPen(QPen(FxColor{0.92, 0.96, 1.0, 0.75}.to_qcolor(), 1.0));
    // Six twigs from 0.08 to 0.88 of the height. Each rises three pixels on its way to 28% of the
    // width, and a short side branch leaves it halfway.
    for (int i = 0; i < 6; ++i) {
        const QPointF start = at(pane, 0.0, 0.08 + 0.16 * i) + QPointF(1.0, 0.0);
        const QPointF end = at(pane, 0.28, 0.08 + 0.16 * i) - QPointF(0.0, 3.0);
        p.drawLine(start, end);
        const QPointF fork = (start + end) / 2.0;
        p.drawLine(fork, fork + QPointF(pane.width() * 0.07, -4.0));
    }
}

void paint_fog_glass(QPainter& p, const QRectF& pane) {
    fill_in_bands(p, pane, FxColor{0.38, 0.43, 0.43, 0.88}.to_qcolor());
    fill_in_bands(p, pane.adjusted(2, 2, -2, -2), FxColor{0.64, 0.66, 0.63, 0.3}.to_qcolor());
    QPen streak(FxColor{0.86, 0.88, 0.86, 0.45}.to_qcolor(), 2.0);
    streak.setCapStyle(Qt::RoundCap);
    p.setPen(streak);
    // Every second streak ends two pixels lower, so the four do not look ruled.
    for (int i = 0; i < 4; ++i) {
        const QPointF start = at(pane, 0.08, 0.22 + 0.19 * i);
        const QPointF end = at(pane, 0.92, 0.22 + 0.19 * i) + QPointF(0.0, i % 2 == 1 ? 2.0 : 0.0);
        p.drawLine(start, end);
    }
}

}  // namespace

// Mouse events pass through to what lies beneath, and no background is filled in, so the scene
// stays visible around the paint.
ShelterAtmosphereLayer::ShelterAtmosphereLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShelterAtmosphereLayer::set_region(Region region) {
    region_ = region;
    _sync_frames();
    update();
}

// Restarts the cycle, even when the same weather is set again, so a storm begins unlit.
void ShelterAtmosphereLayer::apply_weather(const QString& next_weather_id) {
    weather_id_ = next_weather_id;
    phase_ = 0.0;
    _sync_frames();
    update();
}

// The room matters only to the interior region; the exterior ignores it.
void ShelterAtmosphereLayer::set_room(const QString& next_room_id) {
    room_id_ = next_room_id;
    _sync_frames();
    update();
}

// Snow, fog and dust are still pictures in both regions, and plain or acid rain moves only on the
// bedroom window. Frames are requested on this answer, so a new moving effect has to be added here
// as well as to the painting.
bool ShelterAtmosphereLayer::is_animating() const {
    if (region_ == Region::EXTERIOR) return weather_id_ == THUNDERSTORM;
    return room_id_ == BEDROOM &&
           (weather_id_ == QLatin1String("rain") || weather_id_ == THUNDERSTORM ||
            weather_id_ == QLatin1String("acid_rain"));
}

// The flash fills the end of each cycle, from FLASH_PHASE until the phase wraps.
bool ShelterAtmosphereLayer::is_flashing() const {
    return region_ == Region::EXTERIOR && weather_id_ == THUNDERSTORM && phase_ > FLASH_PHASE;
}

// The old subscription is deleted first, so two domains never advance the phase together. The new
// one must then be synced, or it would not know whether the layer is animating and visible.
void ShelterAtmosphereLayer::set_time_domain(TimeDomain& domain) {
    delete frames_;
    frames_ = new FrameSubscription(
        domain, [this](double dt) { advance(dt); }, this);
    _sync_frames();
}

bool ShelterAtmosphereLayer::frame_active() const { return frames_ && frames_->is_active(); }

// The one place that starts or stops frames. It has to run after any change to region, room,
// weather or visibility, and does nothing until a time domain is set.
void ShelterAtmosphereLayer::_sync_frames() {
    if (frames_) frames_->set_active(is_animating() && isVisible());
}

// Qt has already updated isVisible() when it sends the show and hide events, so syncing here reads
// the new state.
void ShelterAtmosphereLayer::showEvent(QShowEvent*) { _sync_frames(); }

void ShelterAtmosphereLayer::hideEvent(QHideEvent*) { _sync_frames(); }

void ShelterAtmosphereLayer::advance(double dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!is_animating() || !(dt > 0.0)) return;
    const bool was_flashing = is_flashing();
    phase_ = wrap01(phase_ + PHASE_SPEED * dt);
    _redraw_moving_part();
    // Compares the flash before and after the step: the exterior is repainted when it goes on and
    // when it goes off, not on the frames between.
    if (region_ == Region::EXTERIOR && was_flashing != is_flashing()) update();
}

void ShelterAtmosphereLayer::_redraw_moving_part() {
    // Only the window's drops move; the exterior wash changes only when the flash turns.
    if (region_ == Region::INTERIOR)
        update(window_pane(QSizeF(size())).toAlignedRect().adjusted(-2, -2, 2, 2));
}

// An unknown weather gives no value, and paintEvent then leaves the scene untinted. Clear weather
// does have a wash, a very faint one.
std::optional<FxColor> ShelterAtmosphereLayer::exterior_wash(const QString& id) {
    if (id == QLatin1String("clear")) return FxColor{0.74, 0.76, 0.75, 0.025};
    if (id == QLatin1String("rain")) return FxColor{0.02, 0.045, 0.075, 0.055};
    if (id == THUNDERSTORM) return FxColor{0.01, 0.025, 0.075, 0.11};
    if (id == QLatin1String("acid_rain")) return FxColor{0.22, 0.33, 0.05, 0.1};
    if (id == QLatin1String("dust_storm")) return FxColor{0.48, 0.24, 0.08, 0.14};
    if (id == QLatin1String("snow")) return FxColor{0.55, 0.66, 0.78, 0.035};
    if (id == QLatin1String("fog")) return FxColor{0.72, 0.74, 0.73, 0.025};
    return std::nullopt;
}

// A widget of 1000 by 600 has its pane at (888, 108), 50 wide and 108 high. Painting and the
// partial repaint both take it from here, so they agree on the place.
QRectF ShelterAtmosphereLayer::window_pane(const QSizeF& size) {
    return {size.width() * 0.888, size.height() * 0.18, size.width() * 0.05, size.height() * 0.18};
}

// Clear or unknown weather paints nothing. Saving and restoring the painter keeps the pens,
// brushes and smoothing set here from leaking into the caller's drawing.
void ShelterAtmosphereLayer::paint_pane_glass(QPainter& p, const QRectF& pane, const QString& id) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (is_rain_glass(id)) {
        paint_rain_glass(p, pane);
    } else if (id == QLatin1String("dust_storm")) {
        paint_dust_glass(p, pane);
    } else if (id == QLatin1String("snow")) {
        paint_snow_glass(p, pane);
    } else if (id == QLatin1String("fog")) {
        paint_fog_glass(p, pane);
    }
    p.restore();
}

void ShelterAtmosphereLayer::paint_pane_moving(QPainter& p, const QRectF& pane, const QString& id,
                                               double phase) {
    if (!is_rain_glass(id)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paint_rain_drops(p, pane, phase);
    // The green film goes over the drops to tint them too, which is why it is painted here and not
    // with the still glass.
    if (id == QLatin1String("acid_rain"))
        fill_in_bands(p, pane.adjusted(2, 2, -2, -2), FxColor{0.46, 0.65, 0.1, 0.16}.to_qcolor());
    p.restore();
}

// Paints both layers directly, without the stored image; the glass must come first or it would
// cover the drops.
void ShelterAtmosphereLayer::paint_pane(QPainter& p, const QRectF& pane, const QString& id,
                                        double phase) {
    paint_pane_glass(p, pane, id);
    paint_pane_moving(p, pane, id, phase);
}

void ShelterAtmosphereLayer::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    if (region_ == Region::EXTERIOR) {
        if (const auto wash = exterior_wash(weather_id_))
            fill_in_bands(painter, rect(), wash->to_qcolor());
        if (is_flashing()) fill_in_bands(painter, rect(), FLASH_COLOR.to_qcolor());
        return;
    }
    if (room_id_ != BEDROOM) return;
    const QRectF pane = window_pane(QSizeF(size()));
    // The glass is drawn once per weather and size; only the drops are drawn every frame.
    const qreal ratio = devicePixelRatioF();
    // Holds everything the still glass depends on; anything new that alters its look must join the
    // key, or an outdated image would stay in use.
    const QString key = QStringLiteral("%1|%2x%3|%4")
                            .arg(weather_id_)
                            .arg(pane.width())
                            .arg(pane.height())
                            .arg(ratio);
    if (key != glass_key_) {
        glass_key_ = key;
        // Sized in device pixels: a 50 by 108 pane at ratio 2 needs 100 by 216. The minimum of one
        // pixel keeps a tiny widget from producing a null image.
        glass_ = QImage((pane.size() * ratio).toSize().expandedTo(QSize(1, 1)),
                        QImage::Format_ARGB32_Premultiplied);
        // Set before painting, so the glass can be drawn in the pane's logical units.
        glass_.setDevicePixelRatio(ratio);
        // A new QImage starts with undefined pixels, and the glass is partly see-through or, in
        // clear weather, absent.
        glass_.fill(Qt::transparent);
        QPainter gp(&glass_);
        paint_pane_glass(gp, QRectF(QPointF(0, 0), pane.size()), weather_id_);
    }
    painter.drawImage(pane.topLeft(), glass_);
    paint_pane_moving(painter, pane, weather_id_, phase_);
}

// The pane is derived from the widget's size, so all of it is repainted; the changed key then
// renews the glass.
void ShelterAtmosphereLayer::resizeEvent(QResizeEvent*) { update(); }
