#pragma once
// The home screen: a side view of one of the five rooms over the surface outside, the residents
// at their post slots, and the room's controls (fireplace button, tracker strip, construction
// card, room buttons, dialogue box, development panel). It owns the task board and its own view
// state, nothing else of the game: the main screen pushes plain records in through the setters
// and listens to the six requests. Its nodes come from the main game scene (scenes/main/Main.ui);
// enter_scene() runs once they all exist.

#include "common/record.h"
#include "shelter/resident_task_controller.h"
#include "weather/shelter_condition_snapshot.h"
#include "weather/weather_definition.h"
#include "weather/weather_sequence_manager.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class ElidedLabel;
class QFrame;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class ResidentActor;
class ShelterAtmosphereLayer;
class ShelterExteriorThreatLayer;
class ShelterWeatherController;
class TimeDomain;
class TintedPicture;
class WeatherAudioLayer;

// What one scene refresh hands the weather presentation.
struct WeatherPresentationRequest {
    QString weather_id;  // empty when the weather in view is none
    bool fireplace_lit = false;
    QString building_mode;
    QString gate_mode;
};

class ShelterScreen : public QWidget {
    Q_OBJECT
public:
    // Not the 20260718 of a new game: only a first Continue meets an uninitialised service.
    static constexpr qint64 WEATHER_SEED = 20260717;
    static constexpr double COMPACT_BOTTOM_SAFE_MARGIN = 460.0;
    static constexpr double REGULAR_BOTTOM_SAFE_MARGIN = 320.0;
    // The room pictures are painted for the portrait canvas; the scene keeps their aspect.
    static constexpr double SCENE_ASPECT = 1080.0 / 1920.0;
    static constexpr int FIREPLACE_DRAW_LAYER = 95;
    static constexpr int TRACKER_DRAW_LAYER = 95;
    static constexpr int CONSTRUCTION_DRAW_LAYER = 96;
    static constexpr int DEVELOPMENT_DRAW_LAYER = 97;

    inline static const QStringList& ROOM_IDS = ResidentTaskController::ROOM_IDS;
    inline static const QString PICTURE_FOLDER = QStringLiteral("assets/game/shelter/");

    // Room pictures: a default per room, per weather for the hall and the kitchen, and the
    // hall's fire-lit set.
    static const QHash<QString, QString> ROOM_TEXTURES;
    static const QHash<QString, QHash<QString, QString>> WEATHER_ROOM_TEXTURES;
    static const QHash<QString, QString> FIRE_LIT_HALL_TEXTURES;
    // Surface pictures: "surface_<set>_<look>_v1.png".
    static const QHash<QString, QString> SURFACE_SETS;
    static const QHash<QString, QString> SURFACE_LOOKS;
    // "weather.<id>.name|risk|hint" -> text.
    static const QHash<QString, QString> DISPLAY_TEXT;

    // Tracker strip.
    static const QHash<QString, QString> ROOM_FUNCTION_ICONS;
    struct RoomFunction {
        QString title;
        QString action;
    };
    static const QHash<QString, RoomFunction> ROOM_FUNCTIONS;
    // Construction card.
    static const QHash<QString, QString> ROOM_ROLE_LINES;
    static const QHash<QString, QString> BUILDING_MATERIAL_TEXTURES;
    // Dialogue box.
    static const QHash<QString, QString> TASK_DIALOGUE;
    static const QHash<QString, QString> EMPTY_ROOM_HINTS;
    static const QHash<QString, QString> RESIDENT_PORTRAITS;
    inline static const QString OTHER_TASK_DIALOGUE = QStringLiteral("我会按当前安排继续待命。");
    inline static const QString OTHER_ROOM_HINT = QStringLiteral("当前房间没有居民。");
    // Room buttons in their fixed order, with their rooms.
    inline static const QStringList ROOM_BUTTON_NAMES = {
        QStringLiteral("HallRoomButton"), QStringLiteral("KitchenRoomButton"),
        QStringLiteral("WorkshopRoomButton"), QStringLiteral("BedroomRoomButton"),
        QStringLiteral("WarehouseRoomButton")};

    explicit ShelterScreen(QWidget* parent = nullptr);

    // Entering the scene, once every node of the layout exists: the task board and the figures
    // first, then the screen's own set-up. Runs once.
    void enter_scene();
    bool has_entered_scene() const { return entered_; }
    // The game's stepped time for everything that moves in the scene: particles, atmospheres,
    // the day and night wash, the creature outside and the sound fades.
    void set_time_domain(TimeDomain& domain);

