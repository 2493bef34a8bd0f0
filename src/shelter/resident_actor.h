#pragma once
// One resident's figure in the shelter view: the picture standing (or lying) on the floor slot
// of the resident's post, smaller the further back it stands, with a floor shadow and a name
// tag. The task board owns the post; the figure only follows it and places itself by fractions
// of the figure layer (its parent), again on every resize of that layer. It takes no input and
// never animates.

#include "shelter/resident_task_controller.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

class ResidentActor : public QWidget {
    Q_OBJECT
    // Set by the scene for the figures it places itself ("Lin", "Chen", "Yun").
    Q_PROPERTY(QString resident_id READ resident_id WRITE set_resident_id)
public:
    static constexpr double DEFAULT_BOTTOM_UI_SAFE_MARGIN = 260.0;
    static constexpr int NAME_TAG_FONT_SIZE = 15;

    explicit ResidentActor(QWidget* parent = nullptr);

    // Entering the scene: takes the figure's settings from its board entry, stands at the
    // starting position and from now on follows the size of the layer. Both pictures are loaded
    // and their used rectangles measured (once) when the figure first shows on screen or is
    // asked about them: most of the roster stands in other rooms, or has not joined yet.
    void enter_scene(const ResidentPost& settings);
    // The same with pictures already in hand (a missing picture is a null image).
    void enter_scene(const ResidentPost& settings, const QImage& standing, const QImage& lying);
    // Follows the board: post, slot, sleep anchor, viewed room and the hidden-from-outside flag.
    void apply_post(const ResidentPost& post);
    // Never below 0; places the figure again.
    void set_bottom_ui_safe_margin(double pixels);
    double bottom_ui_safe_margin() const { return bottom_ui_safe_margin_; }

    QString resident_id() const { return post_.resident_id; }
    void set_resident_id(const QString& resident_id) { post_.resident_id = resident_id; }
    QString display_name() const { return post_.display_name; }
    QString task_id() const { return post_.task_id; }
    QString task_label() const { return post_.task_label; }
    QString get_room_id() const { return post_.room_id; }
    QString get_interaction_id() const { return post_.slot_id; }
    QString pose_id() const { return post_.pose_id; }
    bool is_sleeping() const;
    QColor accent_color() const;
    const ResidentPost& post() const { return post_; }
    // In its room, and not hidden as off the roster, away or dead.
    bool is_shown() const { return post_.is_shown(); }

    // Where the slot point (the anchor of the picture) lies in the layer, after the bottom clamp.
    QPointF placed_position() const { return placed_position_; }
    int depth_layer() const;
    double depth_scale() const;
    // Unscaled height of the current pose: the layer's width times the pose's ratio.
    double display_height() const;
    // The current picture's used rectangle drawn around the slot point, before the depth scale.
    QRectF pose_rect() const;
    QString name_tag_text() const;
    QRect standing_used_rect() const;
    QRect lying_used_rect() const;
    bool has_standing_picture() const;

    // The smallest rectangle holding every pixel that is not fully transparent; the whole image
    // when there is none or the pixels cannot be read; empty for no image.
    static QRect used_rect_of(const QImage& image);
    // The draw order from the single-precision y widened to double: 0.7 gives 6, 0.715 gives 7.
    static int depth_layer_for(double normalized_y);
    // 0.78 at y 0.5 and above, 1.0 at 0.8 and below, linear between.
    static double depth_scale_for(double normalized_y);

    // Places the figure in its layer; nothing while the layer has no size yet.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSizeF _layer_size() const;
    const QImage& _current_picture() const;
    QRect _current_used_rect() const;
    QPointF _current_anchor() const;
    QRectF _name_tag_rect(double top) const;
    QRectF _drawing_bounds() const;
    void _enter(const ResidentPost& settings);
    void _apply_shown();
    void _load_pictures() const;
    void _draw_figure(QPainter& painter) const;
    void _drop_sprite();

    ResidentPost post_;
    // Read from the post's paths on first need, then kept.
    mutable bool pictures_loaded_ = true;
    bool by_path_ = false;  // the cache can give the pictures again
    mutable QImage standing_;
    mutable QImage lying_;
    mutable QRect standing_used_rect_;
    mutable QRect lying_used_rect_;
    bool sized_ = false;  // placed with its pictures in hand
    double bottom_ui_safe_margin_ = DEFAULT_BOTTOM_UI_SAFE_MARGIN;
    QPointF placed_position_;
    QPointF origin_in_widget_;  // where the slot point lies inside this widget
    int stacked_layer_ = -1;
    bool watching_layer_ = false;
    // The whole figure drawn once at the painter's scale: the room behind it repaints far more
    // often than the figure changes, and a scaled, smoothed picture with its soft shadow costs
    // some twenty times an unscaled copy.
    QImage sprite_;
    double sprite_scale_ = 0.0;
    bool sprite_stale_ = true;
};
