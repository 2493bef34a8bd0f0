#pragma once
// Activates every layout under a widget that waits to be, innermost first, so the next frame is
// painted with all of them in place. Left to the event loop, a layout whose children changed
// size settles one pass after theirs: a frame is painted in between and the screen is painted
// twice.

class QWidget;

void settle_layouts(QWidget* root);
