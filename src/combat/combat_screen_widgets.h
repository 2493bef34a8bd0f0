#pragma once
// The combat screen's small painted widgets. The screen repaints many of them every frame, so
// they draw themselves from a few colours instead of style sheets, and change only when a value
// does.

#include <QColor>
#include <QGraphicsEffect>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

// A flat rounded panel: a fill and a border.
class CombatPanel : public QWidget {
    Q_OBJECT
public:
    explicit CombatPanel(QWidget* parent = nullptr);
    void set_colors(const QColor& fill, const QColor& border, int border_width = 2);
    void set_radius(int radius);
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_ = Qt::transparent;
    QColor border_ = Qt::transparent;
    int border_width_ = 2;
    int radius_ = 12;
};

// A push button painted from a text, border and fill colour, all multiplied by a tint (white
// leaves them be). One line, cut with an ellipsis when it does not fit.
class CombatButton : public QPushButton {
    Q_OBJECT
public:
    explicit CombatButton(QWidget* parent = nullptr);
    void set_colors(const QColor& text, const QColor& border, const QColor& fill);
    void set_text_color(const QColor& text);
    QColor text_color() const { return text_; }
    QColor border_color() const { return border_; }
    void set_pressed_text_color(const QColor& color) { pressed_text_ = color; }
    void set_tint(const QColor& tint);
    QColor tint() const { return tint_; }
    void set_pixel_size(int pixels);
    int pixel_size() const;
    // What fits now.
    QString displayed_text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor text_{0xee, 0xe9, 0xdc};
    QColor border_{0x59, 0x65, 0x62};
    QColor fill_{0x1c, 0x22, 0x23};
    QColor pressed_text_{0x11, 0x17, 0x18};
    QColor tint_ = Qt::white;
};

// A horizontal bar from 0 to a maximum with its label written on it.
class CombatBar : public QWidget {
    Q_OBJECT
public:
    explicit CombatBar(const QColor& color, QWidget* parent = nullptr);
    void set_maximum(double maximum);
    void set_value(double value);
    void set_text(const QString& text);
    double maximum() const { return maximum_; }
    double value() const { return value_; }
    QString text() const { return text_; }
    QColor color() const { return color_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double maximum_ = 100.0;
    double value_ = 0.0;
    QString text_;
};

// Multiplies a widget and everything on it by a colour, for the cards' short flashes. Qt clips
// an enabled effect wrongly inside the window's scaling view (the card all but vanishes), so on
// a widget the effect stays disabled and a top child multiplies the painted card instead.
class CombatTintEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit CombatTintEffect(QObject* parent = nullptr);
    ~CombatTintEffect() override;
    void set_tint(const QColor& tint);
    QColor tint() const { return tint_; }

protected:
    void draw(QPainter* painter) override;

private:
    QColor tint_ = Qt::white;
    QPointer<QWidget> overlay_;
};

// A colour times a tint, channel by channel; the alpha is kept.
QColor modulated(const QColor& color, const QColor& tint);
