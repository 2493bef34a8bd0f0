#pragma once
// Each control's pointer mode, kept on the control so it can be inspected:
// - stop: the control takes pointer events and they go no further;
// - pass: the control takes them and, unless it consumes them, they go on up (inside a prepared
//   scroll list, the list watches every control in pass mode for drags);
// - ignore: the control never takes pointer events (they reach whatever lies beneath).
// And a wheel-forwarding flag: wheel turns over the control reach its list.

#include <QString>

class QWidget;

enum class PointerMode { Stop, Pass, Ignore };

namespace pointer_mode {

// A control never given a mode is `ignore` when it lets events through (or is a label or a
// picture, which never act on a press), else `stop`.
PointerMode of(const QWidget* widget);
// `ignore` also makes the control transparent to the pointer; the others undo that.
void set(QWidget* widget, PointerMode mode);
bool forwards_wheel(const QWidget* widget);
void set_forwards_wheel(QWidget* widget, bool forward);
QString name(PointerMode mode);

}  // namespace pointer_mode
