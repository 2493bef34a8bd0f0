/*
 * Paints the combat screen's panels, buttons and bars by hand with QPainter, and multiplies
 * widgets by a tint. Setters store a value and ask for a repaint with update(); paintEvent later
 * reads what is stored, so several setter calls before the next paint cost one drawing. Button
 * colours pass through modulated() on their way to the painter. A tinted widget gets an overlay
 * child, while an effect without a widget parent works on the pixels in draw().
 */
#include "combat/combat_screen_widgets.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Channels run from 0 to 1, so white returns the colour as it was and black gives black; a red of
// 200 under a tint red of 128 comes out near 100. The tint's own alpha plays no part.
QColor modulated(const QColor& color, const QColor& tint) {
    return QColor::fromRgbF(color.redF() * tint.redF(), color.greenF() * tint.greenF(),
                            color.blueF() * tint.blueF(), color.alphaF());
}

// ---- CombatPanel ----------------------------------------------------------------------------

CombatPanel::CombatPanel(QWidget* parent) : QWidget(parent) {}

void CombatPanel::set_colors(const QColor& fill, const QColor& border, int border_width) {
    if (fill == fill_ && border == border_ && border_width == border_width_) return;
    fill_ = fill;
    border_ = border;
    border_width_ = border_width;
    update();
}

void CombatPanel::set_radius(int radius) {
    radius_ = radius;
    update();
}

void CombatPanel::paintEvent(QPaintEvent*) {
    // Both colours start out transparent, so a panel paints nothing until it is given one.
    if (fill_.alpha() == 0 && border_.alpha() == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the outline moves in by half its width to stay inside the
    // widget: a border of 2 pixels insets by 1.
    const qreal inset = border_.alpha() > 0 ? border_width_ / 2.0 : 0.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(border_.alpha() > 0 ? QPen(border_, border_width_) : QPen(Qt::NoPen));
    p.setBrush(fill_);
    p.drawRoundedRect(r, radius_, radius_);
}

// ---- CombatButton ---------------------------------------------------------------------------

CombatButton::CombatButton(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // The Ignored width lets a layout size the button without regard to its text, which is why the
    // label may have to be cut; the height stays at the hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CombatButton::set_colors(const QColor& text, const QColor& border, const QColor& fill) {
    if (text == text_ && border == border_ && fill == fill_) return;
    text_ = text;
    border_ = border;
    fill_ = fill;
    update();
}

void CombatButton::set_text_color(const QColor& text) { set_colors(text, border_, fill_); }

void CombatButton::set_tint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    update();
}

void CombatButton::set_pixel_size(int pixels) {
    // pixelSize() is -1 for a font set in points, so a first call on such a font goes through.
    if (font().pixelSize() == pixels) return;
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
    updateGeometry();
    update();
}

int CombatButton::pixel_size() const { return font().pixelSize(); }

QString CombatButton::displayed_text() const {
    // The 24 are the two 12 pixel margins paintEvent leaves beside the text, so the numbers must
    // change together. The floor of 0 covers a button narrower than its margins.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - 24));
}

QSize CombatButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text()) + 32, fm.height() + 28};
}

QSize CombatButton::minimumSizeHint() const { return {32, fontMetrics().height() + 16}; }

void CombatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.42);
    // A checked button looks held down: its fill takes the border colour and its text the pressed
    // colour.
    const bool down = isDown() || (isCheckable() && isChecked());
    const QColor fill = modulated(down ? border_ : fill_, tint_);
    const QColor border = modulated(border_, tint_);
    const QColor text = modulated(down ? pressed_text_ : text_, tint_);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(border, 2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 12, 12);
    p.setPen(text);
    p.setFont(font());
    p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter, displayed_text());
}

// ---- CombatBar ------------------------------------------------------------------------------

