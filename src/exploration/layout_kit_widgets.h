#pragma once
// The kit's label and button as a layout file builds them: from a parent alone.

#include "ui/kit_button.h"
#include "ui/kit_label.h"

class LayoutKitLabel : public KitLabel {
    Q_OBJECT
public:
    explicit LayoutKitLabel(QWidget* parent = nullptr) : KitLabel(QString(), parent) {}
};

class LayoutKitButton : public KitButton {
    Q_OBJECT
public:
    explicit LayoutKitButton(QWidget* parent = nullptr) : KitButton(QString(), parent) {}
};
