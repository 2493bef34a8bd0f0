#pragma once
// The residents tab: the roster, the role overview, each resident's detail page with its
// posts and supplies, and the handlers of the residents' vitals and deaths.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"

#include <QHash>
#include <QList>
#include <QString>

class MainScreen;
class KitButton;
class KitLabel;
class KitProgressBar;
class QScrollArea;
class QWidget;
class TintedPicture;

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_RESIDENTS_METHODS(X)                                                \
    X(Record, _get_task_assignments, (), ())                                               \
    X(int, _task_count, (const Record& assignments, const QString& task_id),               \
      (assignments, task_id))                                                              \
    X(QString, _room_display_name, (const QString& room_id), (room_id))                    \
    X(int, _current_bed_capacity, (), ())                                                  \
    X(void, _on_vitals_changed, (), ())                                                    \
    X(void, _on_resident_became_dying, (const QString& resident_id, qint64 deadline_day),  \
      (resident_id, deadline_day))                                                         \
    X(void, _on_resident_revived, (const QString& resident_id, double health),             \
      (resident_id, health))                                                               \
    X(void, _on_resident_died, (const QString& resident_id, const Record& record),         \
      (resident_id, record))                                                               \
    X(void, _on_last_resident_rescued, (const QString& resident_id, const Record& report), \
      (resident_id, report))

// The module's interface elements, held by the main screen as its `residents_ui`.
// One vital's card on a resident's profile page.
struct VitalCard {
    KitProgressBar* bar = nullptr;
    KitButton* button = nullptr;
    KitLabel* value_label = nullptr;
    QString label_text;
};

struct ResidentsUi {
    QScrollArea* status_scroll = nullptr;
    QWidget* status_resident_selector = nullptr;
    KitLabel* status_population_summary = nullptr;
    QWidget* resident_overview_navigation = nullptr;
    QWidget* resident_roster_filter_navigation = nullptr;
    QWidget* resident_roster = nullptr;
    KitButton* resident_memorial_button = nullptr;
    QWidget* resident_role_overview = nullptr;
    KitLabel* resident_story_header = nullptr;
    KitLabel* resident_story_narrative = nullptr;
    KitButton* resident_story_action = nullptr;
    KitLabel* resident_bottom_summary = nullptr;
    QWidget* resident_detail_root = nullptr;
    KitButton* resident_detail_back_button = nullptr;

    QHash<QString, KitButton*> status_overview_buttons;
    QHash<QString, QWidget*> status_overview_views;
    QHash<QString, KitButton*> status_roster_filter_buttons;
    QHash<QString, KitButton*> status_section_buttons;
    QHash<QString, QWidget*> status_section_views;
    QHash<QString, KitButton*> status_resident_buttons;

    QHash<QString, QWidget*> resident_card_root;
    QHash<QString, KitButton*> resident_card_view_buttons;
    QHash<QString, KitButton*> resident_card_recommend_buttons;
    QHash<QString, KitButton*> resident_card_assign_buttons;
    QHash<QString, KitLabel*> resident_card_name_labels;
    QHash<QString, KitLabel*> resident_card_task_labels;
    QHash<QString, KitLabel*> resident_card_recommend_labels;
    QHash<QString, QHash<QString, KitProgressBar*>> resident_card_vital_bars;

    TintedPicture* status_profile_portrait = nullptr;
    KitLabel* status_profile_name = nullptr;
    KitLabel* status_profile_role = nullptr;
    KitLabel* status_profile_details = nullptr;
    QHash<QString, VitalCard> status_bars;

    KitLabel* status_assignment_label = nullptr;
    KitLabel* status_task_summary = nullptr;
    KitLabel* status_task_effect_label = nullptr;
    KitLabel* mortality_status_label = nullptr;
    QList<KitButton*> task_action_buttons;
    QWidget* task_overview_list = nullptr;
    QHash<QString, QWidget*> task_overview_cards;

    QWidget* status_supply_panel = nullptr;
    KitLabel* status_supply_title = nullptr;
    QWidget* status_supply_items = nullptr;
    KitLabel* action_briefing_label = nullptr;
};

namespace main_screen_residents {

// The icon of each vital on a resident's page, and of water and food in the ration panel.
const IdTable<QString>& VITAL_ICON_PATHS();
// The icons of the quick post buttons on a resident's page (the warehouse post has none).
const IdTable<QString>& TASK_CARD_TEXTURES();
// The effect line of each post (`away` is no post and has none).
const IdTable<QString>& TASK_EFFECTS();
// The residents tab's backdrop, held by the main screen as STATUS_BACKDROP_TEXTURE.
inline const QString STATUS_BACKDROP_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/communal_hall_clear_v8.png");

QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_residents
