/*
 * Turns the minute of the day into a tint by interpolating between key colours, then fills the
 * widget with it. Minutes arrive from the constructor and the calendar's signal;
 * set_time_minutes() works out the target and shows it at once, or blends to it once
 * set_time_domain() has supplied a tween. Both ways end in _show_tint(), which decides whether to
 * repaint.
 */
#include "shelter/shelter_day_night_layer.h"

#include "common/game_ids.h"
#include "time/calendar_manager.h"
#include "ui/banded_fill.h"
#include "ui/stepped_time.h"

#include <QPainter>

#include <array>

namespace {

struct Band {
    int start;
    int length;  // 0: constant
    FxColor from;
    FxColor to;
};

using L = ShelterDayNightLayer;
// Sorted by start and beginning at 0, because color_for_minute() takes the last band whose start
// is not past the minute. Each band starts on the colour the previous one ends with, so the tint
// does not jump, even at midnight.
constexpr std::array<Band, 7> BANDS = {{
    {0, 300, L::DEEP_NIGHT, L::BEFORE_DAWN},
    {300, 60, L::BEFORE_DAWN, L::DAWN},
    {360, 120, L::DAWN, L::DAYLIGHT},
    {480, 0, L::DAYLIGHT, L::DAYLIGHT},
    {1020, 120, L::DAYLIGHT, L::DUSK},
    {1140, 120, L::DUSK, L::EARLY_NIGHT},
    {1260, 180, L::EARLY_NIGHT, L::DEEP_NIGHT},
}};

// A C++ remainder keeps the sign of the dividend, so -30 stays -30 and is then lifted to 1410.
int minute_of_day(qint64 minutes) {
    const qint64 m = minutes % game_ids::MINUTES_PER_DAY;
    return static_cast<int>(m < 0 ? m + game_ids::MINUTES_PER_DAY : m);
}

}  // namespace

ShelterDayNightLayer::ShelterDayNightLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (CalendarManager* calendar = CalendarManager::find_service()) {
        time_minutes_ = minute_of_day(calendar->time_minutes);
        connect(calendar, &CalendarManager::time_changed, this,
                [this](int minutes) { set_time_minutes(minutes); });
    }
    visual_tint_ = color_for_minute(time_minutes_);
}

FxColor ShelterDayNightLayer::color_for_minute(int minute) {
    minute = minute_of_day(minute);
    const Band* band = &BANDS.front();
    for (const Band& b : BANDS)
        if (minute >= b.start) band = &b;
    // A constant band returns here, before its zero length could be a divisor. Minute 330 is 30/60
    // into the band at 300, so its opacity is halfway from 0.4 to 0.13, or 0.265.
    if (band->length <= 0) return band->from;
    return FxColor::lerp(band->from, band->to,
                         static_cast<double>(minute - band->start) / band->length);
}

void ShelterDayNightLayer::set_time_domain(TimeDomain& domain) {
    delete transition_;
    transition_ = new Tween(domain, this);
}

bool ShelterDayNightLayer::is_transitioning() const {
    return transition_ && transition_->is_running();
}

void ShelterDayNightLayer::set_time_minutes(qint64 minutes) {
    time_minutes_ = minute_of_day(minutes);
    const FxColor target = color_for_minute(time_minutes_);
    if (!transition_) {
        _show_tint(target);
        return;
    }
    // A second change mid-way starts from the colour the first had reached.
    transition_->kill();
    const FxColor from = visual_tint_;
    transition_->start(0.0, 1.0, TRANSITION_SECONDS, Ease::SineInOut,
                       [this, from, target](double t) {
                           _show_tint(t >= 1.0 ? target : FxColor::lerp(from, target, t));
                       });
}

void ShelterDayNightLayer::_show_tint(const FxColor& tint) {
    // The old tint counts too: fading to a clear colour still needs one repaint to erase the last
    // wash.
    const bool was_drawn = visual_tint_.a > 0.0;
    visual_tint_ = tint;
    if (was_drawn || visual_tint_.a > 0.0) update();
}

void ShelterDayNightLayer::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0 || !(visual_tint_.a > 0.0)) return;
    QPainter painter(this);
    fill_in_bands(painter, rect(), visual_tint_.to_qcolor());
}

void ShelterDayNightLayer::resizeEvent(QResizeEvent*) { update(); }