CombatBar::CombatBar(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CombatBar::set_maximum(double maximum) {
    if (maximum == maximum_) return;
    maximum_ = maximum;
    update();
}

void CombatBar::set_value(double value) {
    if (value == value_) return;
    value_ = value;
    update();
}

void CombatBar::set_text(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

QSize CombatBar::sizeHint() const { return {120, fontMetrics().height() + 10}; }
QSize CombatBar::minimumSizeHint() const { return {40, fontMetrics().height() + 6}; }

void CombatBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min<qreal>(8.0, r.height() / 2.0);
    p.setPen(QPen(QColor(0x3a, 0x42, 0x41), 1));
    p.setBrush(QColor(0x12, 0x16, 0x17, 220));
    p.drawRoundedRect(r, radius, radius);
    // The share is 0 when the maximum is not positive or the value is NaN or infinite, which clamp
    // could not mend for a NaN. Otherwise 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    const double share =
        maximum_ > 0.0 && std::isfinite(value_) ? std::clamp(value_ / maximum_, 0.0, 1.0) : 0.0;
    if (share > 0.0) {
        QPainterPath track;
        track.addRoundedRect(r, radius, radius);
        // Clipping to the track keeps the square-cornered fill inside the bar's rounded ends; it
        // is lifted before the label is drawn.
        p.setClipPath(track);
        QColor fill = color_;
        fill.setAlpha(200);
        p.fillRect(QRectF(r.left(), r.top(), r.width() * share, r.height()), fill);
        p.setClipping(false);
    }
    if (!text_.isEmpty()) {
        p.setFont(font());
        const QRect text_rect = rect().adjusted(10, 0, -10, 0);
        const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, text_rect.width());
        p.setPen(QColor(0, 0, 0, 170));
        p.drawText(text_rect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, shown);
        p.setPen(QColor(0xf4, 0xf0, 0xe6));
        p.drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

// ---- CombatTintEffect -----------------------------------------------------------------------

namespace {

// Covers its parent and multiplies what lies painted beneath by the tint.
class TintOverlay : public QWidget {
public:
    explicit TintOverlay(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("CombatTintOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
        // No layout manages the overlay, so it watches its parent for resizes to go on covering
        // it.
        parent->installEventFilter(this);
    }
    QColor tint = Qt::white;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        if (tint == QColor(Qt::white)) return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        // Rebuilding the colour from its three channels drops the tint's alpha, so the multiply
        // uses an opaque colour.
        painter.fillRect(rect(), QColor(tint.red(), tint.green(), tint.blue()));
    }
};

}  // namespace

CombatTintEffect::CombatTintEffect(QObject* parent) : QGraphicsEffect(parent) {
    if (auto* widget = qobject_cast<QWidget*>(parent)) {
        setEnabled(false);
        overlay_ = new TintOverlay(widget);
        overlay_->show();
    }
}

// The widget owns the overlay as a child and may delete it first; the QPointer is null by then and
// this delete does nothing.
CombatTintEffect::~CombatTintEffect() { delete overlay_.data(); }

void CombatTintEffect::set_tint(const QColor& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    // Null when the parent is no widget or the overlay is gone. The cast holds because the
    // constructor stores nothing but a TintOverlay here.
    if (auto* overlay = static_cast<TintOverlay*>(overlay_.data())) {
        overlay->tint = tint;
        overlay->raise();  // over the card's own children, which may have been rebuilt
        overlay->update();
    }
    update();
}

void CombatTintEffect::draw(QPainter* painter) {
    if (tint_ == QColor(Qt::white)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Premultiplied channels times the tint keep every pixel's alpha, as a modulate does.
    const int r = qRound(tint_.redF() * 256.0);
    const int g = qRound(tint_.greenF() * 256.0);
    const int b = qRound(tint_.blueF() * 256.0);
    // The factors are in 256ths, which the shift by 8 divides out: white gives 256 and would leave
    // a channel exact, while a tint channel of 128 gives 129 and turns 200 into 100. No channel
    // grows, so each stays within its alpha as the premultiplied format requires.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            line[x] =
                qRgba((qRed(px) * r) >> 8, (qGreen(px) * g) >> 8, (qBlue(px) * b) >> 8, qAlpha(px));
        }
    }
    painter->drawImage(offset, image);
}
