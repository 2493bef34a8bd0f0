#include "tour/screen_audit.h"

#include "main/modules/main_screen_ui_factory.h"
#include "ui/elided_label.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/pixel_font.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdlib>

namespace screen_audit {
namespace {

// Room for rounding in the layouts and for the glyphs' own side bearings.
constexpr int SIDE_SLACK = 1;
constexpr int HEIGHT_SLACK = 3;
// A pixel is ink when the label's own painting moves one of its channels this far; a label
// shows its text when a few pixels are.
constexpr int INK_CONTRAST = 32;
constexpr int INK_PIXELS = 3;

// Long texts the design cuts with an ellipsis on purpose; a cut anywhere else hides something.
const QSet<QString>& elides_by_design() {
    static const QSet<QString> names = {
        QStringLiteral("PlayerGoalTracker"), QStringLiteral("DetailDescription"),
        QStringLiteral("DetailUseNote"), QStringLiteral("StatusSupplyEmptyState")};
    return names;
}

// Controls whose screen sets their text size outright at every refresh, over the large-text
// setting: the header's two texts and the combat medical button.
const QSet<QString>& sized_outright() {
    static const QSet<QString> names = {QStringLiteral("StatusText"),
                                        QStringLiteral("PlayerGoalTracker"),
                                        QStringLiteral("CombatMedicalButton")};
    return names;
}

bool elided(const QString& why) {
    return why == QLatin1String("elided") || why.startsWith(QLatin1String("cut to "));
}

// Only siblings that one layout lines up may not overlap: controls placed by hand (map pins,
// overlays, layers) sit on top of each other on purpose.
bool laid_out(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() &&
           parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

bool on_screen(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

QString plain_text(const QLabel* label) {
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    return label->text();
}

// What the player reads on the control, empty for a control without text.
QString shown_text(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().isNull() ? plain_text(label) : QString();
    if (auto* label = qobject_cast<const ElidedLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

QString squeezed(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

int widest_line(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

QString label_cut(const QLabel* label, const QString& text) {
    const QFontMetrics metrics = label->fontMetrics();
    if (auto* kit = qobject_cast<const KitLabel*>(label); kit && kit->max_lines() > 0) {
        const QStringList lines = kit->displayed_lines();
        // Each painted line either fits or was cut with "…" to fit; one that runs past the edge
        // is clipped mid-glyph.
        const int room = kit->contentsRect().width();
        for (const QString& line : lines)
            if (const int width = metrics.horizontalAdvance(line); width > room + SIDE_SLACK)
                return QStringLiteral("a line runs past the edge without \"…\" (%1 px in %2)")
                    .arg(width)
                    .arg(room);
        if (squeezed(lines.join(QString())) != squeezed(text))
            return QStringLiteral("cut to %1 line(s)").arg(lines.size());
        const int needed = int(lines.size()) * metrics.lineSpacing();
        if (needed > kit->contentsRect().height() + HEIGHT_SLACK)
            return QStringLiteral("%1 lines need %2 px, the box has %3")
                .arg(lines.size())
                .arg(needed)
                .arg(kit->contentsRect().height());
        return {};
    }
    const int margin = label->margin();
    const QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + HEIGHT_SLACK)
            return QStringLiteral("wrapped text needs %1 px, the label has %2")
                .arg(needed)
                .arg(label->height());
        return {};
    }
    const QSize needed = metrics.size(Qt::TextExpandTabs, text);
    if (needed.width() > area.width() + SIDE_SLACK)
        return QStringLiteral("needs %1 px wide, has %2").arg(needed.width()).arg(area.width());
    if (needed.height() > area.height() + HEIGHT_SLACK)
        return QStringLiteral("needs %1 px high, has %2").arg(needed.height()).arg(area.height());
    return {};
}

QString button_cut(const QAbstractButton* button, const QString& text) {
    const QFontMetrics metrics = button->fontMetrics();
    // Laid out as painted: Chinese lines take the fallback font's taller line height.
    const int height = metrics.size(0, text).height();
    if (auto* kit = qobject_cast<const KitButton*>(button)) {
        if (kit->elide_text() && kit->displayed_text() != text) return QStringLiteral("elided");
        // The text is placed in the content area but only clipped at the button's edge, so a
        // line may reach into the padding; it is cut once it crosses the border or the icon.
        const StyleBox& face = kit->face(kit->current_face());
        const QRect area = kit->rect().marginsRemoved(face.content_margin);
        QRect text_area = area;
        QRect room = kit->rect().marginsRemoved(face.border_width);
        if (const QRect icon = kit->icon_rect(); !icon.isEmpty()) {
            text_area.setLeft(icon.right() + 1 + kit->icon_separation());
            room.setLeft(icon.right() + 1);
        }
        const int width = widest_line(metrics, text);
        const Qt::Alignment align = kit->text_alignment() & Qt::AlignHorizontal_Mask;
        int left = text_area.left();
        if (align & Qt::AlignHCenter) left = text_area.left() + (text_area.width() - width) / 2;
        else if (align & Qt::AlignRight) left = text_area.right() + 1 - width;
        if (left < room.left() - SIDE_SLACK || left + width > room.right() + 1 + SIDE_SLACK)
            return QStringLiteral("needs %1 px wide, has %2").arg(width).arg(room.width());
        if (height > room.height() + HEIGHT_SLACK)
            return QStringLiteral("needs %1 px high, has %2").arg(height).arg(room.height());
        return {};
    }
    if (button->sizeHint().width() > button->width() + SIDE_SLACK)
        return QStringLiteral("needs %1 px wide, has %2")
            .arg(button->sizeHint().width())
            .arg(button->width());
    if (height > button->height() + HEIGHT_SLACK)
        return QStringLiteral("needs %1 px high, has %2").arg(height).arg(button->height());
    return {};
}

QString cut(const QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label_cut(label, text);
    if (auto* label = qobject_cast<const ElidedLabel*>(widget))
        return label->displayed_text() == text ? QString() : QStringLiteral("elided");
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button_cut(button, text);
    return {};
}

bool scrolls_its_children(const QWidget* parent) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent;
}

bool exempt_from_scale(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (up->property(main_screen_ui_factory::MOBILE_SCALE_EXEMPT).toBool()) return true;
    return false;
}

// Swallows the paint events of the held widgets while it lives, so a picture drawn meanwhile
// shows everything but their own painting (their backgrounds and children still draw).
class PaintHold : public QObject {
public:
    explicit PaintHold(QSet<const QObject*> held) : held_(std::move(held)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintHold() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Paint && held_.contains(watched);
    }

private:
    QSet<const QObject*> held_;
};

QImage draw_scaled(QWidget* root, double scale) {
    QImage image(QSizeF(root->size() * scale).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.scale(scale, scale);
    root->render(&painter, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

int ink_pixels(const QImage& shown, const QImage& held, const QRect& area) {
    const QRect inside = area & shown.rect();
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(held.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int moved =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x]))});
            if (moved >= INK_CONTRAST && ++ink >= INK_PIXELS) return ink;
        }
    }
    return ink;
}

// Whether the widget paints anything solid inside `area` (its own coordinates).
bool paints_over(const QWidget* widget, const QRect& area) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget*>(widget)->render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= 128) return true;
    }
    return false;
}

