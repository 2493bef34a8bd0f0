#pragma once
// Rain streaks, snowflakes or blowing dust across the layer's rectangle. The style comes from
// the weather's tags, the count and motion from its visual profile. Every application and
// every size change rebuilds the field from a fixed seed plus the count, so a weather on a
// layer of one size always starts from the same arrangement.

#include "common/seeded_random.h"
#include "shelter/fx_color.h"

#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <vector>

class FrameSubscription;
class QPainter;
class TimeDomain;
class WeatherVisualProfile;

class WeatherParticleLayer : public QWidget {
    Q_OBJECT
public:
    enum class ParticleStyle { NONE, RAIN, SNOW, DUST };

    static constexpr quint64 SEED_BASE = 64127;
    static constexpr FxColor RAIN_COLOR{0.72, 0.86, 0.96, 0.82};
    static constexpr FxColor ACID_RAIN_COLOR{0.66, 0.92, 0.31, 0.84};
    static constexpr FxColor SNOW_COLOR{0.96, 0.98, 1.0, 0.94};
    static constexpr FxColor DUST_COLOR{0.78, 0.47, 0.22, 0.68};

    struct Particle {
        double x = 0.0;
        double y = 0.0;
        double speed = 0.0;
        double scale = 1.0;
    };

    explicit WeatherParticleLayer(QWidget* parent = nullptr);

    // `profile` may be null (no particles). Sets style, colour and motion and rebuilds the field.
    void apply_profile(const WeatherVisualProfile* profile, const QStringList& response_tags);
    static ParticleStyle style_for_tags(const QStringList& response_tags);

    // One frame: move every particle, bring back those that left, redraw.
    void advance(double dt);
    // Whether the field moves: a count above 0 and a size to move in.
    bool is_animating() const;

    ParticleStyle style() const { return style_; }
    int particle_count() const { return count_; }
    FxColor rain_color() const { return rain_color_; }
    QPointF direction() const { return direction_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Draws one particle's shape exactly, for the stamps and for comparing against them.
    static void paint_particle(QPainter& painter, ParticleStyle style, const FxColor& rain_color,
                               QPointF at, QPointF direction, double scale);
    static constexpr int STAMP_SCALES = 16;

    // Frames come from the domain while the layer animates and is on screen.
    void set_time_domain(TimeDomain& domain);
    bool frame_active() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _rebuild();
    void _sync_frames();
    // Each particle is drawn as a stamp of its shape, pre-drawn once per application at a few
    // scales across the range: stroking hundreds of smoothed lines per frame costs far more.
    void _build_stamps(qreal pixel_ratio);
    int _stamp_index(double scale) const;

    ParticleStyle style_ = ParticleStyle::NONE;
    FxColor rain_color_ = RAIN_COLOR;
    int count_ = 0;
    QPointF direction_{0.0, 1.0};
    double speed_min_ = 0.0;
    double speed_max_ = 0.0;
    double scale_min_ = 1.0;
    double scale_max_ = 1.0;
    std::vector<Particle> particles_;
    SeededRandom random_;
    struct Stamp {
        QImage image;
        QPointF centre;  // where the particle's point lies in the image
    };
    std::vector<Stamp> stamps_;
    qreal stamp_ratio_ = 0.0;
    FrameSubscription* frames_ = nullptr;
};
