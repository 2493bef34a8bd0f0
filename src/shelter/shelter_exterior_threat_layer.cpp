/*
 * Alternates between a random wait and one creature sliding across the widget. The wait timer's
 * timeout calls trigger_passage(), and the end of the tween calls _finish_passage(), which
 * schedules the next wait. A non-null passer_ marks a passage under way and blocks both a new wait
 * and a second creature. Leaving the hall or switching the layer off stops both through
 * _clear_passage().
 */
#include "shelter/shelter_exterior_threat_layer.h"

#include "shelter/fx_images.h"
#include "ui/stepped_time.h"
#include "ui/tinted_picture.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

const QStringList ShelterExteriorThreatLayer::MONSTER_TEXTURES = {
    QStringLiteral("assets/game/monsters/wasteland_dog_v1.png"),
    QStringLiteral("assets/game/monsters/echo_stalker_v1.png")};

namespace {

const QString HALL = game_ids::ROOM_HALL;
// A dim, grey, partly see-through shape.
const QColor PASSER_TINT = QColor::fromRgbF(0.33f, 0.37f, 0.37f, 0.62f);

}  // namespace

ShelterExteriorThreatLayer::ShelterExteriorThreatLayer(QWidget* parent)
    : QWidget(parent),
      random_(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xffffffff)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShelterExteriorThreatLayer::set_time_domain(TimeDomain& domain) {
    // Ends a running passage before its tween is deleted; a creature left behind would stand still
    // and, through passer_, block later waits.
    _clear_passage();
    delete wait_timer_;
    delete movement_;
    wait_timer_ = new SteppedTimer(domain, this);
    wait_timer_->set_single_shot(true);
    connect(wait_timer_, &SteppedTimer::timeout, this, [this] { trigger_passage(); });
    movement_ = new Tween(domain, this);
    connect(movement_, &Tween::finished, this, &ShelterExteriorThreatLayer::_finish_passage);
    // Deferred to the event loop, so the checks see any room or active state set in the meantime.
    QTimer::singleShot(0, this, &ShelterExteriorThreatLayer::_schedule_next_passage);
}

void ShelterExteriorThreatLayer::set_room(const QString& value) {
    room_id_ = value;
    if (room_id_ == HALL)
        _schedule_next_passage();
    else
        _clear_passage();
}

void ShelterExteriorThreatLayer::set_active(bool value) {
    presentation_active_ = value;
    if (presentation_active_ && room_id_ == HALL)
        _schedule_next_passage();
    else
        _clear_passage();
}

bool ShelterExteriorThreatLayer::is_waiting() const {
    return wait_timer_ && wait_timer_->is_active();
}

double ShelterExteriorThreatLayer::wait_remaining() const {
    return wait_timer_ ? wait_timer_->remaining() : 0.0;
}

double ShelterExteriorThreatLayer::_uniform(double low, double high) {
    return low + (high - low) * random_.generateDouble();
}

void ShelterExteriorThreatLayer::_schedule_next_passage() {
    if (!wait_timer_ || !presentation_active_ || room_id_ != HALL || passer_) return;
    // A wait already running is left alone, so repeated calls never postpone the passage.
    if (!wait_timer_->is_active()) wait_timer_->start(_uniform(MIN_WAIT_SECONDS, MAX_WAIT_SECONDS));
}

bool ShelterExteriorThreatLayer::trigger_passage(int texture_index, double duration_seconds) {
    if (!movement_ || !presentation_active_ || room_id_ != HALL || passer_ || width() <= 0 ||
        height() <= 0)
        return false;
    wait_timer_->stop();

    if (texture_index < 0 || texture_index >= MONSTER_TEXTURES.size())
        texture_index =
            static_cast<int>(random_.bounded(static_cast<int>(MONSTER_TEXTURES.size())));
    const double w = width();
    const double h = height();
    // At a height of 600 the side falls between 126 and 168 and is capped at 150. At 120 it is
    // raised to 96, lowest becomes 12, and y, at least 34.8 by its fraction, is pulled up to 12.
    // The floor of 0 on lowest keeps the bounds of std::clamp in order on still shorter views.
    const double side = std::clamp(h * _uniform(0.21, 0.28), static_cast<double>(MIN_SIDE),
                                   static_cast<double>(MAX_SIDE));
    const bool left_to_right = random_.generateDouble() >= 0.5;
    const double lowest = std::max(0.0, h - side - BOTTOM_CLEARANCE);
    const double y = std::clamp(h * _uniform(0.29, 0.37), 0.0, lowest);

    mirrored_ = !left_to_right;
    // Both ends lie just out of view: with a width of 1000 and a side of 120, x runs from -120 to
    // 1000, or from 1000 to -120.
    start_x_ = left_to_right ? -side : w;
    end_x_ = left_to_right ? w : -side;

    QImage picture = shelter_fx::load_image(MONSTER_TEXTURES.at(texture_index));
    if (mirrored_ && !picture.isNull()) picture = picture.mirrored(true, false);
    passer_ = new TintedPicture(this);
    passer_->setObjectName(PASSER_NAME);
    passer_->set_fit(TintedPicture::Fit::KeepAspect);
    passer_->set_tint(PASSER_TINT);
    passer_->set_image(picture);
    const int pixels = static_cast<int>(std::lround(side));
    const int top = static_cast<int>(std::lround(y));
    passer_->setGeometry(static_cast<int>(std::lround(start_x_)), top, pixels, pixels);
    passer_->show();

    // NaN and infinity become 5 s here; zero and negative values become 0.1 s in the std::max
    // below.
    if (!std::isfinite(duration_seconds)) duration_seconds = PASSAGE_SECONDS;
    TintedPicture* moving = passer_;
    movement_->start(
        start_x_, end_x_, std::max(MIN_PASSAGE_SECONDS, duration_seconds), Ease::SineInOut,
        [moving, top](double x) { moving->move(static_cast<int>(std::lround(x)), top); });
    return true;
}

void ShelterExteriorThreatLayer::_finish_passage() {
    // passer_ must be null before the scheduling call, which otherwise refuses.
    delete passer_;
    passer_ = nullptr;
    _schedule_next_passage();
}

void ShelterExteriorThreatLayer::_clear_passage() {
    if (wait_timer_) wait_timer_->stop();
    // The tween's step callback holds the raw passer pointer, so the tween is stopped before the
    // picture is deleted.
    if (movement_) movement_->kill();
    delete passer_;
    passer_ = nullptr;
}
