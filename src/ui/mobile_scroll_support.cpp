#include "ui/mobile_scroll_support.h"

#include "ui/pointer_mode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

const char* const kDeadzoneProperty = "qv_drag_deadzone";
const QString kScrollerName = QStringLiteral("qv_drag_scroller");

class DragScroller;

DragScroller* scroller_of(const QScrollArea* area) {
    if (area == nullptr) return nullptr;
    return area->findChild<DragScroller*>(kScrollerName, Qt::FindDirectChildrenOnly);
}

// The nearest prepared list around `widget` (not `widget` itself).
QScrollArea* enclosing_list(const QWidget* widget) {
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area != nullptr && scroller_of(area) != nullptr) return area;
    }
    return nullptr;
}

bool can_scroll(const QScrollArea* area, Qt::Orientation axis) {
    const QScrollBar* bar =
        axis == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    return bar != nullptr && bar->maximum() > bar->minimum();
}

// Watches one list's surface and every control in pass mode inside it. A press is left to the
// control; a move past the dead zone turns it into a drag of the list, after which the control
// sees neither the moves nor the release (so a button under the finger does not click).
class DragScroller : public QObject {
public:
    explicit DragScroller(QScrollArea* area) : QObject(area), area_(area) {
        setObjectName(kScrollerName);
    }

    void watch(QWidget* widget) {
        if (widget != nullptr) widget->installEventFilter(this);
    }

    // True the first time `widget` is met in this list, then false: a list prepared again after
    // a rebuild only does the work for the controls that are new. A control that died and left
    // its address to a new one reads as new (its guard went null).
    bool first_visit(QWidget* widget) {
        const auto found = seen_.constFind(widget);
        if (found != seen_.cend() && found->data() == widget) return false;
        if (seen_.size() >= prune_at_) {
            seen_.removeIf([](const auto& entry) { return entry.value().isNull(); });
            prune_at_ = 2 * seen_.size() + 256;
        }
        seen_.insert(widget, widget);
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return on_press(widget, static_cast<QMouseEvent*>(event));
            case QEvent::MouseMove:
                return on_move(widget, static_cast<QMouseEvent*>(event));
            case QEvent::MouseButtonRelease:
                return on_release(widget, static_cast<QMouseEvent*>(event));
            case QEvent::Wheel:
                return on_wheel(widget, static_cast<QWheelEvent*>(event));
            default:
                return false;
        }
    }

private:
    enum class State { Idle, Pressed, Dragging };

    // The list itself stops what reaches it, unless it sits in an outer list (pass).
    bool stops_here(QWidget* widget, QEvent* event) const {
        if (widget != area_ || pointer_mode::of(area_) != PointerMode::Stop) return false;
        event->accept();
        return true;
    }

    // Pointer positions are kept in the window's coordinates, which scrolling does not move.
    static QPointF in_window(QWidget* widget, const QMouseEvent* event) {
        return widget->mapTo(widget->window(), event->position());
    }

    bool on_press(QWidget* widget, QMouseEvent* event) {
        if (event->button() != Qt::LeftButton) return stops_here(widget, event);
        // One press is seen once per watched control it passes on its way up; the first is the
        // control it landed on.
        const bool same_press = state_ == State::Pressed && event->timestamp() == press_time_;
        if (!same_press) {
            state_ = State::Pressed;
            press_time_ = event->timestamp();
            press_pos_ = in_window(widget, event);
            pressed_ = widget;
        }
        return stops_here(widget, event);
    }

    bool on_move(QWidget* widget, QMouseEvent* event) {
        if (!(event->buttons() & Qt::LeftButton) || state_ == State::Idle)
            return stops_here(widget, event);
        const QPointF delta = in_window(widget, event) - press_pos_;
        if (state_ == State::Pressed) {
            if (std::hypot(delta.x(), delta.y()) <= MobileScrollSupport::drag_deadzone(area_))
                return stops_here(widget, event);
            if (!begin_drag(delta)) return stops_here(widget, event);
        }
        drag_to(delta);
        event->accept();
        return true;
    }

    bool on_release(QWidget* widget, QMouseEvent* event) {
        if (event->button() != Qt::LeftButton) return stops_here(widget, event);
        const bool dragged = state_ == State::Dragging;
        state_ = State::Idle;
        pressed_.clear();
        target_.clear();
        if (dragged) {
            event->accept();
            return true;
        }
        return stops_here(widget, event);
    }

    bool on_wheel(QWidget* widget, QWheelEvent* event) {
        // A control's wheel turn goes to the list, even when the control would use it itself.
        if (widget == area_ || widget == area_->viewport()) return false;
        if (!pointer_mode::forwards_wheel(widget) || !area_->viewport()) return false;
        const QPointF at = widget->mapTo(area_->viewport(), event->position());
        QWheelEvent forwarded(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                              event->buttons(), event->modifiers(), event->phase(),
                              event->inverted(), event->source(), event->pointingDevice());
        QApplication::sendEvent(area_->viewport(), &forwarded);
        event->setAccepted(forwarded.isAccepted());
        return true;
    }

    // The drag goes to the innermost prepared list (this one or one around it) that can scroll
    // the way the pointer went.
    bool begin_drag(const QPointF& delta) {
        const Qt::Orientation axis =
            std::abs(delta.y()) >= std::abs(delta.x()) ? Qt::Vertical : Qt::Horizontal;
        QScrollArea* target = area_;
        while (target != nullptr && !can_scroll(target, axis)) target = enclosing_list(target);
        if (target == nullptr) return false;
        state_ = State::Dragging;
        target_ = target;
        start_h_ = target->horizontalScrollBar()->value();
        start_v_ = target->verticalScrollBar()->value();
        if (auto* button = qobject_cast<QAbstractButton*>(pressed_.data())) button->setDown(false);
        return true;
    }

    void drag_to(const QPointF& delta) {
        if (!target_) return;
        if (can_scroll(target_, Qt::Horizontal))
            target_->horizontalScrollBar()->setValue(start_h_ - int(std::lround(delta.x())));
        if (can_scroll(target_, Qt::Vertical))
            target_->verticalScrollBar()->setValue(start_v_ - int(std::lround(delta.y())));
    }

    QScrollArea* area_;
    State state_ = State::Idle;
    quint64 press_time_ = 0;
    QPointF press_pos_;
    QPointer<QWidget> pressed_;
    QPointer<QScrollArea> target_;
    QHash<const QWidget*, QPointer<QWidget>> seen_;
    qsizetype prune_at_ = 256;
    int start_h_ = 0;
    int start_v_ = 0;
};