// Something drawn after the label over part of it (an overlay, a dialog, the toast, a panel
// stacked above): what the label shows there is hidden on purpose, not a label that fails to
// paint. Stacking follows the children's order, later above earlier.
bool covered(const QWidget* root, const QWidget* label, const QRect& area) {
    for (const QWidget* up = label; up && up != root; up = up->parentWidget()) {
        const QWidget* parent = up->parentWidget();
        if (!parent) break;
        bool above = false;
        for (const QObject* child : parent->children()) {
            if (child == up) {
                above = true;
                continue;
            }
            auto* sibling = qobject_cast<const QWidget*>(child);
            if (!above || !sibling || sibling->isWindow() || !sibling->isVisible()) continue;
            const QPoint origin = sibling->mapTo(root, QPoint());
            const QRect both = QRect(origin, sibling->size()) & area;
            if (!both.isEmpty() && paints_over(sibling, both.translated(-origin))) return true;
        }
    }
    return false;
}

QString quoted(const QString& text) {
    QString one_line = text;
    one_line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    return QStringLiteral("\"%1\"").arg(one_line);
}

}  // namespace

QString path_of(const QWidget* widget) {
    QStringList parts;
    for (const QWidget* up = widget; up; up = up->parentWidget()) {
        const QString name = up->objectName();
        parts.prepend(name.isEmpty() ? QString::fromLatin1(up->metaObject()->className()) : name);
    }
    return parts.join(QLatin1Char('/'));
}

QStringList latin_words(const QString& text) {
    // Units and marks the game writes beside numbers.
    // The game's own title and maker on the splash, and one resident's trade, are written so.
    static const QSet<QString> allowed = {QStringLiteral("Lv"),       QStringLiteral("kg"),
                                          QStringLiteral("km"),       QStringLiteral("HP"),
                                          QStringLiteral("Quorvane"), QStringLiteral("Velmirth"),
                                          QStringLiteral("IT")};
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString token = match.captured();
        if (allowed.contains(token)) continue;
        // A code like "A-17" or "x3": letters tied to a number.
        const qsizetype before = match.capturedStart() - 1;
        const qsizetype after = match.capturedEnd();
        auto digit_at = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i].isDigit(); };
        const bool tied = digit_at(before) || digit_at(after) ||
                          (after < text.size() && text[after] == QLatin1Char('-') &&
                           digit_at(after + 1));
        if (token.size() == 1 && tied) continue;
        words << token;
    }
    return words;
}

