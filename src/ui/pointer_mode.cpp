/*
 * Keeps each widget's pointer mode and wheel flag in dynamic properties on the widget itself.
 * set() stores the mode as a word and mirrors Ignore into Qt's mouse-transparency attribute; of()
 * reads the word back and, when there is none, judges by the attribute and the widget's class.
 */
#include "ui/pointer_mode.h"

#include "ui/color_layer.h"
#include "ui/elided_label.h"
#include "ui/tinted_picture.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kModeProperty = "qv_pointer_mode";
const char* const kWheelProperty = "qv_wheel_forward";

bool is_passive_by_nature(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const ElidedLabel*>(widget) ||
           qobject_cast<const TintedPicture*>(widget) || qobject_cast<const ColorLayer*>(widget);
}

}  // namespace

namespace pointer_mode {

PointerMode of(const QWidget* widget) {
    if (widget == nullptr) return PointerMode::Ignore;
    // A widget never given a mode has no such property: it reads as an empty string and matches
    // none of the words below.
    const QString stored = widget->property(kModeProperty).toString();
    if (stored == QLatin1String("stop")) return PointerMode::Stop;
    if (stored == QLatin1String("pass")) return PointerMode::Pass;
    if (stored == QLatin1String("ignore")) return PointerMode::Ignore;
    // Asked only after the stored word, so a label set to Pass reads back as Pass.
    if (widget->testAttribute(Qt::WA_TransparentForMouseEvents) || is_passive_by_nature(widget))
        return PointerMode::Ignore;
    return PointerMode::Stop;
}

void set(QWidget* widget, PointerMode mode) {
    if (widget == nullptr) return;
    widget->setProperty(kModeProperty, name(mode));
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, mode == PointerMode::Ignore);
}

bool forwards_wheel(const QWidget* widget) {
    return widget != nullptr && widget->property(kWheelProperty).toBool();
}

void set_forwards_wheel(QWidget* widget, bool forward) {
    if (widget != nullptr) widget->setProperty(kWheelProperty, forward);
}

// of() compares against these same words, so the two must change together.
QString name(PointerMode mode) {
    switch (mode) {
        case PointerMode::Stop:
            return QStringLiteral("stop");
        case PointerMode::Pass:
            return QStringLiteral("pass");
        case PointerMode::Ignore:
            break;
    }
    return QStringLiteral("ignore");
}

}  // namespace pointer_mode
