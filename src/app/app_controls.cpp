/*
 * Paints the menus' controls by hand from the palette and the two-colour FlatStyle, and supplies
 * the small builder functions that set them up. The builders choose size, name, focus and text
 * colour once; after that each control's paintEvent works out its face from the widget's current
 * state, so a change of state needs a repaint and no restyling. Buttons and panels share
 * FlatStyle::paint for their background, while the bar and the switch draw their own rounded
 * tracks. Text sizes go through set_text_size, in pixels.
 */
#include "app/app_controls.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace app_controls {

// Alpha is written as 0 to 255, as Qt style sheets accept it: QColor(0xc9, 0xa6, 0x5e, 120)
// becomes "rgba(201,166,94,120)", and an opaque colour takes the short "#rrggbb" form.
QString css(const QColor& color) {
    if (color.alpha() == 255) return color.name();
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The margins are not passed, so they keep the struct's default of 18 and 14.
FlatStyle _flat_style(const QColor& background, const QColor& border, int radius) {
    return FlatStyle{background, border, radius};
}

// With neither border nor radius a plain fill is enough and the painter's state is untouched;
// _divider's rule takes this path.
void FlatStyle::paint(QPainter& painter, const QRect& rect) const {
    if (border.alpha() == 0 && radius == 0) {
        painter.fillRect(rect, background);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.alpha() ? QPen(border, 2) : Qt::NoPen);
    painter.setBrush(background);
    // The 2 px pen is centred on the outline, so the rectangle is drawn 1 px in: the border then
    // lies wholly inside rect instead of being cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

// Starts from the widget's present font and keeps its family. Weight is set on every call, so
// leaving out bold makes a bold widget normal again.
void set_text_size(QWidget* widget, int pixel_size, bool bold) {
    QFont font = widget->font();
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    widget->setFont(font);
}

namespace {

// A button in the menus' flat look, painted: primary (brass) or normal (dark), with hover,
// pressed and disabled faces.
class AppButton : public QPushButton {
public:
    AppButton(const QString& text, bool primary, QWidget* parent)
        : QPushButton(text, parent), primary_(primary) {
        // Makes Qt repaint the button when the pointer enters or leaves; paintEvent reads
        // underMouse() and would otherwise show a stale face.
        setAttribute(Qt::WA_Hover);
    }
    QColor text_color = TEXT;

protected:
    void paintEvent(QPaintEvent*) override {
        QColor fill = primary_ ? QColor(0x5b4a26) : PANEL;
        QColor border = primary_ ? BRASS : BORDER;
        QColor text = text_color;
        // The order decides which face wins: disabled over pressed, pressed over hover. A disabled
        // button also drops text_color, so a danger-red label turns grey.
        if (!isEnabled()) {
            fill = QColor(0x1a1d1e);
            border = QColor(0x34393a);
            text = QColor(0x66655f);
        } else if (isDown()) {
            fill = primary_ ? QColor(0x45381d) : PANEL_DEEP;
        } else if (underMouse()) {
            fill = primary_ ? QColor(0x6d5a30) : QColor(0x2a3031);
            border = primary_ ? BRASS.lighter(115) : QColor(0x7c8181);
        }
        QPainter painter(this);
        const FlatStyle style = _flat_style(fill, border, 10);
        style.paint(painter, rect());
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(rect().marginsRemoved(style.margins), Qt::AlignCenter | Qt::TextSingleLine,
                         this->text());
    }

private:
    bool primary_;
};

}  // namespace

QPushButton* _button(const QString& text_value, const QString& node_name, bool primary,
                     QWidget* parent) {
    auto* button = new AppButton(text_value, primary, parent);
    button->setObjectName(node_name);
    button->setProperty("primary", primary);
    button->setMinimumHeight(BUTTON_MIN_HEIGHT);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    set_text_size(button, BUTTON_TEXT_SIZE);
    return button;
}

void set_button_text_color(QPushButton* button, const QColor& color) {
    // AppButton has no Q_OBJECT, hence dynamic_cast. A button of another kind, or null, is left
    // alone.
    if (auto* own = dynamic_cast<AppButton*>(button)) {
        own->text_color = color;
        own->update();
    }
}

QLabel* _label(const QString& text_value, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text_value, parent);
    set_text_size(label, size);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Presses pass through the text to the widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* _divider(QWidget* parent) {
    auto* rule = new FlatPanel(QColor(0xc9, 0xa6, 0x5e, 150), Qt::transparent, 0, parent);
    // Clears the 14 px top and bottom margins that the FlatPanel constructor sets, which a 2 px
    // rule cannot hold.
    rule->setContentsMargins(0, 0, 0, 0);
    rule->setFixedHeight(2);
    return rule;
}

FlatPanel::FlatPanel(const QColor& background, const QColor& border, int radius, QWidget* parent)
    : QWidget(parent), style_(_flat_style(background, border, radius)) {
    // These margins add to those of a layout placed in the panel.
    setContentsMargins(style_.margins);
}

void FlatPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style_.paint(painter, rect());
}

AppBar::AppBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = height() / 2.0;
    painter.setPen(QPen(QColor(0x4a4636), 1));
    painter.setBrush(QColor(0x141617));
    painter.drawRoundedRect(track, radius, radius);
    const double span = maximum() - minimum();
    // An empty range counts as no progress, which avoids dividing by zero. A value at or below the
    // minimum, such as the -1 of a fresh QProgressBar, shows the track alone.
    const double share = span > 0 ? (value() - minimum()) / span : 0.0;
    if (share <= 0) return;
    // On a 560 x 18 bar the track is 559 x 17 and the full fill 555 x 13, so a value of 50 in 0 to
    // 100 draws 277.5 px.
    QRectF fill = track.adjusted(2, 2, -2, -2);
    fill.setWidth(fill.width() * std::min(share, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(BRASS);
    painter.drawRoundedRect(fill, fill.height() / 2.0, fill.height() / 2.0);
}

AppSwitch::AppSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFixedSize(116, 72);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void AppSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 116 x 72 the track is 108 x 48 and the knob 40 across, 4 px from the track's edge: its
    // left side stands at x = 8 when off and 68 when on.
    const QRectF track(4, 12, width() - 8, height() - 24);
    painter.setPen(QPen(isChecked() ? BRASS : BORDER, 2));
    painter.setBrush(isChecked() ? QColor(0x6d5a30) : PANEL_DEEP);
    painter.drawRoundedRect(track, track.height() / 2.0, track.height() / 2.0);
    const double knob = track.height() - 8;
    const double x = isChecked() ? track.right() - 4 - knob : track.left() + 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? TEXT : MUTED);
    painter.drawEllipse(QRectF(x, track.top() + 4, knob, knob));
}

QString chinese_count(int count) {
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    // Counts outside 0 to 99 come back in ordinary digits.
    if (count < 0 || count >= 100) return QString::number(count);
    if (count < 10) return digits.at(count);
    const int tens = count / 10;
    const int ones = count % 10;
    // Ten to nineteen carry no leading one: 10 gives 十, 18 gives 十八, while 20 gives 二十 and 35
    // gives 三十五.
    QString text = tens == 1 ? QString() : QString(digits.at(tens));
    text += QStringLiteral("十");
    if (ones) text += digits.at(ones);
    return text;
}

}  // namespace app_controls
