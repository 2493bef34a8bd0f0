/*
 * Matches a widget's geometry to its parent's rectangle at once, then again on each parent resize,
 * through an event filter that lives as a child of the widget.
 */
#include "ui/fill_parent.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Owned by the child it resizes, so it is destroyed with it and Qt then drops the filter.
class FillParent : public QObject {
public:
    FillParent(QWidget* child, QWidget* parent) : QObject(child), child_(child) {
        setObjectName(QStringLiteral("qv_fill_parent"));
        parent->installEventFilter(this);
        child->setGeometry(parent->rect());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // After a reparenting, resizes of the former parent are ignored.
        if (event->type() == QEvent::Resize && child_ && watched == child_->parentWidget())
            child_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QPointer<QWidget> child_;
};

}  // namespace

void keep_filling_parent(QWidget* widget) {
    if (widget == nullptr || widget->parentWidget() == nullptr) return;
    // The object name marks a widget that already has its filter; a repeated call only refreshes
    // the geometry.
    if (widget->findChild<QObject*>(QStringLiteral("qv_fill_parent"), Qt::FindDirectChildrenOnly) !=
        nullptr) {
        widget->setGeometry(widget->parentWidget()->rect());
        return;
    }
    new FillParent(widget, widget->parentWidget());
}