    // --- The view's state (read freely; change it through the operations below) ---
    ShelterConditionSnapshot snapshot;
    WeatherDefinitionPtr preview_weather;
    QString current_room_id = game_ids::ROOM_HALL;
    QString selected_resident_id = QStringLiteral("lin");
    bool fireplace_requested_lit = false;
    bool fireplace_visibly_lit = false;
    int fireplace_firewood_count = 0;
    QMap<QString, Record> building_projects_by_room;  // BuildingProjectCard, deep copies
    bool construction_details_expanded = false;
    bool gate_broken = false;
    bool mobile_compact_mode = false;
    bool dialogue_requested = false;
    Record room_function_states = Record::object();  // room id -> RoomFunctionState
    int room_navigation_page = 0;
    int room_navigation_page_size = 5;
    ResidentTaskController* resident_tasks = nullptr;
    ShelterWeatherController* controller = nullptr;
    // "WeatherAudio", the weather's two loops ("ExteriorLoop", "InteriorLoop"), a direct child;
    // the weather presentation feeds it, the audio director pauses it during fights.
    WeatherAudioLayer* weather_audio = nullptr;
    // The creature outside the hall; the main screen makes it active on the shelter tab only.
    ShelterExteriorThreatLayer* exterior_threat_layer = nullptr;
    QPointer<WeatherSequenceManager> weather_manager;
    // What the last scene refresh handed the weather presentation.
    WeatherPresentationRequest last_presentation;

    // --- Operations (the main screen, its modules and the screen's own controls) ---
    void show_room(const QString& room_id);
    void open_current_construction_details();
    void set_fireplace_state(bool requested_lit, bool visibly_lit, int firewood_count);
    void set_building_projects(const Record& projects);
    void set_gate_state(const Record& state);
    void set_research_visual_mode(const QString& mode);
    void set_room_function_states(const Record& states);
    void set_mobile_compact_mode(bool enabled);
    void set_structural_state(const QString& field, int state);
    void set_operational_state(const QString& field, int state);
    void preview_weather_by_id(const QString& weather_id);
    void show_actual_weather();
    void advance_day();
    bool assign_resident_task(const QString& resident_id, const QString& task_id);
    void select_resident_for_dialogue(const QString& resident_id);
    TaskAssignmentMap get_task_assignments() const;
    // The picture rules, as paths and as pictures (null when none or missing).
    QString room_texture_path(const QString& room_id, const QString& weather_id) const;
    QString room_exterior_texture_path(const QString& room_id, const QString& weather_id) const;
    QImage get_room_texture(const QString& room_id, const QString& weather_id) const;
    QImage get_room_exterior_texture(const QString& room_id, const QString& weather_id) const;

    // Figures by resident id, and the weather in view.
    ResidentActor* resident_actor(const QString& resident_id) const;
    QList<ResidentActor*> resident_actors() const { return actors_in_layer_order_; }
    WeatherDefinitionPtr current_weather() const;
    WeatherDefinitionPtr weather_in_view() const;
    // The weather presentation's last accepted weather (empty before the first).
    QString applied_weather_id() const { return applied_weather_id_; }
    // Where the room pictures and the figure layer lie: the portrait scene fitted to the height.
    QRect scene_rect() const;

