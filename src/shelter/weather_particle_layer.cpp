/*
 * Keeps a field of moving weather particles as plain positions and draws it with small
 * pre-rendered images. apply_profile turns tags and profile into style, colour and bounded motion
 * values, drops the old stamps and scatters a new field; a resize only scatters again. Frames
 * reach advance through a subscription that _sync_frames switches on while there is something to
 * move and the widget is visible. paintEvent builds the stamps when it first needs them, because
 * only then is the screen's pixel ratio needed.
 */
#include "shelter/weather_particle_layer.h"

#include "shelter/fx_paint.h"
#include "weather/weather_visual_profile.h"

#include "ui/stepped_time.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Off the field by this much before a particle comes back at the top.
constexpr double BOTTOM_MARGIN = 24.0;
// A shape extends around its point, so it can still show when the point has just crossed the edge;
// the margin lets it slide out before it is moved.
constexpr double SIDE_MARGIN = 32.0;
constexpr double RESPAWN_HEIGHT = 48.0;

// A particle many times its usual size is a fault in the data; it would also need huge stamps.
constexpr double MAX_SCALE = 16.0;

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
// NaN has to be replaced before the clamp, which would pass it through. Negative scales survive
// down to -16, which is why the stamp sizes work with absolute values.
double usable_scale(double v) { return std::clamp(finite_or(v, 1.0), -MAX_SCALE, MAX_SCALE); }

// Unit length; a zero (or unusable) direction stays zero so the particles stand still. Scaled
// down first, so huge components still give their direction instead of an infinite length.
QPointF unit_direction(QPointF d) {
    if (!std::isfinite(d.x()) || !std::isfinite(d.y())) return {0.0, 0.0};
    // For (3, 4) the largest part is 4, giving (0.75, 1) with length 1.25, and so (0.6, 0.8).
    const double largest = std::max(std::abs(d.x()), std::abs(d.y()));
    if (largest <= 0.0) return {0.0, 0.0};
    d /= largest;
    return d / std::hypot(d.x(), d.y());
}

}  // namespace

