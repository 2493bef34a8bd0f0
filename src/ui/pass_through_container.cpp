/*
 * Keeps the widget's mask equal to the rectangles of its visible children, so presses elsewhere go
 * to what lies beneath. Each child widget gets this object as its event filter when it is added;
 * the child's show, hide, move and resize events, and the container's own resize, then recompute
 * the mask.
 */
#include "ui/pass_through_container.h"

#include <QChildEvent>
#include <QEvent>
#include <QTimer>

PassThroughContainer::PassThroughContainer(QWidget* parent) : QWidget(parent) { update_mask(); }

QRegion PassThroughContainer::hit_region() const {
    QRegion region;
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && !child->isHidden() &&
            !child->testAttribute(Qt::WA_TransparentForMouseEvents))
            region += child->geometry();
    }
    return region & rect();
}

void PassThroughContainer::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    if (event->added() || event->removed()) schedule_update();
}

bool PassThroughContainer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            // A child moved to another parent keeps this filter, so its events no longer count
            // here.
            if (watched->parent() == this) update_mask();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void PassThroughContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update_mask();
}

void PassThroughContainer::schedule_update() {
    if (update_pending_) return;
    update_pending_ = true;
    // A child just added may still be under construction, so the mask is computed again from the
    // event loop; the pending flag folds a burst of changes into one such pass.
    QTimer::singleShot(0, this, [this] {
        update_pending_ = false;
        update_mask();
    });
    update_mask();
}

void PassThroughContainer::update_mask() {
    const QRegion region = hit_region();
    // An empty region would clear the mask (the whole widget would take input): a point outside
    // stands for "nothing".
    setMask(region.isEmpty() ? QRegion(-2, -2, 1, 1) : region);
}