    // --- The view's own steps, public so the controls and tests can drive them ---
    void _refresh_scene();
    void _update_summary();
    static QString _text(const QString& key);
    QString _visible_building_mode() const;
    QString _visible_gate_mode() const;
    // Fireplace button and tracker strip.
    void _build_fireplace_control();
    void _update_contextual_control_positions();
    void _update_fireplace_control();
    void _toggle_fireplace();
    void _build_room_function_panel();
    void _update_room_function_panel();
    void _on_room_tracker_pressed();
    QString _default_room_function_status(const QString& room_id) const;
    QHash<QString, int> _room_task_counts() const;
    // Construction card.
    void _build_construction_panel();
    void _update_construction_panel();
    void _update_construction_panel_position();
    void _close_construction_details();
    void _add_construction_material_card(const Record& requirement, bool completed);
    void _request_track_project();
    void _request_build_project();
    Record _current_project_card() const;
    // Room navigation and dialogue box.
    void _connect_room_navigation();
    void _update_room_buttons();
    void _change_room_page(int delta);
    int _room_page_count() const;
    QList<QPushButton*> _room_navigation_buttons() const;
    void _update_room_page_controls();
    void _on_weather_changed();
    void _on_forecast_changed();
    void _on_resident_task_changed();
    void _update_resident_dialogue();
    // Development panel.
    void _build_development_panel();
    void _add_button_row(const QString& title, const QStringList& labels,
                         const QList<QVariant>& values,
                         const std::function<void(const QVariant&)>& callback,
                         const QString& button_prefix = {});
    void _preview_selected(const QString& weather_id);
    void _roof_selected(int state);
    void _entrance_selected(int state);
    void _heating_selected(int state);
    void _drainage_selected(int state);
    void _resident_selected(const QString& resident_id);
    void _task_selected(const QString& task_id);
    void _toggle_panel();
    void _update_resident_summary();

signals:
    void fireplace_toggle_requested(bool requested_lit);
    void room_action_requested(const QString& room_id);
    void warehouse_requested();
    void building_track_requested(const QString& building_id);
    void building_build_requested(const QString& building_id);
    void advance_day_requested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _find_scene_nodes();
    void _style_scene_controls();
    void _create_resident_actors();
    void _on_figure_changed(const QString& resident_id);
    void _layout_scene_layers();
    void _layout_top_bar();
    void _layout_bottom_controls();
    void _apply_compact_sizes();
    // The seam to the weather presentation layers.
    QString _present_weather(const WeatherDefinitionPtr& weather, bool fireplace_lit,
                             const QString& building_mode, const QString& gate_mode);
    void _present_room(const QString& room_id);
    void _create_presentation();
    // A node of the scene by its unique name.
    template <class T>
    T* _node(const QString& name) const {
        return findChild<T*>(name);
    }

    bool entered_ = false;
    bool fireplace_placement_pending_ = false;
    QString applied_weather_id_;
    QHash<QString, ResidentActor*> actors_;
    QList<ResidentActor*> actors_in_layer_order_;

    // Scene nodes.
    QWidget* resident_layer_ = nullptr;
    TintedPicture* room_base_ = nullptr;
    TintedPicture* exterior_background_ = nullptr;
    ShelterAtmosphereLayer* exterior_atmosphere_ = nullptr;
    ShelterAtmosphereLayer* interior_atmosphere_ = nullptr;
    QLabel* weather_summary_ = nullptr;
    QWidget* top_hud_ = nullptr;
    QWidget* room_navigation_ = nullptr;
    QFrame* dialogue_ = nullptr;
    QWidget* portrait_frame_ = nullptr;
    QLabel* dialogue_speaker_ = nullptr;
    QLabel* dialogue_location_ = nullptr;
    QLabel* dialogue_text_ = nullptr;
    TintedPicture* dialogue_portrait_ = nullptr;
    QWidget* development_panel_ = nullptr;
    QWidget* panel_content_ = nullptr;
    QPushButton* panel_toggle_ = nullptr;
    QPushButton* previous_page_button_ = nullptr;
    QPushButton* next_page_button_ = nullptr;

    // Built in code.
    QPushButton* fireplace_button_ = nullptr;
    QFrame* tracker_ = nullptr;
    TintedPicture* tracker_icon_ = nullptr;
    ElidedLabel* tracker_title_ = nullptr;
    ElidedLabel* tracker_status_ = nullptr;
    QProgressBar* tracker_progress_ = nullptr;
    QLabel* tracker_metric_ = nullptr;
    QPushButton* tracker_action_ = nullptr;
    QFrame* construction_panel_ = nullptr;
    QLabel* construction_title_ = nullptr;
    QLabel* construction_role_ = nullptr;
    QLabel* construction_progress_label_ = nullptr;
    QProgressBar* construction_progress_ = nullptr;
    QWidget* construction_grid_widget_ = nullptr;
    QGridLayout* construction_grid_ = nullptr;
    // The material cards are kept and given new figures; those past the current requirements
    // are put away (hidden and nameless) until a later card needs them.
    struct MaterialCard {
        QFrame* frame = nullptr;
        TintedPicture* picture = nullptr;
        QLabel* text = nullptr;
    };
    QList<MaterialCard> construction_materials_;
    int construction_materials_shown_ = 0;
    QLabel* construction_step_ = nullptr;
    QLabel* construction_feedback_ = nullptr;
    QLabel* construction_badge_ = nullptr;
    QPushButton* construction_track_button_ = nullptr;
    QPushButton* construction_build_button_ = nullptr;
    QLabel* resident_summary_ = nullptr;
    QPushButton* advance_day_button_ = nullptr;
};