WeatherParticleLayer::WeatherParticleLayer(QWidget* parent) : QWidget(parent) {
    // Clicks reach the widgets beneath, and no background is filled in, so what lies behind stays
    // visible between the particles.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

WeatherParticleLayer::ParticleStyle WeatherParticleLayer::style_for_tags(const QStringList& tags) {
    // Dust wins wherever it stands in the list. Otherwise the first known tag decides: "cold"
    // before "rain" gives snow, the reverse order gives rain.
    if (tags.contains(QStringLiteral("dust"))) return ParticleStyle::DUST;
    for (const QString& tag : tags) {
        if (tag == QLatin1String("rain") || tag == QLatin1String("heavy_rain"))
            return ParticleStyle::RAIN;
        if (tag == QLatin1String("snow") || tag == QLatin1String("cold"))
            return ParticleStyle::SNOW;
    }
    return ParticleStyle::NONE;
}

void WeatherParticleLayer::apply_profile(const WeatherVisualProfile* profile,
                                         const QStringList& response_tags) {
    style_ = style_for_tags(response_tags);
    rain_color_ = response_tags.contains(QStringLiteral("toxic")) ? ACID_RAIN_COLOR : RAIN_COLOR;
    if (profile) {
        count_ = std::max(0, profile->particle_amount);
        direction_ = unit_direction(profile->particle_direction);
        // An infinite or NaN speed would spread into the particle positions, so it becomes 0.
        speed_min_ = finite_or(profile->particle_speed_min, 0.0);
        speed_max_ = finite_or(profile->particle_speed_max, 0.0);
        scale_min_ = usable_scale(profile->particle_scale_min);
        scale_max_ = usable_scale(profile->particle_scale_max);
    } else {
        count_ = 0;
        direction_ = {0.0, 1.0};
        speed_min_ = speed_max_ = 0.0;
        scale_min_ = scale_max_ = 1.0;
    }
    // Without a style nothing would be drawn; a zero count also keeps is_animating false, so no
    // frames are requested for it.
    if (style_ == ParticleStyle::NONE) count_ = 0;
    // The stamps depend on style, colour, direction and scale range, and all of these may just
    // have changed.
    stamps_.clear();
    _rebuild();
}

void WeatherParticleLayer::_rebuild() {
    particles_.clear();
    if (count_ > 0 && width() > 0 && height() > 0) {
        // A count of 200 seeds with 64327. Respawns in advance go on drawing from this same
        // sequence, so the order of the draws below is part of the arrangement.
        random_.set_seed(SEED_BASE + static_cast<quint64>(count_));
        particles_.resize(static_cast<size_t>(count_));
        const double w = width();
        const double h = height();
        for (Particle& p : particles_) {
            p.x = random_.randf_range(0.0, w);
            p.y = random_.randf_range(0.0, h);
            p.speed = random_.randf_range(speed_min_, speed_max_);
            p.scale = random_.randf_range(scale_min_, scale_max_);
        }
    }
    update();
    _sync_frames();
}

bool WeatherParticleLayer::is_animating() const {
    return count_ > 0 && width() > 0 && height() > 0;
}

void WeatherParticleLayer::set_time_domain(TimeDomain& domain) {
    // The old subscription goes first, so that one layer is not advanced by two domains.
    delete frames_;
    frames_ = new FrameSubscription(
        domain, [this](double dt) { advance(dt); }, this);
    _sync_frames();
}

bool WeatherParticleLayer::frame_active() const { return frames_ && frames_->is_active(); }

void WeatherParticleLayer::_sync_frames() {
    if (frames_) frames_->set_active(is_animating() && isVisible());
}

void WeatherParticleLayer::showEvent(QShowEvent*) { _sync_frames(); }

void WeatherParticleLayer::hideEvent(QHideEvent*) { _sync_frames(); }

void WeatherParticleLayer::advance(double dt) {
    if (!is_animating() || particles_.empty()) return;
    const double w = width();
    const double h = height();
    const double dx = direction_.x() * dt;
    const double dy = direction_.y() * dt;
    for (Particle& p : particles_) {
        p.x += dx * p.speed;
        p.y += dy * p.speed;
        // In a field 600 high a particle is moved once y passes 624. It returns up to 48 above the
        // top edge, so a falling one enters from outside instead of popping up in view.
        if (p.y > h + BOTTOM_MARGIN || p.x < -SIDE_MARGIN || p.x > w + SIDE_MARGIN) {
            p.x = random_.randf_range(0.0, w);
            p.y = random_.randf_range(-RESPAWN_HEIGHT, 0.0);
        }
    }
    update();
}

void WeatherParticleLayer::paint_particle(QPainter& painter, ParticleStyle style,
                                          const FxColor& rain_color, QPointF at, QPointF direction,
                                          double scale) {
    // Hint, pen and brush are left changed on the painter; a caller that goes on drawing must set
    // its own.
    painter.setRenderHint(QPainter::Antialiasing);
    if (style == ParticleStyle::SNOW) {
        // The lower limit keeps small flakes visible: scale 0.5 would give 1.8 and is drawn with
        // radius 2.
        const double r = std::max(2.0, 3.6 * scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SNOW_COLOR.to_qcolor());
        painter.drawEllipse(at, r, r);
        return;
    }
    if (style == ParticleStyle::NONE) return;
    const bool rain = style == ParticleStyle::RAIN;
    QPen pen((rain ? rain_color : DUST_COLOR).to_qcolor(),
             rain ? std::max(1.4, 2.2 * scale) : std::max(1.2, 2.0 * scale));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The line runs this far both ways from the point, so rain at scale 1 is 48 long and dust 26,
    // plus the round caps.
    const QPointF reach = direction * ((rain ? 24.0 : 13.0) * scale);
    painter.drawLine(at - reach, at + reach);
}

void WeatherParticleLayer::_build_stamps(qreal ratio) {
    stamps_.clear();
    stamp_ratio_ = ratio;
    if (style_ == ParticleStyle::NONE || count_ <= 0) return;
    // One stamp serves a single scale. Otherwise 16 are spread evenly with both ends included:
    // from 0.5 to 2.0 they lie 0.1 apart.
    const int n = scale_max_ == scale_min_ ? 1 : STAMP_SCALES;
    stamps_.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double scale =
            n == 1 ? scale_min_ : scale_min_ + (scale_max_ - scale_min_) * k / (n - 1);
        // Room for the longest reach and the widest pen or disc, with a pixel to spare.
        const double half_length = (style_ == ParticleStyle::RAIN ? 24.0 : 13.0) * std::abs(scale);
        // Rain falling straight down at scale 1 has girth 3.6, so the half sizes 5.6 and 29.6
        // round up to a 12 x 60 image before the ratio.
        const double girth = std::max({2.0, 3.6 * std::abs(scale), 2.2 * std::abs(scale) + 1.4});
        const double half_w = std::abs(direction_.x()) * half_length + girth + 2.0;
        const double half_h = std::abs(direction_.y()) * half_length + girth + 2.0;
        Stamp stamp;
        stamp.centre = QPointF(std::ceil(half_w), std::ceil(half_h));
        stamp.image =
            QImage(QSizeF(stamp.centre.x() * 2.0 * ratio, stamp.centre.y() * 2.0 * ratio).toSize(),
                   QImage::Format_ARGB32_Premultiplied);
        stamp.image.setDevicePixelRatio(ratio);
        stamp.image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read, cropped and moved.
            QPainter p(&stamp.image);
            paint_particle(p, style_, rain_color_, stamp.centre, direction_, scale);
        }
        // Only the part with colour is blitted; the margins cost as much as the streak.
        const QRect drawn = shelter_fx::opaque_bounds(stamp.image);
        if (!drawn.isEmpty()) {
            stamp.image = stamp.image.copy(drawn);
            // The crop is measured in image pixels and the centre in logical units, hence the
            // division: 4 pixels cut off at ratio 2 move the centre by 2.
            stamp.centre -= QPointF(drawn.topLeft()) / ratio;
        }
        stamps_.push_back(std::move(stamp));
    }
}

