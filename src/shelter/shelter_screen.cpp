/*
 * Runs the shelter view: it stacks the picture and figure layers, picks pictures for the room and
 * weather, and places the controls around them. enter_scene() expects the named child widgets to
 * exist; it looks them up, creates the task board, figures and panels, then connects the services.
 * State pushed in from outside is kept in members, then the panels it affects are updated, and
 * _refresh_scene() redraws where pictures may change. A preview weather takes precedence over the
 * weather manager's. Layout is recomputed from the widget's size on resize and on events caught by
 * eventFilter().
 */
#include "shelter/shelter_screen.h"

#include "audio/weather_audio_layer.h"
#include "shelter/resident_actor.h"
#include "shelter/shelter_atmosphere_layer.h"
#include "time/calendar_manager.h"
#include "ui/layers.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"
#include "weather/weather_catalog.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QString kHall = game_ids::ROOM_HALL;

// Layers that cover the room picture exactly, so the figures' fractions land on its floor.
const char* const SCENE_LAYER_NAMES[] = {
    "ExteriorBackground", "NeutralShelterBase", "WeatherLighting",
    "InteriorComfort",    "ResidentLayer",
};
// Layers over the outside seen above the rooms: the sky and the ground strip down to the
// ceiling, as fractions of the room picture's height.
const char* const OUTSIDE_LAYER_NAMES[] = {"ExteriorAtmosphere", "ExteriorThreatLayer",
                                           "WeatherParticles"};
// On a scene 1920 high the outside layers are 643 high, from 1920 * 0.335 = 643.2.
constexpr double kOutsideBottom = 0.335;
// The interior layer draws the weather on the bedroom's window pane at fixed fractions of its
// own rectangle; this band puts that pane on the window of the bedroom picture.
constexpr double kInteriorTop = 0.2177;
// Goes together with the top above: on a scene 1920 high the band starts near 418 and is about 756
// high. Changing either value shifts or stretches the drawn pane against the window in the
// picture.
constexpr double kInteriorHeight = 0.3938;

// Facility anchors as fractions of the room picture (x, y, width, height).
struct AnchorPlace {
    const char* name;
    double x, y, w, h;
};
// The names must match the object names of child widgets; a name without a widget is skipped. On a
// scene 1000 wide and 2000 high, HeaterAnchor starts 80 from the scene's left edge and 720 from
// its top, and measures 200 by 480.
const AnchorPlace ANCHOR_PLACES[] = {
    {"RoofAnchor", 0.03, 0.29, 0.94, 0.08},           {"EntranceAnchor", 0.33, 0.40, 0.34, 0.21},
    {"WindowAnchor", 0.69, 0.37, 0.24, 0.10},         {"HeaterAnchor", 0.08, 0.36, 0.20, 0.24},
    {"WaterCollectorAnchor", 0.69, 0.26, 0.24, 0.08}, {"WorkshopAnchor", 0.30, 0.44, 0.40, 0.26},
    {"GateAnchor", 0.36, 0.38, 0.28, 0.22},
};

// Bands measured upward from the screen's bottom edge: (top, bottom).
struct Band {
    int top;
    int bottom;
};
// In each band top must be larger than bottom, because band_rect() guards only the width against
// going negative. The regular dialogue is 484 - 256 = 228 high.
constexpr Band kDialogueCompact{760, 460}, kDialogueRegular{484, 256};
constexpr Band kNavigationCompact{278, 150}, kNavigationRegular{224, 136};
constexpr Band kTrackerCompact{440, 284}, kTrackerRegular{340, 240};
constexpr Band kConstructionCompact{760, 160}, kConstructionRegular{620, 136};
constexpr int kSideMargin = 22;
constexpr int kTopHudHeight = 196;

// In a view 1920 high the regular dialogue starts at y = 1920 - 484 = 1436. A view too narrow for
// its margins gives a width of 0.
QRect band_rect(const QWidget* view, Band band, int left, int right) {
    return QRect(left, view->height() - band.top, std::max(0, right - left),
                 band.top - band.bottom);
}

}  // namespace

