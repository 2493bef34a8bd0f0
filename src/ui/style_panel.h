#pragma once
// A panel that paints a StyleBox behind its children; the box's content margins become the
// panel's contents margins, so a layout set on the panel keeps its children inside them.

#include "ui/style_box.h"

#include <QFrame>

class StylePanel : public QFrame {
    Q_OBJECT
public:
    explicit StylePanel(QWidget* parent = nullptr);
    StylePanel(const StyleBox& box, QWidget* parent = nullptr);

    void set_style_box(const StyleBox& box);
    const StyleBox& style_box() const { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyleBox box_;
};
