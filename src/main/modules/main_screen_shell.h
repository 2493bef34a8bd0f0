#pragma once
// The frame every tab shares: the header with its status line and weather icon, the survival
// strip, the bottom navigation, the toast, the comm tab and the ration shortage dialog.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

class KitButton;
class KitLabel;
class KitProgressBar;
class MainScreen;
class PassThroughContainer;
class RationShortageDialog;
class SteppedTimer;
class StylePanel;
class QAbstractButton;
class QLabel;
class QWidget;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_SHELL_METHODS(X)                                                          \
    X(void, _build_global_interface, (), ())                                                     \
    X(QWidget*, _build_tab_view, (const QString& tab_id), (tab_id))                              \
    X(void, _build_status_bar, (), ())                                                           \
    X(void, _build_shelter_survival_strip, (), ())                                               \
    X(KitProgressBar*, _compact_survival_bar,                                                    \
      (QWidget * parent, const QString& metric_id, const QString& label_text,                    \
       const QString& icon_path, const QColor& color),                                           \
      (parent, metric_id, label_text, icon_path, color))                                         \
    X(void, _build_navigation, (), ())                                                           \
    X(void, _build_toast, (), ())                                                                \
    X(void, _build_ration_shortage_dialog, (), ())                                               \
    X(void, _update_status_bar, (), ())                                                          \
    X(void, _refresh_status_bar_layout, (), ())                                                  \
    X(void, _refresh_shelter_survival_strip, (), ())                                             \
    X(void, _refresh_shelter_survival_layout, (), ())                                            \
    X(QString, _daily_report_text, (const Record& report), (report))                             \
    X(QString, _daily_report_inventory_text, (const Record& report), (report))                   \
    X(int, _sum_item_quantities, (const Record& items), (items))                                 \
    X(void, _show_toast, (const QString& message), (message))                                    \
    X(KitButton*, _status_icon, (const QString& node_name, const QString& status_id),            \
      (node_name, status_id))                                                                    \
    X(void, _update_status_icon, (KitButton * button, const QString& path), (button, path))      \
    X(void, _show_status_explanation, (const QString& status_id), (status_id))                 \
    X(QWidget*, _build_comm_panel, (), ())                                                       \
    X(Record, _collect_liaison_snapshot, (), ())                                                 \
    X(void, _refresh_recruitment_panel, (), ())                                                  \
    X(void, _defer_recruitment_signal, (), ())                                                   \
    X(void, _abandon_recruitment_signal, (), ())

// The module's interface elements, held by the main screen as its `shell_ui`: the frame, and
// the tab views it places (each built by its own module). The views of the explore, comm,
// residents, management and warehouse tabs are null until their tab is first shown.
struct ShellUi {
    PassThroughContainer* content_overlay = nullptr;
    QWidget* explore_view = nullptr;
    QWidget* search_view = nullptr;
    QWidget* combat_screen = nullptr;
    QWidget* management_view = nullptr;
    QWidget* status_view = nullptr;
    QWidget* warehouse_view = nullptr;
    QWidget* comm_view = nullptr;
    QWidget* workshop_view = nullptr;
    QWidget* liaison_panel = nullptr;

    // The search screen's own loot list, weight line and buttons, driven by the exploration module.
    QWidget* loot_list = nullptr;
    QLabel* loot_weight_label = nullptr;
    QAbstractButton* return_button = nullptr;
    QAbstractButton* select_all_button = nullptr;

    StylePanel* status_bar = nullptr;
    KitButton* weather_icon = nullptr;
    KitLabel* status_label = nullptr;
    KitLabel* save_indicator = nullptr;
    KitButton* settings_button = nullptr;

    StylePanel* shelter_survival_strip = nullptr;
    QHash<QString, KitLabel*> shelter_survival_name_labels;
    QHash<QString, KitLabel*> shelter_survival_value_labels;
    KitProgressBar* shelter_water_bar = nullptr;
    KitProgressBar* shelter_food_bar = nullptr;
    KitProgressBar* shelter_health_bar = nullptr;

    StylePanel* navigation = nullptr;
    QHash<QString, KitButton*> navigation_buttons;  // tab id -> its button

    QLabel* toast_label = nullptr;
    SteppedTimer* toast_timer = nullptr;

    RationShortageDialog* ration_shortage_dialog = nullptr;

    // Set once the start-up has applied the mobile minimums, touch scrolling and the text size
    // to the whole tree; a tab view built later gets the same passes of its own.
    bool readability_applied = false;
};

namespace main_screen_shell {

inline constexpr double TOAST_SECONDS = 1.5;  // a toast's time on screen

// Weather texts by weather id: the short name, its effect on the shelter and on expeditions, and
// the advised response.
const IdTable<QString>& WEATHER_LABELS();
const IdTable<QString>& WEATHER_RISK_LABELS();
const IdTable<QString>& WEATHER_RESPONSE_HINTS();

// The frame's fixed measures.
inline constexpr int COMPACT_LAYOUT_BELOW_WIDTH = 1200;
// The five navigation buttons in their order: tab id, node, label, icon.
struct NavigationEntry {
    QString tab_id;
    QString node_name;
    QString label;
    QString icon_path;
};
const QList<NavigationEntry>& NAVIGATION_ENTRIES();
// The drawing layers of the frame's parts.
inline constexpr int LAYER_SHELTER_VIEW = 0;
inline constexpr int LAYER_CONTENT = 200;
inline constexpr int LAYER_SURVIVAL_STRIP = 280;
inline constexpr int LAYER_HEADER = 300;
inline constexpr int LAYER_GOAL_CENTER = 350;
inline constexpr int LAYER_TOAST = 400;
inline constexpr int LAYER_POST_COMBAT = 420;
inline constexpr int LAYER_RATION_DIALOG = 900;
inline constexpr int LAYER_FULL_SCREEN = 1000;

// True below the width at which the header and the strip use their wide forms.
bool is_compact_layout(const MainScreen& main);

QV_MAIN_SCREEN_SHELL_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_shell
