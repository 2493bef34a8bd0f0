#pragma once
// The frame every tab shares: the header with its status line and weather icon, the survival
// strip, the bottom navigation, the toast, the comm tab and the ration shortage dialog.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"

#include <QHash>
#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class QAbstractButton;
class QLabel;
class QWidget;
class RationShortageDialog;
class SteppedTimer;
class TintedPicture;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_SHELL_METHODS(X)                                        \
    X(void, _build_ration_shortage_dialog, (), ())                             \
    X(QString, _daily_report_text, (const Record& report), (report))           \
    X(QString, _daily_report_inventory_text, (const Record& report), (report)) \
    X(int, _sum_item_quantities, (const Record& items), (items))               \
    X(void, _show_toast, (const QString& message), (message))

// The module's interface elements, held by the main screen as its `shell_ui`.
struct ShellUi {
    QWidget* content_overlay = nullptr;
    QWidget* explore_view = nullptr;
    QWidget* search_view = nullptr;
    QWidget* combat_screen = nullptr;
    QWidget* status_view = nullptr;
    QWidget* management_view = nullptr;
    QWidget* comm_view = nullptr;
    QWidget* workshop_view = nullptr;
    QWidget* warehouse_view = nullptr;
    QWidget* liaison_panel = nullptr;

    QWidget* loot_list = nullptr;
    QLabel* loot_weight_label = nullptr;
    QAbstractButton* return_button = nullptr;
    QAbstractButton* select_all_button = nullptr;

    KitLabel* status_label = nullptr;
    TintedPicture* weather_icon = nullptr;
    KitLabel* save_indicator = nullptr;
    KitButton* settings_button = nullptr;

    QWidget* shelter_survival_strip = nullptr;
    QHash<QString, KitLabel*> shelter_survival_value_labels;
    QHash<QString, KitLabel*> shelter_survival_name_labels;

    QHash<QString, KitButton*> navigation_buttons;

    KitLabel* toast_label = nullptr;
    SteppedTimer* toast_timer = nullptr;

    RationShortageDialog* ration_shortage_dialog = nullptr;
};

namespace main_screen_shell {

inline constexpr double TOAST_SECONDS = 1.5;  // a toast's time on screen

// Weather texts by weather id: the short name, its effect on the shelter and on expeditions, and
// the advised response.
const IdTable<QString>& WEATHER_LABELS();
const IdTable<QString>& WEATHER_RISK_LABELS();
const IdTable<QString>& WEATHER_RESPONSE_HINTS();

QV_MAIN_SCREEN_SHELL_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_shell
