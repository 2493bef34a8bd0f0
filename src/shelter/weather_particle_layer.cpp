#include "shelter/weather_particle_layer.h"

#include "weather/weather_visual_profile.h"

#include "ui/stepped_time.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// Off the field by this much before a particle comes back at the top.
constexpr double BOTTOM_MARGIN = 24.0;
constexpr double SIDE_MARGIN = 32.0;
constexpr double RESPAWN_HEIGHT = 48.0;

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Unit length; a zero (or unusable) direction stays zero so the particles stand still.
QPointF unit_direction(QPointF d) {
    const double length = std::hypot(d.x(), d.y());
    if (!std::isfinite(length) || length <= 0.0) return {0.0, 0.0};
    return d / length;
}

}  // namespace

WeatherParticleLayer::WeatherParticleLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

WeatherParticleLayer::ParticleStyle WeatherParticleLayer::style_for_tags(const QStringList& tags) {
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
        speed_min_ = finite_or(profile->particle_speed_min, 0.0);
        speed_max_ = finite_or(profile->particle_speed_max, 0.0);
        scale_min_ = finite_or(profile->particle_scale_min, 1.0);
        scale_max_ = finite_or(profile->particle_scale_max, 1.0);
    } else {
        count_ = 0;
        direction_ = {0.0, 1.0};
        speed_min_ = speed_max_ = 0.0;
        scale_min_ = scale_max_ = 1.0;
    }
    if (style_ == ParticleStyle::NONE) count_ = 0;
    _rebuild();
}

void WeatherParticleLayer::_rebuild() {
    particles_.clear();
    if (count_ > 0 && width() > 0 && height() > 0) {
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
        if (p.y > h + BOTTOM_MARGIN || p.x < -SIDE_MARGIN || p.x > w + SIDE_MARGIN) {
            p.x = random_.randf_range(0.0, w);
            p.y = random_.randf_range(-RESPAWN_HEIGHT, 0.0);
        }
    }
    update();
}

void WeatherParticleLayer::paintEvent(QPaintEvent*) {
    if (particles_.empty() || style_ == ParticleStyle::NONE) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF d = direction_;
    if (style_ == ParticleStyle::SNOW) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SNOW_COLOR.to_qcolor());
        for (const Particle& p : particles_) {
            const double r = std::max(2.0, 3.6 * p.scale);
            painter.drawEllipse(QPointF(p.x, p.y), r, r);
        }
        return;
    }
    const bool rain = style_ == ParticleStyle::RAIN;
    const double half_length = rain ? 24.0 : 13.0;
    const double min_width = rain ? 1.4 : 1.2;
    const double width_per_scale = rain ? 2.2 : 2.0;
    QPen pen((rain ? rain_color_ : DUST_COLOR).to_qcolor());
    pen.setCapStyle(Qt::RoundCap);
    for (const Particle& p : particles_) {
        pen.setWidthF(std::max(min_width, width_per_scale * p.scale));
        painter.setPen(pen);
        const QPointF reach = d * (half_length * p.scale);
        const QPointF at(p.x, p.y);
        painter.drawLine(at - reach, at + reach);
    }
}

void WeatherParticleLayer::resizeEvent(QResizeEvent*) { _rebuild(); }
