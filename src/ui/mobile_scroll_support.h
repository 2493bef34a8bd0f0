#pragma once
// Drag scrolling for lists packed with buttons: after preparation a drag that starts anywhere in
// a scroll list, on a button too, scrolls the list once it leaves a 12 px dead zone, and the
// button then does not click; a tap still reaches the control under the finger, and a wheel
// turn over any control reaches the list. Mouse and touch alike (touches arrive as mouse
// presses). The operations keep no state of their own: they set each control's pointer mode,
// wheel forwarding and the list's dead zone, and give each list one watcher of its controls.
// Controls added to a list after it was prepared keep their own handling until it is prepared
// again (or the new branch is).

class QScrollArea;
class QWidget;

class MobileScrollSupport {
public:
    MobileScrollSupport() = delete;

    static constexpr int TOUCH_SCROLL_DEADZONE = 12;

    // Prepares every outermost scroll list under `root` (`root` included).
    static void prepare_tree(QWidget* root);
    // Prepares one list and everything inside it: the list stops what it takes; everything in it
    // passes events on to it.
    static void prepare_scroll(QScrollArea* scroll);
    // Prepares a subtree inside a prepared list (elements added after the list was prepared).
    static void prepare_branch(QWidget* root);

    // The list's drag dead zone in pixels; 0 before it is prepared.
    static int drag_deadzone(const QScrollArea* scroll);
};
