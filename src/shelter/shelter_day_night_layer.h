#pragma once
// One translucent colour over the shelter view that follows the clock: deep blue at night, a
// warm glow at dawn and dusk, nothing in full daylight. It follows the calendar service by
// itself; each change of the clock eases the colour to the new minute's in 0.85 s.

#include "shelter/fx_color.h"

#include <QWidget>

class TimeDomain;
class Tween;

class ShelterDayNightLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr double TRANSITION_SECONDS = 0.85;
    static constexpr int DEFAULT_MINUTES = 480;

    static constexpr FxColor DEEP_NIGHT{0.018, 0.042, 0.1, 0.52};
    static constexpr FxColor BEFORE_DAWN{0.055, 0.075, 0.13, 0.4};
    static constexpr FxColor DAWN{0.24, 0.14, 0.07, 0.13};
    static constexpr FxColor DAYLIGHT{0.0, 0.0, 0.0, 0.0};
    static constexpr FxColor DUSK{0.27, 0.12, 0.045, 0.18};
    static constexpr FxColor EARLY_NIGHT{0.025, 0.052, 0.12, 0.46};

    // Takes the calendar service's minute and follows its clock when the service exists;
    // otherwise it stays at 08:00.
    explicit ShelterDayNightLayer(QWidget* parent = nullptr);

    int time_minutes() const { return time_minutes_; }
    FxColor visual_tint() const { return visual_tint_; }
    bool is_transitioning() const;

    // Any whole number of minutes, reduced to the minute of the day; eases from the colour
    // shown now. Without a time domain the colour is taken at once.
    void set_time_minutes(qint64 minutes);
    void set_time_domain(TimeDomain& domain);

    // The colour of a minute of the day (0..1439), interpolated between the key colours.
    static FxColor color_for_minute(int minute);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _show_tint(const FxColor& tint);

    int time_minutes_ = DEFAULT_MINUTES;
    FxColor visual_tint_{};
    Tween* transition_ = nullptr;
};
