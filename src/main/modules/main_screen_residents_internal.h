#pragma once
// Shared between the residents module's files: the vital rows of the detail page, its builder,
// the tab's late build and the watcher that re-applies the supply grid's column rule whenever
// the residents view changes size.

#include <QEvent>
#include <QObject>

class MainScreen;
class QVBoxLayout;

namespace main_screen_residents {

// The vitals of a resident's page, in the order of its rows, with their captions.
struct VitalRowKind {
    const char* id;
    const char* caption;
};
inline constexpr VitalRowKind VITAL_ROWS[] = {
    {"hydration", "水分"}, {"satiety", "饱食"}, {"energy", "精力"}, {"health", "健康"}};

// Builds "ResidentDetailRoot" into the content column and registers it as the `detail` view.
void build_detail_page(MainScreen& main, QVBoxLayout* content);

// The residents tab is built when first needed: a choice made in it before it was ever shown
// builds it first, so the choice lands as it would have on a tab built at start.
void build_status_view_first(MainScreen& main);

class StatusViewResizeWatcher : public QObject {
public:
    StatusViewResizeWatcher(MainScreen& main, QObject* parent) : QObject(parent), main_(main) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainScreen& main_;
};

}  // namespace main_screen_residents