int WeatherParticleLayer::_stamp_index(double scale) const {
    const int n = static_cast<int>(stamps_.size());
    if (n <= 1) return 0;
    // Picks the nearest stamp: scale 1.23 in 0.5 to 2.0 gives 7.3, so index 7 with scale 1.2.
    // Equal ends, which would divide by zero, have one stamp and returned above.
    const double t = (scale - scale_min_) / (scale_max_ - scale_min_);
    return std::clamp(static_cast<int>(std::lround(t * (n - 1))), 0, n - 1);
}

void WeatherParticleLayer::paintEvent(QPaintEvent*) {
    if (particles_.empty() || style_ == ParticleStyle::NONE) return;
    const qreal ratio = devicePixelRatioF();
    // Moving to a screen with another pixel ratio makes the old stamps the wrong size, so they are
    // drawn anew.
    if (stamps_.empty() || stamp_ratio_ != ratio) _build_stamps(ratio);
    if (stamps_.empty()) return;
    QPainter painter(this);
    for (const Particle& p : particles_) {
        const Stamp& stamp = stamps_[static_cast<size_t>(_stamp_index(p.scale))];
        // Whole device pixels keep the blit on the fast path.
        const QPointF corner(std::round((p.x - stamp.centre.x()) * ratio) / ratio,
                             std::round((p.y - stamp.centre.y()) * ratio) / ratio);
        painter.drawImage(corner, stamp.image);
    }
}

// Also fills the field when the profile was applied before the widget had a size. The stamps stay,
// as they do not depend on it.
void WeatherParticleLayer::resizeEvent(QResizeEvent*) { _rebuild(); }
