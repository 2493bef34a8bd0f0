#pragma once
// Drawing order by number: siblings are stacked by their layer (higher above lower) and, within
// one number, in the order they were first stacked. This is the one place that raises widgets.

class QWidget;

void set_draw_layer(QWidget* widget, int layer);
// 0 for a widget that never got one.
int draw_layer(const QWidget* widget);
// Re-stacks the direct child widgets of `parent`; call after adding or rebuilding children.
void restack_children(QWidget* parent);
