#pragma once
// A region map layer with the explore tab's node names, built for the layout tests the way the
// exploration module builds its view: the map picture, the route, the header, the shelter marker,
// one card per shipped location and the mission dock, whose content is top-aligned and clipped.
// Its pass gathers the state and applies the layout, as the module's layout pass does.

#include "exploration/region_map_layout.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class KitButton;
class KitLabel;
class QVBoxLayout;

class MapTestView {
public:
    explicit MapTestView(const QStringList& party = {QStringLiteral("lin")});

    void pass();
    void set_dock_open(bool open);
    // Makes the dock content this much taller than the content it holds.
    void set_filler_height(int height);
    QWidget* named(const QString& name) const;
    QRect rect_in_layer(const QString& name) const;

    QWidget layer;
    RegionMapLayout* layout = nullptr;
    RegionMapLayout::State state;
    int passes = 0;

private:
    void place_content();

    QWidget* dock_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* filler_ = nullptr;
    KitButton* toggle_ = nullptr;
};
