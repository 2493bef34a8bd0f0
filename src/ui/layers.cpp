/*
 * Keeps each widget's layer and arrival number as dynamic properties on the widget itself, then
 * sorts siblings by them and raises them in turn.
 */
#include "ui/layers.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

const char* const kLayerProperty = "qv_draw_layer";
const char* const kOrderProperty = "qv_draw_order";
// Shared by all parents and only ever counts up; just the relative order among siblings matters.
quint64 g_next_order = 0;

quint64 stacking_order(QWidget* widget) {
    const QVariant order = widget->property(kOrderProperty);
    // A number once given is kept, so later restacks do not reshuffle widgets of the same layer.
    if (order.isValid()) return order.toULongLong();
    const quint64 assigned = g_next_order++;
    widget->setProperty(kOrderProperty, assigned);
    return assigned;
}

}  // namespace

void set_draw_layer(QWidget* widget, int layer) {
    if (!widget) return;
    widget->setProperty(kLayerProperty, layer);
    stacking_order(widget);
    if (QWidget* parent = widget->parentWidget()) restack_children(parent);
}

int draw_layer(const QWidget* widget) {
    if (!widget) return 0;
    return widget->property(kLayerProperty).toInt();
}

void restack_children(QWidget* parent) {
    if (!parent) return;
    struct Entry {
        QWidget* widget;
        int layer;
        quint64 order;
    };
    std::vector<Entry> entries;
    // children() lists widgets in their current stacking order, so first-seen widgets keep it.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        entries.push_back({widget, draw_layer(widget), stacking_order(widget)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Layer and order pairs (0, 5), (2, 1), (0, 3) sort to (0, 3), (0, 5), (2, 1).
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    // Each raise puts a widget above all its siblings, so going from lowest to highest leaves the
    // last one on top.
    for (const Entry& entry : entries) entry.widget->raise();
}
