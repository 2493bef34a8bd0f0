/*
 * Sets out the data and the method list that the residents tab's source files share. Methods
 * ending in `_figures` work out plain structs, and the drawing methods copy those into the widgets
 * that `ResidentsUi` points at, so deciding and drawing stay apart. The X-macro holds each method
 * once, with its return type, name, parameters and arguments, and is expanded at the end into
 * namespace functions. Their definitions take the main screen as an added first parameter, and
 * they call one another through it, as in `main._refresh_status_view()`. Building has to come
 * before refreshing, because the widget pointers start out null.
 */
#pragma once
// The residents tab: the roster, the role overview, each resident's detail page with its
// posts and supplies, and the handlers of the residents' vitals and deaths.

#include "main/modules/module_methods.h"

#include "common/id_table.h"
#include "common/record.h"

#include "items/item_use_effects.h"
#include "main/modules/view_tone.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Forward declarations are enough here because these types appear as pointers or references. A
// source file that reaches into one of them has to include its full header, as the detail page
// does with `main_screen.h`.
class MainScreen;
class KitButton;
class KitLabel;
class KitProgressBar;
class QScrollArea;
class QWidget;
class ResidentVitals;
class TintedPicture;

// One button of a row the tab builds once: what it stands for, its text and its object name.
struct ViewChoice {
    // The value a click hands back to its handler, and the key under which the button is filed.
    // For a section button it goes to `_select_status_section` and into `status_section_buttons`.
    QString id;
    QString text;
    // Passed to `_button` beside the text. It is an identifier and not shown to the player, so it
    // can stay the same when the wording changes.
    QString name;
};

// What the residents tab's frame is built with: its overview and filter buttons, which roster
// cards start shown (a resident with vitals) and the names in the shared pick list.
struct StatusFrameFigures {
    struct RosterCard {
        QString resident_id;
        bool shown = false;
    };
    // The id travels with the name, so a pick does not have to be traced back from its display
    // text, which two residents could share.
    struct PickEntry {
        QString name;
        QString resident_id;
    };
    QList<ViewChoice> overviews;
    QList<ViewChoice> filters;
    QList<RosterCard> roster;  // every resident of the roster, in roster order
    QList<PickEntry> picks;
};

// What the detail page is built with: its section buttons, the vital rows and the quick posts
// (each with its icon).
struct DetailPageFigures {
    // Becomes one row of the profile panel. `vital_id` turns into the key in `status_bars` and the
    // stem of the row's object names, so two rows with one id would share a single entry.
    struct VitalRow {
        QString vital_id;
        QString caption;
    };
    // Becomes one button of the quick post grid, filled in list order. `task_id` is stored on the
    // button as a property, and the refresh compares that property with
    // `ResidentDetailFigures::post_id` to mark the chosen post.
    struct QuickPost {
        QString task_id;
        QString text;
        QString name;
        QString icon_path;
    };
    // The ids have to match the `STATUS_SECTION_` constants of the main screen. The buttons are
    // filed under the ids given here and the section widgets under those constants, so one key
    // finds both only while they agree.
    QList<ViewChoice> sections;
    // The order here is the order of the rows from top to bottom, since each row is appended to a
    // vertical layout.
    QList<VitalRow> vitals;
    QList<QuickPost> posts;
};

// What the detail page shows of the resident picked, worked out from the managers and the
// player's picks; `_refresh_status_view` only draws it.
struct ResidentDetailFigures {
    // While this is false, the refresh writes one line into the assignment label and stops, so the
    // rest of the profile keeps whatever it showed before.
    bool available = false;  // the resident has vitals; nothing else is filled without them
    QString resident_id;
    QString portrait_path;
    QString name;
    QString role_text;
    // Used twice: as the text of the archive section and as the tooltip of the same label.
    QString archive_text;
    QString assignment_text;
    QString effect_text;
    QString summary_text;
    QString summary_tooltip;
    // Controls just the visibility of the condition line. Its text and colour are set either way,
    // so they need valid values even when the line is hidden.
    bool condition_shown = false;
    QString condition_text;
    // The page tells two cases apart: `Danger` takes the danger colour, and every other tone is
    // drawn muted.
    ViewTone condition_tone = ViewTone::Muted;
    // An id that matches none of the quick post buttons is allowed and leaves all of them
    // unmarked.
    QString post_id;  // the quick post shown as chosen
    // One switch for the whole grid: the quick posts are enabled or disabled together, while the
    // chosen one stays marked.
    bool posts_enabled = false;
    // True closes an open supply panel. False does not open one; that is the work of
    // `_show_status_supply_options`.
    bool supplies_closed = false;  // the dead take no supplies
};

