#pragma once
// The game's push button: it paints one StyleBox face per state (normal, hover, pressed,
// disabled) with its own text colour, an optional icon laid out left of the text, and text
// that can be cut with an ellipsis. Faces are values that can be read back and replaced one by
// one (a selected look replaces only the normal face). A selected button keeps that look while
// the pointer rests on it: on a touch screen the last tap leaves the pointer there.

#include "ui/style_box.h"

#include <QColor>
#include <QImage>
#include <QPushButton>

#include <array>

class KitButton : public QPushButton {
    Q_OBJECT
public:
    enum class Face { Normal, Hover, Pressed, Disabled };

    explicit KitButton(const QString& text = {}, QWidget* parent = nullptr);

    void set_face(Face face, const StyleBox& box);
    const StyleBox& face(Face face) const { return faces_[index(face)]; }
    void set_text_color(Face face, const QColor& color);
    QColor text_color(Face face) const { return text_colors_[index(face)]; }
    // The face the button shows now: disabled, then pressed (held down or checked), then the
    // normal face while selected, then hover.
    Face current_face() const;
    // A selected button (a chosen tab, post, filter or card) shows its normal face over hover.
    void set_selected(bool selected);
    bool is_selected() const { return selected_; }

    // The icon sits at the left; with `expand` it grows to the content height, at most
    // `max_width` wide (0: no limit), keeping its aspect.
    void set_icon_image(const QImage& image);
    const QImage& icon_image() const { return icon_; }
    bool has_icon_image() const { return !icon_.isNull(); }
    void set_icon_max_width(int width);
    int icon_max_width() const { return icon_max_width_; }
    void set_icon_separation(int pixels);
    int icon_separation() const { return icon_separation_; }
    void set_expand_icon(bool expand);
    bool expand_icon() const { return expand_icon_; }

    void set_text_alignment(Qt::Alignment alignment);
    Qt::Alignment text_alignment() const { return text_alignment_; }
    // Cut the text with "…" when it does not fit (else it is clipped).
    void set_elide_text(bool elide);
    bool elide_text() const { return elide_; }
    // The text as painted in the current width.
    QString displayed_text() const;
    // Where the icon lands for the current size (empty without an icon).
    QRect icon_rect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static constexpr int index(Face face) { return static_cast<int>(face); }
    QRect content_rect() const;
    QSize icon_size_for(const QRect& content) const;
    QRect text_rect() const;

    std::array<StyleBox, 4> faces_;
    std::array<QColor, 4> text_colors_;
    QImage icon_;
    int icon_max_width_ = 0;
    int icon_separation_ = 0;
    bool expand_icon_ = false;
    Qt::Alignment text_alignment_ = Qt::AlignCenter;
    bool elide_ = false;
    bool selected_ = false;
};