QStringList faults(const QWidget* root, const Options& options) {
    QStringList found;
    QHash<const QWidget*, QList<const QWidget*>> buttons_by_parent;
    QList<const QWidget*> labels_with_text;
    const bool factor_base_check = options.scaled_root != nullptr;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!on_screen(widget)) continue;
        const bool button = qobject_cast<const QAbstractButton*>(widget) != nullptr;
        const bool label = qobject_cast<const QLabel*>(widget) != nullptr ||
                           qobject_cast<const ElidedLabel*>(widget) != nullptr;
        if (!button && !label) continue;
        const QWidget* parent = widget->parentWidget();
        if (button && parent && laid_out(widget)) buttons_by_parent[parent].append(widget);
        const QString text = shown_text(widget);
        const QString where = path_of(widget);

        if (parent && !scrolls_its_children(parent) &&
            !parent->rect().adjusted(-SIDE_SLACK, -SIDE_SLACK, SIDE_SLACK, SIDE_SLACK)
                 .contains(widget->geometry()))
            found << QStringLiteral("%1 %2: leaves its parent (%3,%4 %5×%6 in %7×%8)")
                         .arg(where, quoted(text))
                         .arg(widget->x())
                         .arg(widget->y())
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(parent->width())
                         .arg(parent->height());
        if (text.trimmed().isEmpty()) continue;
        if (label) labels_with_text.append(widget);
        if (const QString why = cut(widget, text);
            !why.isEmpty() &&
            !(elided(why) && elides_by_design().contains(widget->objectName())))
            found << QStringLiteral("%1 %2: %3").arg(where, quoted(text), why);
        if (const QStringList words = latin_words(text); !words.isEmpty())
            found << QStringLiteral("%1 %2: Latin words %3")
                         .arg(where, quoted(text), words.join(QLatin1Char(',')));
        // Controls built after start-up keep their builders' sizes by design; a control the
        // passes did record must show its base under the current setting.
        if (factor_base_check && options.scaled_root->isAncestorOf(widget) &&
            !exempt_from_scale(widget) && !sized_outright().contains(widget->objectName())) {
            const QVariant base = widget->property(main_screen_ui_factory::MOBILE_BASE_FONT_SIZE);
            const int size = pixel_font::text_size(widget);
            const int wanted =
                main_screen_ui_factory::scaled_text_size(base.toInt(), options.text_factor);
            if (base.isValid() && size != wanted)
                found << QStringLiteral("%1 %2: %3 px where the text setting wants %4")
                             .arg(where, quoted(text))
                             .arg(size)
                             .arg(wanted);
        }
    }
    if (options.ink_scale > 0.0 && !labels_with_text.isEmpty()) {
        auto* canvas = const_cast<QWidget*>(root);
        const QImage shown = draw_scaled(canvas, options.ink_scale);
        QImage held;
        {
            const PaintHold hold({labels_with_text.cbegin(), labels_with_text.cend()});
            held = draw_scaled(canvas, options.ink_scale);
        }
        for (const QWidget* widget : labels_with_text) {
            // A label scrolled partly out of view may show only its empty margin.
            if (!(QRegion(widget->rect()) - widget->visibleRegion()).isEmpty()) continue;
            const QRect area(widget->mapTo(root, QPoint()), widget->size());
            const QRect scaled =
                QRectF(area.x() * options.ink_scale, area.y() * options.ink_scale,
                       area.width() * options.ink_scale, area.height() * options.ink_scale)
                    .toAlignedRect();
            if (ink_pixels(shown, held, scaled) >= INK_PIXELS || covered(root, widget, area))
                continue;
            found << QStringLiteral("%1 %2: paints no ink in its %3×%4 rectangle")
                         .arg(path_of(widget), quoted(shown_text(widget)))
                         .arg(widget->width())
                         .arg(widget->height());
        }
    }
    for (auto it = buttons_by_parent.cbegin(); it != buttons_by_parent.cend(); ++it) {
        const QList<const QWidget*>& siblings = it.value();
        for (int i = 0; i < siblings.size(); ++i)
            for (int j = i + 1; j < siblings.size(); ++j) {
                const QRect both = siblings[i]->geometry() & siblings[j]->geometry();
                if (both.width() > SIDE_SLACK && both.height() > SIDE_SLACK)
                    found << QStringLiteral("%1 overlaps %2 (%3×%4)")
                                 .arg(path_of(siblings[i]), siblings[j]->objectName())
                                 .arg(both.width())
                                 .arg(both.height());
            }
    }
    return found;
}

}  // namespace screen_audit