ShelterScreen::ShelterScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ShelterScreen"));
    // The screen fills the main screen, under every tab view and overlay.
    if (parent) {
        // The filter brings later resizes of the parent to eventFilter(), which copies the new
        // rectangle; the setGeometry() call covers the size the parent has already.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

// Looks up the scene's children by name and caches them. A child that is missing leaves a null
// pointer, so code that uses these members tests them first. It runs ahead of the other steps of
// enter_scene(), which depend on the cached pointers.
void ShelterScreen::_find_scene_nodes() {
    resident_layer_ =
        findChild<QWidget*>(QStringLiteral("ResidentLayer"), Qt::FindDirectChildrenOnly);
    room_base_ = _node<TintedPicture>(QStringLiteral("NeutralShelterBase"));
    exterior_background_ = _node<TintedPicture>(QStringLiteral("ExteriorBackground"));
    weather_summary_ = _node<QLabel>(QStringLiteral("WeatherSummary"));
    top_hud_ = findChild<QWidget*>(QStringLiteral("TopHUD"), Qt::FindDirectChildrenOnly);
    // Lets eventFilter() see the layout requests that a changed weather summary raises in the bar.
    if (top_hud_) top_hud_->installEventFilter(this);
    room_navigation_ =
        findChild<QWidget*>(QStringLiteral("RoomNavigation"), Qt::FindDirectChildrenOnly);
    dialogue_ = findChild<QFrame*>(QStringLiteral("ResidentDialogue"), Qt::FindDirectChildrenOnly);
    if (dialogue_) {
        // portrait_frame_ doubles as the cursor on the way through Margin, Content and
        // PortraitFrame. If a step is missing it ends up null rather than pointing at one of the
        // containers.
        portrait_frame_ =
            dialogue_->findChild<QWidget*>(QStringLiteral("Margin"), Qt::FindDirectChildrenOnly);
        if (portrait_frame_)
            portrait_frame_ = portrait_frame_->findChild<QWidget*>(QStringLiteral("Content"),
                                                                   Qt::FindDirectChildrenOnly);
        if (portrait_frame_)
            portrait_frame_ = portrait_frame_->findChild<QWidget*>(QStringLiteral("PortraitFrame"),
                                                                   Qt::FindDirectChildrenOnly);
    }
    dialogue_speaker_ = _node<QLabel>(QStringLiteral("DialogueSpeaker"));
    dialogue_location_ = _node<QLabel>(QStringLiteral("DialogueLocation"));
    dialogue_text_ = _node<QLabel>(QStringLiteral("DialogueText"));
    dialogue_portrait_ = _node<TintedPicture>(QStringLiteral("DialoguePortrait"));
    development_panel_ = _node<QWidget>(QStringLiteral("DevelopmentPanel"));
    panel_content_ = _node<QWidget>(QStringLiteral("PanelContent"));
    panel_toggle_ = _node<QPushButton>(QStringLiteral("PanelToggle"));
    previous_page_button_ = _node<QPushButton>(QStringLiteral("PreviousRoomPageButton"));
    next_page_button_ = _node<QPushButton>(QStringLiteral("NextRoomPageButton"));

    if (room_base_) room_base_->set_fit(TintedPicture::Fit::KeepAspectCovered);
    if (exterior_background_) exterior_background_->set_fit(TintedPicture::Fit::KeepAspectCovered);
    if (dialogue_portrait_) dialogue_portrait_->set_fit(TintedPicture::Fit::KeepAspect);
    // The drawing layers never take a tap: it falls through to the screen.
    for (const char* name : SCENE_LAYER_NAMES) {
        if (QWidget* layer = _node<QWidget>(QLatin1String(name)))
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    for (const char* name : OUTSIDE_LAYER_NAMES) {
        if (QWidget* layer = _node<QWidget>(QLatin1String(name)))
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (QWidget* layer = _node<QWidget>(QStringLiteral("InteriorAtmosphere")))
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const AnchorPlace& anchor : ANCHOR_PLACES) {
        if (QWidget* layer = _node<QWidget>(QLatin1String(anchor.name)))
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (QWidget* wash = _node<QWidget>(QStringLiteral("DayNightWash")))
        wash->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Gives each id on the task board that has a post one actor, reusing a figure already in the scene
// if its id matches and creating one otherwise. The board must exist before this runs. An id
// without a post gets no entry in actors_, so resident_actor() returns null for it.
void ShelterScreen::_create_resident_actors() {
    if (!resident_layer_) return;
    const QList<ResidentActor*> scene_figures =
        resident_layer_->findChildren<ResidentActor*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QString& id : resident_tasks->figure_ids_in_layer_order()) {
        const ResidentPost* post = resident_tasks->get_resident(id);
        if (!post) continue;
        ResidentActor* actor = nullptr;
        for (ResidentActor* figure : scene_figures) {
            if (figure->resident_id() == id) actor = figure;
        }
        if (!actor) {
            // Created hidden and appended, so the layer's order is scene figures, then profiles.
            actor = new ResidentActor(resident_layer_);
            // Capitalises the first letter only: an id "abc" gives the object name "Abc".
            actor->setObjectName(id.left(1).toUpper() + id.mid(1));
            actor->hide();
        }
        // Its own set-up first (it resets the position), then the post the board holds.
        actor->enter_scene(*post);
        actor->apply_post(*post);
        actors_.insert(id, actor);
        actors_in_layer_order_.append(actor);
    }
    restack_children(resident_layer_);
}

void ShelterScreen::enter_scene() {
    // A second call would create another task board and more actors, so only the first one gets
    // through.
    if (entered_) return;
    entered_ = true;
    _find_scene_nodes();
    _style_scene_controls();

    // Children first: the weather sound layer and the presentation controller (nodes of the
    // scene, but not widgets, so they are made here), the task board, then the figures that draw
    // its posts.
    if (!weather_audio) weather_audio = new WeatherAudioLayer(this);
    _create_presentation();
    resident_tasks = new ResidentTaskController(this);
    _create_resident_actors();
    // Connected once the actors exist and have taken their first post; from here on the signal
    // keeps them in step with the board.
    connect(resident_tasks, &ResidentTaskController::figure_changed, this,
            &ShelterScreen::_on_figure_changed);

    snapshot.heating_state = OperationalState::INACTIVE;
    _build_development_panel();
    _build_fireplace_control();
    _build_room_function_panel();
    _build_construction_panel();
    _connect_room_navigation();
    _layout_scene_layers();
    _layout_bottom_controls();

    weather_manager = WeatherSequenceManager::find_service();
    // A manager that is already initialized keeps its running sequence when the view is entered.
    // Without a calendar service the season passed is an empty string.
    if (weather_manager && !weather_manager->is_initialized()) {
        const CalendarManager* calendar = CalendarManager::find_service();
        weather_manager->initialize(WEATHER_SEED, nullptr,
                                    calendar ? calendar->season_id : QString());
    }
    if (weather_manager) {
        connect(weather_manager, &WeatherSequenceManager::weather_changed, this,
                &ShelterScreen::_on_weather_changed, Qt::UniqueConnection);
        connect(weather_manager, &WeatherSequenceManager::forecast_changed, this,
                &ShelterScreen::_on_forecast_changed, Qt::UniqueConnection);
    }
    connect(resident_tasks, &ResidentTaskController::task_changed, this,
            &ShelterScreen::_on_resident_task_changed, Qt::UniqueConnection);

    // Changes signalled during initialize() came before the connections above, so the first
    // picture is drawn explicitly. show_room() then refreshes once more and tells the board which
    // room is viewed.
    show_actual_weather();
    show_room(kHall);

    _update_resident_summary();
    _update_resident_dialogue();
    _update_fireplace_control();
    _update_room_function_panel();
    _update_construction_panel();
    // Once more after the layout has settled.
    QTimer::singleShot(0, this, &ShelterScreen::_update_contextual_control_positions);
}

// The signal carries only an id, so the current post is fetched from the board. An id without an
// actor or a post is ignored.
void ShelterScreen::_on_figure_changed(const QString& resident_id) {
    ResidentActor* actor = actors_.value(resident_id);
    const ResidentPost* post = resident_tasks ? resident_tasks->get_resident(resident_id) : nullptr;
    if (actor && post) actor->apply_post(*post);
}

ResidentActor* ShelterScreen::resident_actor(const QString& resident_id) const {
    return actors_.value(resident_id);
}

// --- Rooms and pushed state ---

void ShelterScreen::show_room(const QString& room_id) {
    // An unknown id leaves the whole view as it was. For a known one the room is stored before any
    // update runs, because the picture choice in _refresh_scene() reads current_room_id.
    if (!ROOM_IDS.contains(room_id)) return;
    current_room_id = room_id;
    // Expanded construction details and a requested dialogue do not carry over into the next room;
    // showing the same room again resets them too.
    construction_details_expanded = false;
    dialogue_requested = false;
    _present_room(room_id);
    if (resident_tasks) resident_tasks->set_viewed_room(room_id);
    _update_room_buttons();
    _update_resident_dialogue();
    _update_fireplace_control();
    _update_room_function_panel();
    _update_construction_panel();
    _refresh_scene();
}

void ShelterScreen::set_fireplace_state(bool requested_lit, bool visibly_lit, int firewood_count) {
    fireplace_requested_lit = requested_lit;
    fireplace_visibly_lit = visibly_lit;
    fireplace_firewood_count = std::max(firewood_count, 0);
    // Heating follows the fire that can be seen, not the one asked for: requested but not visibly
    // lit gives INACTIVE.
    snapshot.heating_state = visibly_lit ? OperationalState::ACTIVE : OperationalState::INACTIVE;
    _update_fireplace_control();
    _update_room_function_panel();
    _refresh_scene();
}

void ShelterScreen::set_building_projects(const Record& projects) {
    // The map is rebuilt from nothing, so a room absent from the new list loses its project. Input
    // that is not an array counts as an empty list.
    building_projects_by_room.clear();
    // Read where it lies: the list comes on every stock change.
    static const Record none = Record::array();
    for (const Record& project : projects.is_array() ? projects : none) {
        if (!project.is_object()) continue;
        const QString room_id = rec::get_text(project, "room_id");
        if (room_id.isEmpty()) continue;
        // Each room keeps its first unfinished project, or the last one when all are done.
        const auto kept = building_projects_by_room.constFind(room_id);
        // Take a completed A, an open B and an open C for one room: A is stored, B replaces it
        // because A is completed, and C is passed over because B is not.
        if (kept == building_projects_by_room.constEnd() ||
            rec::get_flag(kept.value(), "completed")) {
            building_projects_by_room.insert(room_id, project);
        }
    }
    _update_construction_panel();
    _update_room_function_panel();
    _refresh_scene();
}

void ShelterScreen::set_gate_state(const Record& state) {
    // An explicit flag outranks the durability. With neither field present the default of 0.0
    // applies, so an empty record means a broken gate.
    if (rec::has(state, "broken"))
        gate_broken = rec::get_flag(state, "broken");
    else
        gate_broken = rec::get_real(state, "current_durability", 0.0) <= 0.0;
    _update_room_function_panel();
    _refresh_scene();
}

void ShelterScreen::set_research_visual_mode(const QString&) { _refresh_scene(); }

void ShelterScreen::set_room_function_states(const Record& states) {
    // The new states replace the old ones as a whole: input that is not an object clears them, and
    // entries for unknown rooms or with non-object values are dropped.
    room_function_states = Record::object();
    if (states.is_object()) {
        for (auto it = states.begin(); it != states.end(); ++it) {
            if (ROOM_IDS.contains(to_qstring(it.key())) && it.value().is_object())
                room_function_states[it.key()] = it.value();
        }
    }
    _update_room_function_panel();
}

void ShelterScreen::set_structural_state(const QString& field, int state) {
    // The range is checked before the cast, which would accept other integers as well. A value out
    // of range or an unknown field leaves the snapshot unchanged, though the scene is still
    // refreshed.
    if (state >= 0 && state <= 2) {
        const auto value = StructuralState(state);
        if (field == QStringLiteral("roof_state"))
            snapshot.roof_state = value;
        else if (field == QStringLiteral("entrance_state"))
            snapshot.entrance_state = value;
    }
    _refresh_scene();
}

void ShelterScreen::set_operational_state(const QString& field, int state) {
    // Same rules as in set_structural_state(). A heating state set here lasts only until the next
    // set_fireplace_state(), which writes the same field.
    if (state >= 0 && state <= 2) {
        const auto value = OperationalState(state);
        if (field == QStringLiteral("heating_state"))
            snapshot.heating_state = value;
        else if (field == QStringLiteral("drainage_state"))
            snapshot.drainage_state = value;
    }
    _refresh_scene();
}

void ShelterScreen::preview_weather_by_id(const QString& weather_id) {
    const auto catalog = WeatherCatalog::load(WeatherSequenceManager::DEFAULT_CATALOG_PATH);
    // If the catalogue cannot be loaded, a preview already on screen stays.
    if (!catalog) return;
    // An id the catalogue does not hold ends the preview.
    preview_weather = catalog->find_definition(weather_id);
    _refresh_scene();
}

void ShelterScreen::show_actual_weather() {
    preview_weather.reset();
    _refresh_scene();
}

void ShelterScreen::advance_day() {
    // Without a calendar service no day passes, but a running preview still ends.
    if (CalendarManager* calendar = CalendarManager::find_service()) calendar->advance_day(1);
    show_actual_weather();
}

bool ShelterScreen::assign_resident_task(const QString& resident_id, const QString& task_id) {
    // A refused task changes neither the selection nor the room. After a success the selection is
    // stored before show_room() updates the dialogue.
    if (!resident_tasks || !resident_tasks->assign_task(resident_id, task_id)) return false;
    selected_resident_id = resident_id;
    show_room(ResidentTaskController::get_task_room(task_id));
    return true;
}

void ShelterScreen::select_resident_for_dialogue(const QString& resident_id) {
    if (!resident_tasks || !resident_tasks->has_resident(resident_id)) return;
    selected_resident_id = resident_id;
    // Set before the dialogue update below, and kept until show_room() or
    // set_mobile_compact_mode() clears it.
    dialogue_requested = true;
    _update_resident_dialogue();
}

TaskAssignmentMap ShelterScreen::get_task_assignments() const {
    return resident_tasks ? resident_tasks->get_task_assignments() : Record::object();
}

// --- Weather and pictures ---

WeatherDefinitionPtr ShelterScreen::current_weather() const {
    return weather_manager ? weather_manager->get_current_weather() : nullptr;
}

// Null when there is neither a preview nor a current weather, so callers must test the result;
// _update_summary() then shows its not-ready text.
WeatherDefinitionPtr ShelterScreen::weather_in_view() const {
    return preview_weather ? preview_weather : current_weather();
}

QString ShelterScreen::room_texture_path(const QString& room_id, const QString& weather_id) const {
    // The choice runs from most to least specific: the fire-lit hall, the room's picture for this
    // weather, then the room's plain picture. A lit hall with an unlisted weather takes the
    // fire-lit picture for clear weather, so the unlit ones are not considered.
    if (!ROOM_IDS.contains(room_id)) return {};
    if (room_id == kHall && fireplace_visibly_lit)
        return FIRE_LIT_HALL_TEXTURES.value(weather_id,
                                            FIRE_LIT_HALL_TEXTURES.value(QStringLiteral("clear")));
    const auto by_weather = WEATHER_ROOM_TEXTURES.constFind(room_id);
    if (by_weather != WEATHER_ROOM_TEXTURES.constEnd() && by_weather->contains(weather_id))
        return by_weather->value(weather_id);
    return ROOM_TEXTURES.value(room_id);
}

QString ShelterScreen::room_exterior_texture_path(const QString& room_id,
                                                  const QString& weather_id) const {
    // A room without an entry has no surface picture and gives an empty path. A weather without a
    // look of its own uses the clear one: set "a" with look "clear" ends in
    // surface_a_clear_v1.png.
    const auto set = SURFACE_SETS.constFind(room_id);
    if (set == SURFACE_SETS.constEnd()) return {};
    const QString look = SURFACE_LOOKS.value(weather_id, QStringLiteral("clear"));
    return PICTURE_FOLDER + QStringLiteral("surface_%1_%2_v1.png").arg(set.value(), look);
}

QImage ShelterScreen::get_room_texture(const QString& room_id, const QString& weather_id) const {
    return TextureCache::shared().load(room_texture_path(room_id, weather_id));
}

QImage ShelterScreen::get_room_exterior_texture(const QString& room_id,
                                                const QString& weather_id) const {
    return TextureCache::shared().load(room_exterior_texture_path(room_id, weather_id));
}

QString ShelterScreen::_visible_building_mode() const { return {}; }

QString ShelterScreen::_visible_gate_mode() const {
    // The gate has a mode only in the hall; for other rooms _refresh_scene() passes an empty
    // string on.
    if (current_room_id != kHall) return {};
    return gate_broken ? QStringLiteral("gate_broken") : QStringLiteral("gate_level_1");
}

// Changes of room, weather, fire and gate all lead here. _present_weather() runs first because the
// weather id it returns selects both the room picture and the surface picture.
void ShelterScreen::_refresh_scene() {
    const WeatherDefinitionPtr in_view = weather_in_view();
    // The same condition as in room_texture_path(). Change the two together, or the fire handed to
    // the presentation and the fire-lit hall picture would disagree.
    const bool fire_shown = fireplace_visibly_lit && current_room_id == kHall;
    const QString weather_id =
        _present_weather(in_view, fire_shown, _visible_building_mode(), _visible_gate_mode());
    // By path: a picture is decoded when the view paints it, never behind another tab, and a
    // refresh that keeps the pictures keeps what is painted.
    if (room_base_) room_base_->set_image_path(room_texture_path(current_room_id, weather_id));
    // A missing surface picture leaves whatever the outside shows.
    const QString surface = room_exterior_texture_path(current_room_id, weather_id);
    if (exterior_background_ && TextureCache::shared().exists(surface))
        exterior_background_->set_image_path(surface);
    _update_summary();
}

// A key without an entry is returned as it stands, so a missing text shows its key instead of a
// blank.
QString ShelterScreen::_text(const QString& key) { return DISPLAY_TEXT.value(key, key); }

void ShelterScreen::_update_summary() {
    if (!weather_summary_) return;
    const WeatherDefinitionPtr today = current_weather();
    const WeatherDefinitionPtr tomorrow =
        weather_manager ? weather_manager->get_forecast() : nullptr;
    const WeatherDefinitionPtr in_view = weather_in_view();
    // The lines below dereference all three. Passing this test also proves that weather_manager is
    // set, since today came from it, and the days_remaining() call relies on that.
    if (!today || !tomorrow || !in_view) {
        weather_summary_->setText(QStringLiteral("天气数据未就绪"));
        return;
    }
    const QString preview =
        preview_weather ? QStringLiteral(" · 预览 %1").arg(_text(preview_weather->display_name))
                        : QString();
    // Without a preview %3 is replaced by nothing and the colon follows the days directly. The
    // preview shares one arg() call with the risk text, so a percent marker inside the inserted
    // preview would not be filled in by mistake.
    const QStringList lines = {
        QStringLiteral("今日 %1 · 剩余%2天%3：%4")
            .arg(_text(today->display_name))
            .arg(weather_manager->days_remaining())
            .arg(preview, _text(today->forecast_risk_text)),
        QStringLiteral("应对：%1｜明日 %2：%3")
            .arg(_text(today->forecast_response_hint), _text(tomorrow->display_name),
                 _text(tomorrow->forecast_risk_text)),
        QStringLiteral("明日应对：%1").arg(_text(tomorrow->forecast_response_hint)),
    };
    weather_summary_->setText(lines.join(QLatin1Char('\n')));
}

void ShelterScreen::_on_weather_changed() {
    // A preview stays on screen until the view returns to the actual weather.
    if (!preview_weather) _refresh_scene();
}

// Runs during a preview too: the summary names tomorrow's weather, while weather_in_view() keeps
// the previewed pictures.
void ShelterScreen::_on_forecast_changed() { _refresh_scene(); }

void ShelterScreen::_on_resident_task_changed() {
    _update_resident_summary();
    _update_resident_dialogue();
    _update_room_function_panel();
}

// --- Layout ---

void ShelterScreen::set_mobile_compact_mode(bool enabled) {
    // Stored first, because the size and layout steps further down read the mode from this member.
    mobile_compact_mode = enabled;
    dialogue_requested = false;
    const double margin = enabled ? COMPACT_BOTTOM_SAFE_MARGIN : REGULAR_BOTTOM_SAFE_MARGIN;
    for (ResidentActor* actor : actors_in_layer_order_) actor->set_bottom_ui_safe_margin(margin);
    // Compact mode hides the top bar and the dialogue, and regular mode shows both again. Their
    // geometry is still computed while hidden, so they are in place when they return.
    if (top_hud_) top_hud_->setVisible(!enabled);
    if (dialogue_) {
        dialogue_->setProperty("mobile_scale_exempt", true);
        dialogue_->setVisible(!enabled);
    }
    if (room_navigation_) room_navigation_->setProperty("mobile_scale_exempt", true);
    _apply_compact_sizes();
    _layout_bottom_controls();
    _update_room_page_controls();
    _update_room_function_panel();
    _update_contextual_control_positions();
}

void ShelterScreen::_apply_compact_sizes() {
    const bool compact = mobile_compact_mode;
    if (room_navigation_) {
        if (QLayout* layout = room_navigation_->layout()) {
            if (compact)
                layout->setContentsMargins(16, 0, 16, 8);
            else
                layout->setContentsMargins(18, 0, 18, 10);
        }
        const int spacing = compact ? 8 : 10;
        if (QWidget* pager = room_navigation_->findChild<QWidget*>(QStringLiteral("RoomPager"),
                                                                   Qt::FindDirectChildrenOnly)) {
            if (pager->layout()) pager->layout()->setSpacing(spacing);
            if (QWidget* buttons = pager->findChild<QWidget*>(QStringLiteral("Buttons"),
                                                              Qt::FindDirectChildrenOnly)) {
                if (buttons->layout()) buttons->layout()->setSpacing(spacing);
            }
        }
    }
    // The minimum height is 96 in both modes; only the text size changes. The font is copied,
    // altered and set back, which keeps its family and weight.
    for (QPushButton* button : _room_navigation_buttons()) {
        button->setMinimumHeight(96);
        QFont font = button->font();
        font.setPixelSize(compact ? 30 : 26);
        button->setFont(font);
    }
    for (QPushButton* button : {previous_page_button_, next_page_button_}) {
        if (!button) continue;
        button->setMinimumSize(96, 96);
        QFont font = button->font();
        font.setPixelSize(compact ? 32 : 28);
        button->setFont(font);
    }
}

// The height fixes the scene's width through SCENE_ASPECT, and the result is centred. On a screen
// 1000 wide a scene of 1200 starts at x = -100 and loses 100 on each side; a narrower scene leaves
// a margin that paintEvent() fills.
QRect ShelterScreen::scene_rect() const {
    const int scene_width = int(std::lround(height() * SCENE_ASPECT));
    return QRect((width() - scene_width) / 2, 0, scene_width, height());
}

void ShelterScreen::_layout_scene_layers() {
    const QRect scene = scene_rect();
    for (const char* name : SCENE_LAYER_NAMES) {
        if (QWidget* layer = _node<QWidget>(QLatin1String(name))) layer->setGeometry(scene);
    }
    const QRect outside(scene.x(), scene.y(), scene.width(),
                        int(std::lround(scene.height() * kOutsideBottom)));
    for (const char* name : OUTSIDE_LAYER_NAMES) {
        if (QWidget* layer = _node<QWidget>(QLatin1String(name))) layer->setGeometry(outside);
    }
    if (interior_atmosphere_) {
        interior_atmosphere_->setGeometry(QRectF(scene.x(),
                                                 scene.y() + scene.height() * kInteriorTop,
                                                 scene.width(), scene.height() * kInteriorHeight)
                                              .toRect());
    }
    for (const AnchorPlace& place : ANCHOR_PLACES) {
        if (QWidget* anchor = _node<QWidget>(QLatin1String(place.name))) {
            anchor->setGeometry(QRectF(scene.x() + place.x * scene.width(),
                                       scene.y() + place.y * scene.height(),
                                       place.w * scene.width(), place.h * scene.height())
                                    .toRect());
        }
    }
    // Covers the whole screen rather than the scene, so the margins beside a narrow scene are
    // tinted as well.
    if (QWidget* wash = _node<QWidget>(QStringLiteral("DayNightWash"))) wash->setGeometry(rect());
}

void ShelterScreen::_layout_top_bar() {
    // The top bar grows with the weather summary, which large text can push to four lines.
    int hud_height = kTopHudHeight;
    if (top_hud_) {
        // The fixed height is a minimum; only a layout whose height depends on its width can raise
        // it.
        if (top_hud_->layout() && top_hud_->layout()->hasHeightForWidth())
            hud_height = std::max(hud_height, top_hud_->layout()->totalHeightForWidth(width()));
        top_hud_->setGeometry(0, 0, width(), hud_height);
    }
    if (development_panel_) {
        // With a screen of 1080 by 1920 and a bar 196 high the panel is 520 wide, starts at x =
        // 538 and y = 204, and is 916 high. On a short screen the height stops at 0.
        const int panel_width = std::min(520, width() - 2 * kSideMargin);
        development_panel_->setGeometry(width() - panel_width - kSideMargin, hud_height + 8,
                                        panel_width, std::max(0, height() - hud_height - 8 - 800));
    }
}

void ShelterScreen::_layout_bottom_controls() {
    const bool compact = mobile_compact_mode;
    _layout_top_bar();
    if (dialogue_) {
        dialogue_->setGeometry(band_rect(this, compact ? kDialogueCompact : kDialogueRegular,
                                         kSideMargin, width() - kSideMargin));
    }
    if (room_navigation_) {
        room_navigation_->setGeometry(
            band_rect(this, compact ? kNavigationCompact : kNavigationRegular, 0, width()));
    }
    if (tracker_) {
        // On a screen 1080 wide the right edge is 777 - 10 = 767, so the tracker is 767 - 22 = 745
        // wide.
        tracker_->setGeometry(band_rect(this, compact ? kTrackerCompact : kTrackerRegular,
                                        kSideMargin, int(width() * 0.72) - 10));
    }
    _update_construction_panel_position();
}

void ShelterScreen::_update_construction_panel_position() {
    if (!construction_panel_) return;
    // In both modes this band spans those of the dialogue and the tracker, so the panel overlaps
    // them whenever they are shown together.
    construction_panel_->setGeometry(
        band_rect(this, mobile_compact_mode ? kConstructionCompact : kConstructionRegular,
                  kSideMargin, width() - kSideMargin));
}

void ShelterScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The contextual controls are placed last, once the scene and the bars have their new
    // geometry.
    _layout_scene_layers();
    _layout_bottom_controls();
    _update_contextual_control_positions();
}

bool ShelterScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        // A changed size leads on to resizeEvent(), so the full layout follows from this one call.
        if (watched == parentWidget()) setGeometry(parentWidget()->rect());
        // The action has no layout to follow, so it is stretched over the tracker by hand whenever
        // the tracker is resized.
        if (watched == tracker_ && tracker_action_) tracker_action_->setGeometry(tracker_->rect());
    }
    // The button learns its new size only after this event, so place it at the end of the frame.
    if (event->type() == QEvent::FontChange && watched == fireplace_button_ &&
        !fireplace_placement_pending_) {
        // Several font changes before the timer fires lead to a single placement. The flag is
        // cleared first in the callback, so a later change can schedule another.
        fireplace_placement_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            fireplace_placement_pending_ = false;
            _update_contextual_control_positions();
        });
    }
    // A new summary or text size asks the top bar for another height.
    if (event->type() == QEvent::LayoutRequest && watched == top_hud_) _layout_top_bar();
    // Watched events are observed, not consumed, so the parent and the controls still handle them.
    return QWidget::eventFilter(watched, event);
}

void ShelterScreen::paintEvent(QPaintEvent*) {
    // The rock around the room when the window is wider than the portrait scene.
    QPainter painter(this);
    // Child widgets paint after their parent, so this colour remains only where no layer covers
    // it.
    painter.fillRect(rect(), QColor(0x17, 0x1a, 0x1b));
}
