#pragma once
// A transparent surface that colours the scene for the weather. The exterior layer lays a thin
// wash over the outside view and flashes in a thunderstorm; the interior layer draws the weather
// on the bedroom's window pane. Only those two cases move; every other look is still.

#include "common/game_ids.h"
#include "shelter/fx_color.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class FrameSubscription;
class QPainter;
class TimeDomain;

class ShelterAtmosphereLayer : public QWidget {
    Q_OBJECT
public:
    enum class Region { EXTERIOR, INTERIOR };
    Q_ENUM(Region)
    Q_PROPERTY(Region region READ region WRITE set_region)

    // The phase grows this much per second and wraps at 1: one cycle lasts about 4.545 s.
    static constexpr double PHASE_SPEED = 0.22;
    // The lightning shows over the last 7 % of a cycle.
    static constexpr double FLASH_PHASE = 0.93;
    static constexpr FxColor FLASH_COLOR{0.7, 0.82, 1.0, 0.08};

    explicit ShelterAtmosphereLayer(QWidget* parent = nullptr);

    Region region() const { return region_; }
    void set_region(Region region);
    QString weather_id() const { return weather_id_; }
    QString room_id() const { return room_id_; }
    double phase() const { return phase_; }

    // Restarts the phase at 0.
    void apply_weather(const QString& next_weather_id);
    // Keeps the phase where it stands.
    void set_room(const QString& next_room_id);

    // One frame: the phase runs on and the moving part is redrawn.
    void advance(double dt);
    bool is_animating() const;
    bool is_flashing() const;

    // The exterior wash of a weather; none for an id it does not know.
    static std::optional<FxColor> exterior_wash(const QString& weather_id);
    // The bedroom window pane inside a layer of `size`.
    static QRectF window_pane(const QSizeF& size);
    // Draws the pane's glass for a weather at a phase; nothing for a weather without glass.
    static void paint_pane(QPainter& painter, const QRectF& pane, const QString& weather_id,
                           double phase);
    // The two halves of it: the still glass, and what runs over it with the phase.
    static void paint_pane_glass(QPainter& painter, const QRectF& pane, const QString& weather_id);
    static void paint_pane_moving(QPainter& painter, const QRectF& pane, const QString& weather_id,
                                  double phase);

    // Frames come from the domain while the layer animates and is on screen.
    void set_time_domain(TimeDomain& domain);
    bool frame_active() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _sync_frames();
    void _redraw_moving_part();

    Region region_ = Region::EXTERIOR;
    QString weather_id_ = QStringLiteral("clear");
    QString room_id_ = game_ids::ROOM_HALL;
    double phase_ = 0.0;
    QImage glass_;
    QString glass_key_;
    FrameSubscription* frames_ = nullptr;
};
