#pragma once
// The menus' own small control kit (splash, title, archive, settings, confirmations): a palette
// apart from the game's, flat panel styles, buttons in a primary and a normal look, labels, a
// thin brass rule, a painted bar and an on/off switch. The game's widget kit, its mobile minimums
// and the large-text factor never touch these.

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QProgressBar>
#include <QPushButton>
#include <QString>

class QLabel;
class QPainter;
class QWidget;

namespace app_controls {

inline const QColor BRASS = QColor(0xc9a65e);
inline const QColor TEXT = QColor(0xf1ece0);
inline const QColor MUTED = QColor(0x9d9b92);
inline const QColor PANEL = QColor(0x1c2021);
inline const QColor PANEL_DEEP = QColor(0x121516);
inline const QColor BORDER = QColor(0x5a5f5f);
inline const QColor DANGER = QColor(0xd8735f);

inline constexpr int BUTTON_MIN_HEIGHT = 124;
inline constexpr int BUTTON_TEXT_SIZE = 36;

// "#rrggbb" or "rgba(r,g,b,a)" for a style sheet.
QString css(const QColor& color);
// The flat panel behind every control: a 2 px border on every side (none when transparent), the
// corner radius, and inner margins of 18 left and right, 14 top and bottom. Painted, not a style
// sheet: a sheet on each of the many panels and cards would cost the start-up dearly.
struct FlatStyle {
    QColor background;
    QColor border;
    int radius = 0;
    QMargins margins{18, 14, 18, 14};

    void paint(QPainter& painter, const QRect& rect) const;
};
FlatStyle _flat_style(const QColor& background, const QColor& border, int radius);

// Sets the text size in pixels (style sheets never set it).
void set_text_size(QWidget* widget, int pixel_size, bool bold = false);

QPushButton* _button(const QString& text_value, const QString& node_name, bool primary = false,
                     QWidget* parent = nullptr);
// Recolours a button's text (the confirm buttons' danger red) keeping its look.
void set_button_text_color(QPushButton* button, const QColor& color);
QLabel* _label(const QString& text_value, int size, const QColor& color = TEXT,
               QWidget* parent = nullptr);
QWidget* _divider(QWidget* parent = nullptr);

// A panel in a flat style; its contents keep the style's inner margins.
class FlatPanel : public QWidget {
    Q_OBJECT
public:
    FlatPanel(const QColor& background, const QColor& border, int radius,
              QWidget* parent = nullptr);
    const FlatStyle& style_box() const { return style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FlatStyle style_;
};

// The splash bar: a track and a fill, no text.
class AppBar : public QProgressBar {
    Q_OBJECT
public:
    explicit AppBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An on/off switch drawn as a track with a knob.
class AppSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit AppSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {116, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Chinese numerals for a count below a hundred ("十八").
QString chinese_count(int count);

}  // namespace app_controls