// X(return type, name, (parameters), (arguments))
#define QV_MAIN_SCREEN_RESIDENTS_METHODS(X)                                                       \
    /* assessment */                                                                              \
    X(Record, _resident_issue_for_vitals, (const ResidentVitals* vitals), (vitals))               \
    X(Record, _priority_resident_issue, (), ())                                                   \
    X(Record, _priority_health_issue, (), ())                                                     \
    X(Record, _next_supply_shortage, (), ())                                                      \
    X(QString, _resident_condition_short, (const QString& resident_id), (resident_id))            \
    X(QString, _resident_condition_detail, (const QString& resident_id), (resident_id))           \
    X(QStringList, _living_resident_ids, (), ())                                                  \
    X(bool, _resident_is_actionable, (const QString& resident_id, const Record& assignments),     \
      (resident_id, assignments))                                                                 \
    X(int, _resident_roster_rank, (const QString& resident_id, const Record& assignments),        \
      (resident_id, assignments))                                                                 \
    X(Record, _resident_roster_snapshot, (const QString& resident_id, const Record& assignments), \
      (resident_id, assignments))                                                                 \
    X(Record, _recommended_roster_assignment,                                                     \
      (const QString& resident_id, const ResidentVitals* vitals), (resident_id, vitals))          \
    X(QString, _resident_monologue,                                                               \
      (const QString& resident_id, const ResidentVitals* vitals, const QString& task_id),         \
      (resident_id, vitals, task_id))                                                             \
    X(QString, _resident_pronoun, (const QString& resident_id), (resident_id))                    \
    X(QString, _pick_monologue,                                                                   \
      (const QString& resident_id, const QStringList& templates, const QString& pronoun),         \
      (resident_id, templates, pronoun))                                                          \
    /* posts, sleep and the picks */                                                              \
    X(void, _assign_selected_status_task, (const QString& task_id), (task_id))                    \
    X(void, _assign_resident_recommended_task, (const QString& resident_id), (resident_id))       \
    X(void, _sleep_selected_resident, (), ())                                                     \
    X(void, _select_status_resident_card, (const QString& resident_id), (resident_id))            \
    X(bool, _can_recommend_resident, (const QString& resident_id), (resident_id))                 \
    X(QString, _recommended_guard_id, (), ())                                                     \
    X(QString, _recommended_builder_id, (), ())                                                   \
    X(void, _route_to_builder_assignment, (const QString& building_id), (building_id))            \
    X(void, _clear_pending_builder_assignment, (), ())                                            \
    /* routes */                                                                                  \
    X(void, _route_to_guard_assignment, (), ())                                                   \
    X(void, _route_to_cook_assignment, (), ())                                                    \
    X(void, _route_to_workshop, (), ())                                                           \
    X(void, _route_to_explore, (), ())                                                            \
    X(void, _route_to_supply_route, (), ())                                                       \
    X(void, _route_to_treat_assignment, (), ())                                                   \
    /* the tab's frame, roster and role overview */                                               \
    X(StatusFrameFigures, _status_frame_figures, (), ())                                          \
    X(QWidget*, _build_status_view, (), ())                                                       \
    X(DetailPageFigures, _detail_page_figures, (), ())                                            \
    X(void, _select_resident_overview, (const QString& overview_id), (overview_id))               \
    X(void, _return_to_resident_overview, (), ())                                                 \
    X(void, _select_status_section, (const QString& section_id), (section_id))                    \
    X(void, _select_resident_filter, (const QString& filter_id), (filter_id))                     \
    X(void, _open_resident_memorial, (), ())                                                      \
    X(void, _refresh_resident_roster, (const Record& assignments), (assignments))                 \
    X(QWidget*, _build_resident_list_card, (const QString& resident_id), (resident_id))           \
    X(void, _refresh_resident_card_vitals,                                                        \
      (const QString& resident_id, const ResidentVitals* vitals), (resident_id, vitals))          \
    X(void, _refresh_resident_role_overview, (const Record& assignments), (assignments))          \
    X(void, _open_role_gap_assignment, (const QString& task_id), (task_id))                       \
    /* story header and bottom line */                                                            \
    X(void, _refresh_resident_story_header, (const Record& assignments), (assignments))           \
    X(QString, _build_today_narrative, (const Record& assignments), (assignments))                \
    X(Record, _build_today_action, (const Record& assignments), (assignments))                    \
    X(void, _on_resident_story_action_pressed, (), ())                                            \
    X(void, _refresh_resident_bottom_summary, (const Record& assignments), (assignments))         \
    X(QString, _bottom_food_text, (const Record& assignments), (assignments))                     \
    X(QString, _bottom_threat_text, (), ())                                                       \
    X(bool, _bottom_food_shortage, (), ())                                                        \
    /* the detail page and supplies */                                                            \
    X(ResidentDetailFigures, _resident_detail_figures, (), ())                                    \
    X(void, _refresh_status_view, (), ())                                                         \
    X(void, _add_status_progress_row,                                                             \
      (QWidget * parent, const QString& vital_id, const QString& label_text),                     \
      (parent, vital_id, label_text))                                                             \
    X(void, _update_vitals_display, (), ())                                                       \
    X(void, _show_status_supply_options, (const QString& vital_id), (vital_id))                   \
    X(void, _refresh_status_supply_options, (), ())                                               \
    X(void, _refresh_status_supply_layout, (), ())                                                \
    X(double, _effect_value_for_vital,                                                            \
      (const std::optional<ItemUseEffects>& effects, const QString& vital_id),                    \
      (effects, vital_id))                                                                        \
    X(void, _use_status_supply, (const QString& item_id), (item_id))                              \
    X(void, _open_resident_issue, (const QString& resident_id, const QString& vital_id),          \
      (resident_id, vital_id))                                                                    \
    /* post map queries */                                                                        \
    X(Record, _get_task_assignments, (), ())                                                      \
    X(int, _task_count, (const Record& assignments, const QString& task_id),                      \
      (assignments, task_id))                                                                     \
    X(QString, _room_display_name, (const QString& room_id), (room_id))                           \
    X(int, _current_bed_capacity, (), ())                                                         \
    /* reactions */                                                                               \
    X(void, _on_vitals_changed, (), ())                                                           \
    X(void, _on_resident_became_dying, (const QString& resident_id, qint64 deadline_day),         \
      (resident_id, deadline_day))                                                                \
    X(void, _on_resident_revived, (const QString& resident_id, double health),                    \
      (resident_id, health))                                                                      \
    X(void, _on_resident_died, (const QString& resident_id, const Record& record),                \
      (resident_id, record))                                                                      \
    X(void, _on_last_resident_rescued, (const QString& resident_id, const Record& report),        \
      (resident_id, report))                                                                      \
    X(void, _refresh_resident_ui_availability, (), ())

