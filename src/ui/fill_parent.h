#pragma once
// Keeps a child widget covering its parent whole, through every resize of the parent (for
// layers outside the parent's layout: backdrops, shades, overlays).

class QWidget;

void keep_filling_parent(QWidget* widget);
