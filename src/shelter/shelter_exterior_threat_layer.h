#pragma once
// Now and then the dim silhouette of a creature walks across the outside view behind the hall:
// an ambient sign of the threat outside, with no effect on the game. It waits 42 to 95 s between
// passages (a deadline, not frames), and runs only while the hall is in view and the shelter tab
// is open.

#include "common/game_ids.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QWidget>

class SteppedTimer;
class TimeDomain;
class TintedPicture;
class Tween;

class ShelterExteriorThreatLayer : public QWidget {
    Q_OBJECT
public:
    static const QStringList MONSTER_TEXTURES;
    static constexpr double MIN_WAIT_SECONDS = 42.0;
    static constexpr double MAX_WAIT_SECONDS = 95.0;
    static constexpr double PASSAGE_SECONDS = 5.0;
    static constexpr double MIN_PASSAGE_SECONDS = 0.1;
    static constexpr int MIN_SIDE = 96;
    static constexpr int MAX_SIDE = 150;
    static constexpr int BOTTOM_CLEARANCE = 12;
    static inline const QString PASSER_NAME = QStringLiteral("AmbientMonsterPasser");

    explicit ShelterExteriorThreatLayer(QWidget* parent = nullptr);

    // The layer joins the scene with its domain: it creates its wait timer then and schedules
    // the first passage at the end of the frame.
    void set_time_domain(TimeDomain& domain);

    QString room_id() const { return room_id_; }
    bool presentation_active() const { return presentation_active_; }
    void set_room(const QString& value);
    void set_active(bool value);

    // Starts one passage now; refused while off, outside the hall, mid-passage or without a size.
    // An index outside the list picks one of the pictures at random.
    bool trigger_passage(int texture_index = -1, double duration_seconds = PASSAGE_SECONDS);

    bool is_waiting() const;
    double wait_remaining() const;
    bool is_passing() const { return passer_ != nullptr; }
    TintedPicture* passer() const { return passer_; }
    // Where the passage runs (for a look at it): start and end x, mirrored when right to left.
    double passage_start_x() const { return start_x_; }
    double passage_end_x() const { return end_x_; }
    bool passage_mirrored() const { return mirrored_; }

    // Visual randomness is seeded from the clock; tests may pin it.
    void seed_random(quint32 seed) { random_.seed(seed); }

private:
    void _schedule_next_passage();
    void _clear_passage();
    void _finish_passage();
    double _uniform(double low, double high);

    QString room_id_ = game_ids::ROOM_HALL;
    bool presentation_active_ = true;
    SteppedTimer* wait_timer_ = nullptr;
    Tween* movement_ = nullptr;
    TintedPicture* passer_ = nullptr;
    double start_x_ = 0.0;
    double end_x_ = 0.0;
    bool mirrored_ = false;
    QRandomGenerator random_;
};