// The module's interface elements, held by the main screen as its `residents_ui`.
// One vital's card on a resident's profile page.
struct VitalCard {
    // The bar and the value label are children of the button, so Qt deletes them together with it.
    // The struct holds plain pointers and owns nothing, and copying it into the hash copies the
    // addresses.
    KitProgressBar* bar = nullptr;
    KitButton* button = nullptr;
    KitLabel* value_label = nullptr;
    // Kept because each update writes the caption to the button again and builds the tooltip from
    // it.
    QString label_text;
};

// One vital's box on a roster card.
struct CardVital {
    KitLabel* label = nullptr;
    KitLabel* value = nullptr;
    KitProgressBar* bar = nullptr;
    QColor color;
};

// The pointers are null and the hashes empty until the tab is built, which can be after the first
// refresh calls arrive. Code that may run earlier has to test them, as `_refresh_status_view` does
// with `status_view`, or build the tab first. Ownership lies with the Qt parents, not with this
// struct.
struct ResidentsUi {
    // The scroll area that `_open_resident_issue` moves until the supply panel is in view.
    QScrollArea* status_scroll = nullptr;
    QWidget* status_resident_selector = nullptr;
    KitLabel* status_population_summary = nullptr;
    QWidget* resident_overview_navigation = nullptr;
    QWidget* resident_roster_filter_navigation = nullptr;
    QWidget* resident_roster = nullptr;
    KitButton* resident_memorial_button = nullptr;
    QWidget* resident_role_overview = nullptr;
    QWidget* resident_story_header = nullptr;
    KitLabel* resident_story_narrative = nullptr;
    KitButton* resident_story_action = nullptr;
    QWidget* resident_bottom_summary = nullptr;
    // The same widget is also filed in `status_overview_views` under `STATUS_OVERVIEW_DETAIL`.
    // Code that replaces the page has to change both, or one of them keeps a stale pointer.
    QWidget* resident_detail_root = nullptr;
    KitButton* resident_detail_back_button = nullptr;