void prepare_branch_under(QWidget* root, DragScroller* scroller);

void prepare_children(QWidget* root, DragScroller* scroller) {
    const QObjectList children = root->children();
    for (QObject* child : children)
        if (child->isWidgetType()) prepare_branch_under(static_cast<QWidget*>(child), scroller);
}

void prepare_branch_under(QWidget* root, DragScroller* scroller) {
    if (root == nullptr || root->isWindow()) return;
    if (auto* nested = qobject_cast<QScrollArea*>(root)) {
        MobileScrollSupport::prepare_scroll(nested);
        pointer_mode::set(nested, PointerMode::Pass);
        return;
    }
    // A list is prepared again whenever its cards are rebuilt: a control already prepared is
    // left as it is (setting a property sends an event through every filter), though its
    // children may be new.
    if (scroller != nullptr && !scroller->first_visit(root)) {
        prepare_children(root, scroller);
        return;
    }
    PointerMode mode = pointer_mode::of(root);
    if (mode == PointerMode::Stop) {
        pointer_mode::set(root, PointerMode::Pass);
        mode = PointerMode::Pass;
    }
    if (mode != PointerMode::Ignore) {
        if (!pointer_mode::forwards_wheel(root)) pointer_mode::set_forwards_wheel(root, true);
        if (scroller != nullptr) scroller->watch(root);
    }
    prepare_children(root, scroller);
}

}  // namespace

void MobileScrollSupport::prepare_tree(QWidget* root) {
    if (root == nullptr) return;
    if (auto* scroll = qobject_cast<QScrollArea*>(root)) {
        prepare_scroll(scroll);
        return;
    }
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        prepare_tree(child);
}

void MobileScrollSupport::prepare_scroll(QScrollArea* scroll) {
    if (scroll == nullptr) return;
    scroll->setProperty(kDeadzoneProperty, TOUCH_SCROLL_DEADZONE);
    pointer_mode::set(scroll, PointerMode::Stop);
    pointer_mode::set_forwards_wheel(scroll, true);
    DragScroller* scroller = scroller_of(scroll);
    if (scroller == nullptr) scroller = new DragScroller(scroll);
    scroller->watch(scroll);
    scroller->watch(scroll->viewport());
    if (QWidget* content = scroll->widget()) prepare_branch_under(content, scroller);
}

void MobileScrollSupport::prepare_branch(QWidget* root) {
    if (root == nullptr) return;
    prepare_branch_under(root, scroller_of(enclosing_list(root)));
}

int MobileScrollSupport::drag_deadzone(const QScrollArea* scroll) {
    return scroll == nullptr ? 0 : scroll->property(kDeadzoneProperty).toInt();
}