    QHash<QString, KitButton*> status_overview_buttons;
    // Keyed by overview id. The detail page registers itself here like the other overviews, which
    // is why it needs no separate entry for switching.
    QHash<QString, QWidget*> status_overview_views;
    QHash<QString, KitButton*> status_roster_filter_buttons;
    QHash<QString, KitButton*> status_section_buttons;
    // Keyed by the section constants of the main screen: profile, tasks and archive are entered by
    // `build_detail_page`.
    QHash<QString, QWidget*> status_section_views;
    QHash<QString, KitButton*> status_resident_buttons;

    QHash<QString, QWidget*> resident_card_root;
    QHash<QString, KitButton*> resident_card_view_buttons;
    QHash<QString, KitButton*> resident_card_recommend_buttons;
    QHash<QString, KitButton*> resident_card_assign_buttons;
    QHash<QString, KitLabel*> resident_card_name_labels;
    QHash<QString, KitLabel*> resident_card_task_labels;
    QHash<QString, KitLabel*> resident_card_recommend_labels;
    QHash<QString, QHash<QString, CardVital>> resident_card_vital_bars;

    TintedPicture* status_profile_portrait = nullptr;
    KitLabel* status_profile_name = nullptr;
    KitLabel* status_profile_role = nullptr;
    KitLabel* status_profile_details = nullptr;
    // Filled by `_add_status_progress_row`. The key is more than a label: `_update_vitals_display`
    // uses it to choose which value of the resident goes into the card.
    QHash<QString, VitalCard> status_bars;

    KitLabel* status_assignment_label = nullptr;
    KitLabel* status_task_summary = nullptr;
    KitLabel* status_task_effect_label = nullptr;
    // Created hidden and empty. Each full refresh sets its visibility, text and colour together
    // from the figures.
    KitLabel* mortality_status_label = nullptr;
    // A plain list, since the refresh goes through all of them. Which post a button stands for is
    // read from its `task_id` property and not from its position.
    QList<KitButton*> task_action_buttons;
    QWidget* task_overview_list = nullptr;
    QHash<QString, QWidget*> task_overview_cards;

    // Its own visibility is the record of whether the player has supplies open. The refresh reads
    // it back to decide if the option list has to be rebuilt, so there is no second flag to keep
    // in step.
    QWidget* status_supply_panel = nullptr;
    // Names both the resident and the vital, so it is rewritten whenever the options are rebuilt.
    KitLabel* status_supply_title = nullptr;
    // Holds the option grid and carries two dynamic properties: `columns`, the count last laid
    // out, and `empty`, which forces a single column while the guidance line stands in for the
    // options.
    QWidget* status_supply_items = nullptr;
    KitLabel* action_briefing_label = nullptr;
    // Null or hidden means the residents tab is not drawn, and the refresh then limits itself to
    // panels of other tabs. Its width also decides how many columns the supply options get.
    QWidget* status_view = nullptr;
    QWidget* resident_roster_overview = nullptr;
    QWidget* status_supply_scroll_anchor = nullptr;
    bool story_action_connected = false;
};

namespace main_screen_residents {

// The icon of each vital on a resident's page, and of water and food in the ration panel.
const IdTable<QString>& VITAL_ICON_PATHS();
// The icons of the quick post buttons on a resident's page (the warehouse post has none).
const IdTable<QString>& TASK_CARD_TEXTURES();
// The effect line of each post (`away` is no post and has none).
const IdTable<QString>& TASK_EFFECTS();
// The residents tab's backdrop.
inline const QString STATUS_BACKDROP_TEXTURE_PATH =
    QStringLiteral("assets/game/shelter/communal_hall_clear_v8.png");

// Turns every entry of the list into a declaration in this namespace. A definition whose
// parameters differ from its entry counts as another overload, so the mistake surfaces at link
// time and not where the function is written. A new method therefore starts with its entry in the
// list.
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DECLARE_MODULE_FUNCTION)
}  // namespace main_screen_residents
