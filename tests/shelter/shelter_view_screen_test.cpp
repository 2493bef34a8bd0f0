// The shelter screen: its scene, the picture rules, the weather it shows, the state pushed in
// and the compact layout.

#include "shelter/shelter_view_fixture.h"

#include "audio/weather_audio_layer.h"
#include "ui/node_path.h"
#include "ui/tinted_picture.h"

#include <QLayout>

using namespace shelter_view_test;

namespace {

// Picture paths are expected in relative form with this prefix, and ArtRoot::write takes the same
// form, so one constant serves both the expected paths and the files a test plants.
const QString kShelter = QStringLiteral("assets/game/shelter/");

// Distance of a control's edges from the bottom of the view: (top, bottom).
std::pair<int, int> band_of(const QWidget* control, const QWidget* view) {
    // Both numbers are measured upward, so the first is the larger: a control at y 1160 and 300
    // high in a view 1920 high gives (760, 460). Top plus height is used because QRect::bottom()
    // lies one pixel short of the edge. geometry() is relative to the control's parent, so the
    // result only means something when that parent starts at the view's top-left corner.
    return {view->height() - control->geometry().top(),
            view->height() - control->geometry().top() - control->height()};
}

}  // namespace

TEST_F(ShelterView, TheSceneHoldsEveryNodeTheViewNeeds) {
    start_new_game();
    EXPECT_EQ(screen->objectName(), "ShelterScreen");
    EXPECT_EQ(screen->parentWidget(), host.get());
    EXPECT_EQ(host->objectName(), "MainScreen");
    const QStringList unique = {"ResidentTaskController",
                                "ShelterWeatherController",
                                "Lin",
                                "Chen",
                                "Yun",
                                "NeutralShelterBase",
                                "ExteriorBackground",
                                "WeatherSummary",
                                "WeatherLighting",
                                "InteriorComfort",
                                "RoofAnchor",
                                "EntranceAnchor",
                                "WindowAnchor",
                                "HeaterAnchor",
                                "WaterCollectorAnchor",
                                "WorkshopAnchor",
                                "GateAnchor",
                                "ExteriorAtmosphere",
                                "InteriorAtmosphere",
                                "WeatherParticles",
                                "WeatherAudio",
                                "ExteriorThreatLayer",
                                "DayNightWash",
                                "HallRoomButton",
                                "KitchenRoomButton",
                                "WorkshopRoomButton",
                                "BedroomRoomButton",
                                "WarehouseRoomButton",
                                "PreviousRoomPageButton",
                                "NextRoomPageButton",
                                "DialogueSpeaker",
                                "DialogueLocation",
                                "DialogueText",
                                "DialoguePortrait",
                                "DevelopmentPanel",
                                "PanelContent",
                                "PanelToggle",
                                "FireplaceButton",
                                "RoomTaskTracker",
                                "ConstructionPanel"};
    // The search is recursive, so a count of one rules out a missing node and also a second node
    // with the same name anywhere below the screen, which would make a lookup by name ambiguous.
    for (const QString& name : unique)
        EXPECT_EQ(screen->findChildren<QObject*>(name).size(), 1) << name.toStdString();
    // These are looked up by path, so they pin the nesting as well as the names: moving
    // PortraitFrame out of Margin/Content fails here even though the node still exists.
    for (const char* path : {"ResidentDialogue", "ResidentDialogue/Margin/Content/PortraitFrame",
                             "TopHUD", "RoomNavigation", "RoomNavigation/RoomPager",
                             "RoomNavigation/RoomPager/Buttons", "WeatherAudio", "ResidentLayer"}) {
        EXPECT_NE(find_node(screen, path), nullptr) << path;
    }
    EXPECT_NE(find_node_as<TintedPicture>(screen, "NeutralShelterBase"), nullptr);
    EXPECT_EQ(screen->resident_tasks, node<ResidentTaskController>("ResidentTaskController"));
    // The screen being the QObject parent also settles ownership: Qt deletes the controller
    // together with the screen.
    EXPECT_EQ(screen->resident_tasks->parent(), screen);
    // The sound layer the audio director looks for: a direct child, with its two loops.
    EXPECT_EQ(screen->findChild<WeatherAudioLayer*>("WeatherAudio", Qt::FindDirectChildrenOnly),
              screen->weather_audio);
    // The comparison above would also hold if both sides were null, so this is the line that
    // proves the layer exists. It has to stop the test, because the loop below dereferences the
    // pointer.
    ASSERT_NE(screen->weather_audio, nullptr);
    for (const char* loop : {"ExteriorLoop", "InteriorLoop"})
        EXPECT_EQ(screen->weather_audio->findChildren<QObject*>(loop).size(), 1) << loop;
}

TEST_F(ShelterView, EveryKnownResidentHasAFigureInTheLayerInProfileOrder) {
    start_new_game();
    auto* layer = find_node_as<QWidget>(screen, "ResidentLayer");
    ASSERT_NE(layer, nullptr);
    QStringList names;
    // findChildren lists direct children in the order of the layer's child list, so the collected
    // names check the order of the figures as well as their presence. For sibling widgets that
    // order is also the stacking order, later ones in front.
    for (QObject* child :
         layer->findChildren<ResidentActor*>(QString(), Qt::FindDirectChildrenOnly))
        names << child->objectName();
    // A wrong count ends the test here, before mid() and last() read from a list that may be short
    // or empty.
    ASSERT_EQ(names.size(), 21);
    EXPECT_EQ(names.mid(0, 5), (QStringList{"Lin", "Chen", "Yun", "Suri", "Yecheng"}));
    EXPECT_EQ(names.last(), "Hezhan");
    EXPECT_EQ(actor("suri")->display_name(), "苏芮");
    EXPECT_EQ(actor("suri")->accent_color(), QColor("#7fb8a4"));
    // Created hidden, off the roster; only chen stands in the hall.
    for (ResidentActor* figure : screen->resident_actors())
        EXPECT_EQ(!figure->isHidden(), figure->resident_id() == "chen")
            << figure->objectName().toStdString();
    // Lin's figure was just found hidden, yet it already holds a bed and the rest label: a figure
    // gets its post and slot even while its room is not the one in view.
    EXPECT_EQ(actor("chen")->get_interaction_id(), "hall_right_floor");
    EXPECT_EQ(actor("lin")->get_interaction_id(), "bedroom_left_bed");
    EXPECT_EQ(actor("lin")->task_label(), "休息");
}

TEST_F(ShelterView, RoomPicturesFollowTheWeatherAndTheFire) {
    start_new_game();
    struct Case {
        const char* room;
        const char* weather;
        bool lit;
        const char* file;
    };
    // What the rows pin: the hall shows acid rain as fog while the kitchen shows it as rain; a
    // thunderstorm borrows the hall's rain picture until the fire burns, then has its own; an
    // empty or unknown weather falls back to clear. Fire changes the picture in the hall only, so
    // the lit kitchen and bedroom rows expect their ordinary files.
    const Case cases[] = {
        {"hall", "acid_rain", false, "communal_hall_fog_v8.png"},
        {"hall", "thunderstorm", false, "communal_hall_rain_v8.png"},
        {"hall", "thunderstorm", true, "communal_hall_thunderstorm_fire_lit_v1.png"},
        {"hall", "snow", false, "communal_hall_snow_v9.png"},
        {"hall", "dust_storm", true, "communal_hall_dust_storm_fire_lit_v1.png"},
        {"hall", "", true, "communal_hall_clear_fire_lit_v2.png"},
        {"hall", "meteor", false, "communal_hall_clear_v8.png"},
        {"kitchen", "acid_rain", false, "kitchen_room_rain_v6.png"},
        {"kitchen", "dust_storm", true, "kitchen_room_fog_v6.png"},
        {"kitchen", "", false, "kitchen_room_clear_v6.png"},
        {"workshop", "snow", false, "workshop_room_v1.png"},
        {"bedroom", "rain", true, "bedroom_room_clear_v1.png"},
        {"warehouse", "acid_rain", false, "warehouse_room_v2.png"},
    };
    // The same flag is passed as asked for and as burning, so a lit row means a fire that really
    // burns. The view stays on the hall throughout: the path comes from the room and weather given
    // as arguments plus the stored fire state, not from the room in view.
    for (const Case& c : cases) {
        screen->set_fireplace_state(c.lit, c.lit, 4);
        EXPECT_EQ(screen->room_texture_path(c.room, c.weather), kShelter + c.file)
            << c.room << " " << c.weather;
    }
    // Asked for but not burning is no fire.
    screen->set_fireplace_state(true, false, 0);
    EXPECT_EQ(screen->room_texture_path("hall", "thunderstorm"),
              kShelter + "communal_hall_rain_v8.png");
    // An unknown room is treated differently from an unknown weather: there is no default room, so
    // the path is empty and the picture null.
    EXPECT_TRUE(screen->room_texture_path("attic", "clear").isEmpty());
    EXPECT_TRUE(screen->get_room_texture("attic", "clear").isNull());
}

TEST_F(ShelterView, SurfacePicturesFollowEachRoomsSetAndTheWeathersLook) {
    start_new_game();
    struct Case {
        const char* room;
        const char* weather;
        const char* file;
    };
    // The hall and the warehouse share the security yard; the other three rooms have a surface of
    // their own. Storm and acid rain use the rain look, a dust storm uses fog, and an empty or
    // unknown weather uses clear. Acid rain is therefore rain out here even though the hall's own
    // picture for it is fog.
    const Case cases[] = {
        {"warehouse", "rain", "surface_security_yard_rain_v1.png"},
        {"hall", "thunderstorm", "surface_security_yard_rain_v1.png"},
        {"bedroom", "snow", "surface_residential_roof_snow_v1.png"},
        {"kitchen", "dust_storm", "surface_kitchen_garden_fog_v1.png"},
        {"workshop", "acid_rain", "surface_workshop_yard_rain_v1.png"},
        {"workshop", "", "surface_workshop_yard_clear_v1.png"},
        {"kitchen", "meteor", "surface_kitchen_garden_clear_v1.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen->room_exterior_texture_path(c.room, c.weather), kShelter + c.file);
    EXPECT_TRUE(screen->room_exterior_texture_path("attic", "rain").isEmpty());
    // This load succeeds before the art root is replaced, so the null result for the same room and
    // weather below also shows that a picture loaded earlier is not handed back once its file
    // cannot be found.
    EXPECT_FALSE(screen->get_room_exterior_texture("hall", "rain").isNull());
    // A picture that is not there is none, not an error.
    ArtRoot no_art;
    EXPECT_TRUE(screen->get_room_exterior_texture("hall", "rain").isNull());
}

TEST_F(ShelterView, TheSceneShowsThePicturesOfTheWeatherInViewAndKeepsAMissingSurface) {
    ArtRoot art;
    // Each file gets its own flat colour, so one pixel tells which picture is shown. They must be
    // written before the new game starts, because the first two checks look at what the opening
    // scene already loaded.
    art.write(kShelter + "communal_hall_clear_v8.png", ArtRoot::plain(Qt::darkGreen));
    art.write(kShelter + "communal_hall_fog_v8.png", ArtRoot::plain(Qt::gray));
    art.write(kShelter + "kitchen_room_rain_v6.png", ArtRoot::plain(Qt::blue));
    art.write(kShelter + "surface_security_yard_clear_v1.png", ArtRoot::plain(Qt::yellow));
    art.write("assets/game/weather/exterior_acid_rain_v1.png", ArtRoot::plain(Qt::magenta));
    start_new_game();
    auto* room = node<TintedPicture>("NeutralShelterBase");
    auto* outside = node<TintedPicture>("ExteriorBackground");
    EXPECT_EQ(room->image().pixelColor(1, 1), QColor(Qt::darkGreen));
    EXPECT_EQ(outside->image().pixelColor(1, 1), QColor(Qt::yellow));

    // Acid rain: the hall shows its fog picture; its rain surface is missing, so the outside
    // keeps what it holds: the weather's overlay, just given by the presentation.
    set_weather_today(*weather, "acid_rain", 2, "clear");
    screen->show_actual_weather();
    EXPECT_EQ(screen->applied_weather_id(), "acid_rain");
    EXPECT_EQ(room->image().pixelColor(1, 1), QColor(Qt::gray));
    EXPECT_EQ(outside->image().pixelColor(1, 1), QColor(Qt::magenta));
    screen->show_room("kitchen");
    // Acid rain means the rain picture in the kitchen, hence blue. The kitchen garden's rain
    // surface was not written either, so the outside still holds the magenta overlay after the
    // room change.
    EXPECT_EQ(room->image().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(outside->image().pixelColor(1, 1), QColor(Qt::magenta));
    // Back to a weather whose surface exists: the yard again, over the overlay.
    set_weather_today(*weather, "clear", 1, "rain");
    screen->show_room("hall");
    EXPECT_EQ(outside->image().pixelColor(1, 1), QColor(Qt::yellow));
    // A missing room picture leaves the room empty rather than showing a stale one.
    screen->show_room("workshop");
    // The two layers react differently to a missing file: the outside keeps its last picture, the
    // room is cleared. Keeping the old room picture would show the hall under the workshop's name.
    EXPECT_FALSE(room->has_image());
}

TEST_F(ShelterView, TheFireIsShownToThePresentationOnlyInTheHall) {
    start_new_game();
    screen->set_fireplace_state(true, true, 5);
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::ACTIVE);
    EXPECT_TRUE(screen->last_presentation.fireplace_lit);
    EXPECT_EQ(screen->last_presentation.weather_id, "clear");
    // The fire goes on burning; only what the presentation is told changes with the room.
    screen->show_room("kitchen");
    EXPECT_FALSE(screen->last_presentation.fireplace_lit);
    EXPECT_TRUE(screen->last_presentation.building_mode.isEmpty());
    // Heating follows the burning flag, not the request, so a fire asked for but unlit is
    // INACTIVE. The negative stock is there to show that the count is held at 0.
    screen->set_fireplace_state(true, false, -3);
    EXPECT_EQ(screen->fireplace_firewood_count, 0);
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::INACTIVE);
}

TEST_F(ShelterView, GateLookInTheHall) {
    start_new_game();
    struct Case {
        Record state;
        bool broken;
    };
    // When the record has a broken flag, that flag decides. Without one, the gate is broken if its
    // durability is 0, and a missing durability reads as 0, so an empty record means a broken
    // gate. The level 2 row still expects gate_level_1 below: the level does not choose the look.
    const Case cases[] = {
        {Record::object(), true},  // no durability counts as 0
        {Hub::gate(100.0, false), false},
        {Hub::gate(0.0, true), true},
        {{{"level", 2}, {"current_durability", 30.0}}, false},
        {{{"current_durability", 0}}, true},
        {{{"broken", false}, {"current_durability", 0}}, false},  // the flag wins
    };
    for (const Case& c : cases) {
        screen->set_gate_state(c.state);
        EXPECT_EQ(screen->gate_broken, c.broken) << c.state.dump();
        EXPECT_EQ(screen->last_presentation.gate_mode, c.broken ? "gate_broken" : "gate_level_1");
    }
    // The last case left the gate unbroken with a look of its own, so the empty mode here comes
    // from leaving the hall and not from the gate's state.
    screen->show_room("bedroom");
    EXPECT_TRUE(screen->last_presentation.gate_mode.isEmpty());
}

TEST_F(ShelterView, TheWeatherSummaryDescribesTodayAndTomorrowAndMarksAPreview) {
    start_new_game();
    // The %1 takes the preview mark. Everything else describes the actual day and its forecast, so
    // the same template serves with and without a preview.
    const QString today =
        "今日 晴朗 · 剩余1天%1：天色晴朗，视野开阔，外出相对安全\n"
        "应对：适合远行搜索，出发前备足饮水｜明日 降雨：雨水打湿道路，外出和搜索都更耗体力\n"
        "明日应对：把集雨器架好，出门前检查防水布";
    EXPECT_EQ(text_of("WeatherSummary"), today.arg(""));

    screen->preview_weather_by_id("snow");
    ASSERT_NE(screen->preview_weather, nullptr);
    // The scene and the text part ways during a preview: the pictures use snow, while the summary
    // goes on describing the clear day and only adds the mark.
    EXPECT_EQ(screen->applied_weather_id(), "snow");
    EXPECT_EQ(text_of("WeatherSummary"), today.arg(" · 预览 降雪"));
    // A change of the actual weather neither ends the preview nor redraws the scene.
    set_weather_today(*weather, "fog", 3, "rain");
    emit weather->weather_changed(weather->get_current_weather());
    EXPECT_EQ(text_of("WeatherSummary"), today.arg(" · 预览 降雪"));
    // A forecast change redraws, and the preview stays.
    emit weather->forecast_changed(weather->get_forecast());
    // This redraw catches up with the fog that the weather signal alone did not bring in. The
    // actual day in the text changes, while the applied weather is still the previewed snow.
    EXPECT_TRUE(text_of("WeatherSummary").startsWith("今日 浓雾 · 剩余3天 · 预览 降雪："));
    EXPECT_EQ(screen->applied_weather_id(), "snow");
    screen->show_actual_weather();
    EXPECT_EQ(screen->applied_weather_id(), "fog");
    EXPECT_TRUE(text_of("WeatherSummary").startsWith("今日 浓雾 · 剩余3天："));
    // Without a preview a weather change redraws at once.
    set_weather_today(*weather, "snow", 2, "clear");
    emit weather->weather_changed(weather->get_current_weather());
    EXPECT_EQ(screen->applied_weather_id(), "snow");

    // An id the catalogue lacks ends a preview.
    screen->preview_weather_by_id("rain");
    screen->preview_weather_by_id("meteor");
    EXPECT_EQ(screen->preview_weather, nullptr);
    EXPECT_EQ(screen->applied_weather_id(), "snow");

    EXPECT_EQ(ShelterScreen::_text("weather.acid_rain.name"), "酸雨");
    EXPECT_EQ(ShelterScreen::_text("weather.dust_storm.hint"), "封堵缝隙，预留额外饮水");
    // A string that is not a known key comes back unchanged, so text that is already readable can
    // go through the same lookup.
    EXPECT_EQ(ShelterScreen::_text("降雨"), "降雨");
}

TEST_F(ShelterView, ACatalogueThatDoesNotLoadLeavesThePreviewAsItWas) {
    start_new_game();
    screen->preview_weather_by_id("snow");
    {
        ArtRoot empty_root;  // its data folder holds no weather catalogue
        QFile::remove(GameData::root() + "/data");
        screen->preview_weather_by_id("rain");
        // Compare an id missing from a catalogue that did load, which ends the preview: here
        // nothing could be looked up at all, so the request is dropped and snow stays.
        EXPECT_EQ(screen->preview_weather->weather_id, "snow");
    }
}

TEST_F(ShelterView, WithoutAWeatherServiceTheSummaryIsNotReady) {
    // The service has to be gone before the view is built, since set-up is where the view looks
    // for it and would initialise it.
    ServiceRegistry::unregister_service(WeatherSequenceManager::SERVICE_NAME);
    build_view();
    push_start_up_state();
    EXPECT_EQ(text_of("WeatherSummary"), "天气数据未就绪");
    // No weather is an empty id, not a made-up clear day. The rest of the presentation still runs,
    // as the gate look on the next line shows.
    EXPECT_TRUE(screen->applied_weather_id().isEmpty());
    EXPECT_EQ(screen->last_presentation.gate_mode, "gate_level_1");
    // The pictures use the empty weather: the default picture, the fire-lit clear one.
    screen->set_fireplace_state(true, true, 2);
    EXPECT_EQ(screen->room_texture_path("hall", screen->applied_weather_id()),
              kShelter + "communal_hall_clear_fire_lit_v2.png");
}

TEST_F(ShelterView, SetUpInitialisesAWeatherServiceThatIsNotRunningYet) {
    // The season is moved off spring before set-up, so the comparison below can tell whether
    // set-up passes the calendar's season on or uses a fixed one.
    calendar->advance_day(31);  // summer
    ASSERT_EQ(calendar->season_id, "summer");
    ASSERT_FALSE(weather->is_initialized());
    build_view();
    ASSERT_TRUE(weather->is_initialized());
    // A second manager started with the expected seed and season gives the expected state.
    // Comparing whole exports catches a difference in any exported part, not just in today's
    // weather.
    WeatherSequenceManager reference;
    reference.initialize(ShelterScreen::WEATHER_SEED, nullptr, QStringLiteral("summer"));
    EXPECT_EQ(weather->export_state(), reference.export_state());
    EXPECT_EQ(ShelterScreen::WEATHER_SEED, 20260717);
    EXPECT_EQ(screen->applied_weather_id(), weather->current_weather_id());
    EXPECT_NE(text_of("WeatherSummary"), "天气数据未就绪");
}

TEST_F(ShelterView, SetUpLeavesARunningWeatherServiceAlone) {
    // The seed differs from the view's own WEATHER_SEED and today's weather is then set by hand,
    // so a set-up that initialised the service again would show up as a changed export.
    weather->initialize(20260718, nullptr, QStringLiteral("spring"));
    set_weather_today(*weather, "clear", 1, "rain");
    const Record before = weather->export_state();
    build_view();
    EXPECT_EQ(weather->export_state(), before);
    // A second set-up call changes nothing.
    screen->enter_scene();
    // If entering the scene twice built it twice, these counts would be 2.
    EXPECT_EQ(screen->findChildren<ResidentTaskController*>().size(), 1);
    EXPECT_EQ(screen->findChildren<QWidget*>("FireplaceButton").size(), 1);
}

TEST_F(ShelterView, ProjectCardsKeepEachRoomsFirstUnfinishedProject) {
    start_new_game();
    Record done = Hub::project("stove", "kitchen", "节柴灶");
    done["completed"] = true;
    Record open = Hub::project("smokehouse", "kitchen", "熏制间");
    Record later = Hub::project("cellar", "kitchen", "地窖");
    Record roomless = Hub::project("radio", "", "电台");
    // The cards are taken in list order: the finished stove gives way to the smokehouse, the first
    // unfinished one, and the cellar after it changes nothing. The radio names no room and is
    // dropped, which leaves one entry.
    screen->set_building_projects(Record::array({done, open, later, roomless}));
    ASSERT_EQ(screen->building_projects_by_room.size(), 1);
    EXPECT_EQ(rec::get_text(screen->building_projects_by_room.value("kitchen"), "building_id"),
              "smokehouse");
    Record done_too = later;
    done_too["completed"] = true;
    // Each push replaces the earlier cards. With nothing unfinished the room still keeps a card,
    // the last one in the list: the finished stove gives way to the cellar, which is finished too.
    screen->set_building_projects(Record::array({done, done_too}));
    EXPECT_EQ(rec::get_text(screen->building_projects_by_room.value("kitchen"), "building_id"),
              "cellar");
    // Not a list, or entries that are not cards: nothing kept.
    screen->set_building_projects(Record::object());
    EXPECT_TRUE(screen->building_projects_by_room.isEmpty());
    screen->set_building_projects(Record::array({7, "kitchen", Record::array()}));
    EXPECT_TRUE(screen->building_projects_by_room.isEmpty());
}

TEST_F(ShelterView, RoomFunctionStatesKeepOnlyTheFiveRoomsMaps) {
    start_new_game();
    Record states = Hub::room_function_states(1, 1, 0, 1);
    states["attic"] = {{"title", "阁楼"}};
    states["bedroom"] = "not a map";
    screen->set_room_function_states(states);
    QStringList keys;
    // Order counts in this comparison: the keys come in the rooms' own order, whereas sorted by
    // name the warehouse would stand before the workshop. The unknown attic and the bedroom's text
    // value are gone.
    for (auto it = screen->room_function_states.begin(); it != screen->room_function_states.end();
         ++it)
        keys << to_qstring(it.key());
    EXPECT_EQ(keys, (QStringList{"hall", "kitchen", "workshop", "warehouse"}));
    // A push of the wrong shape clears the states instead of leaving the previous ones in place.
    screen->set_room_function_states(Record::array());
    EXPECT_TRUE(screen->room_function_states.empty());
}

TEST_F(ShelterView, ShowRoomIgnoresWhatIsNotARoomAndClosesTheCard) {
    start_new_game();
    screen->set_building_projects(Record::array({Hub::project("stove", "kitchen", "节柴灶")}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    ASSERT_TRUE(screen->construction_details_expanded);
    // An unknown room is turned away before anything changes, so neither the room in view nor the
    // open card is touched.
    screen->show_room("attic");
    EXPECT_EQ(screen->current_room_id, "kitchen");
    EXPECT_TRUE(screen->construction_details_expanded);
    screen->show_room("kitchen");  // the same room again still closes it
    EXPECT_FALSE(screen->construction_details_expanded);
    EXPECT_EQ(board()->viewed_room(), "kitchen");
}

TEST_F(ShelterView, AssigningAPostMovesTheViewToItsRoom) {
    start_new_game();
    // A refused post must leave the view alone: the room and the selected resident change only
    // when the assignment succeeds.
    EXPECT_FALSE(screen->assign_resident_task("yun", "cook"));  // not on the roster
    EXPECT_EQ(screen->current_room_id, "hall");
    EXPECT_EQ(screen->selected_resident_id, "chen");
    EXPECT_FALSE(screen->assign_resident_task("chen", "away"));
    EXPECT_TRUE(screen->assign_resident_task("chen", "rest"));
    EXPECT_EQ(screen->current_room_id, "bedroom");
    EXPECT_EQ(screen->selected_resident_id, "chen");
    // On a new game lin has the left bed, so chen is expected on the right one.
    EXPECT_EQ(actor("chen")->get_interaction_id(), "bedroom_right_bed");
    EXPECT_FALSE(actor("chen")->isHidden());
    EXPECT_EQ(rec::get_text(screen->get_task_assignments(), "chen"), "rest");
}

TEST_F(ShelterView, TheCompactSwitchLaysTheControlsOutForPhones) {
    start_new_game();
    auto* dialogue = find_node_as<QWidget>(screen, "ResidentDialogue");
    auto* navigation = find_node_as<QWidget>(screen, "RoomNavigation");
    auto* tracker = node<QWidget>("RoomTaskTracker");
    auto* card = node<QWidget>("ConstructionPanel");
    auto* hall_button = node<QPushButton>("HallRoomButton");
    auto* page_button = node<QPushButton>("NextRoomPageButton");
    struct Expect {
        bool compact;
        double margin;
        // Each pair is what band_of returns: the distance from the view's bottom to the control's
        // top edge, then to its lower edge. {440, 284} is a strip 156 high.
        std::pair<int, int> dialogue, navigation, tracker, card;
        int room_font, page_font, side_margin, bottom_margin, spacing;
    };
    // Compact comes first and regular second, so the second pass also shows that the switch undoes
    // every compact value checked here rather than only setting them.
    const Expect table[] = {
        {true, 460, {760, 460}, {278, 150}, {440, 284}, {760, 160}, 30, 32, 16, 8, 8},
        {false, 320, {484, 256}, {224, 136}, {340, 240}, {620, 136}, 26, 28, 18, 10, 10},
    };
    for (const Expect& e : table) {
        screen->set_mobile_compact_mode(e.compact);
        EXPECT_EQ(screen->mobile_compact_mode, e.compact);
        for (ResidentActor* figure : screen->resident_actors())
            EXPECT_EQ(figure->bottom_ui_safe_margin(), e.margin);
        // isHidden() reads the widget's own hidden flag, so the answer does not depend on whether
        // its parents are on screen.
        EXPECT_EQ(find_node_as<QWidget>(screen, "TopHUD")->isHidden(), e.compact);
        EXPECT_EQ(dialogue->isHidden(), e.compact);
        EXPECT_TRUE(dialogue->property("mobile_scale_exempt").toBool());
        EXPECT_TRUE(navigation->property("mobile_scale_exempt").toBool());
        // The dialogue's band is checked in compact mode too, where it starts hidden: it must
        // already be in the right place when the player asks for it.
        EXPECT_EQ(band_of(dialogue, screen), e.dialogue);
        EXPECT_EQ(band_of(navigation, screen), e.navigation);
        EXPECT_EQ(band_of(tracker, screen), e.tracker);
        EXPECT_EQ(band_of(card, screen), e.card);
        EXPECT_EQ(hall_button->font().pixelSize(), e.room_font);
        EXPECT_EQ(hall_button->minimumHeight(), 96);
        EXPECT_EQ(page_button->font().pixelSize(), e.page_font);
        EXPECT_EQ(page_button->minimumSize(), QSize(96, 96));
        const QMargins m = navigation->layout()->contentsMargins();
        EXPECT_EQ(m.left(), e.side_margin);
        EXPECT_EQ(m.right(), e.side_margin);
        EXPECT_EQ(m.bottom(), e.bottom_margin);
        EXPECT_EQ(find_node_as<QWidget>(screen, "RoomNavigation/RoomPager")->layout()->spacing(),
                  e.spacing);
        EXPECT_EQ(
            find_node_as<QWidget>(screen, "RoomNavigation/RoomPager/Buttons")->layout()->spacing(),
            e.spacing);
    }
    // The strip spans from 22 px to 10 px short of 72 % of the width; the card the whole width
    // less 22 px each side.
    EXPECT_EQ(tracker->geometry().left(), 22);
    // QRect::right() is the last pixel inside, hence the + 1. At a width of 1080, 72 % is 777.6,
    // cut to 777, so the strip ends at 767 and is 745 wide. These widths are read after the loop,
    // in the regular layout.
    EXPECT_EQ(tracker->geometry().right() + 1, int(1080 * 0.72) - 10);
    EXPECT_EQ(card->geometry().left(), 22);
    EXPECT_EQ(card->geometry().right() + 1, 1080 - 22);
    for (const char* exempt : {"RoomTaskTracker", "ConstructionPanel", "FireplaceButton"})
        EXPECT_TRUE(node<QWidget>(exempt)->property("mobile_scale_exempt").toBool()) << exempt;
}

TEST_F(ShelterView, AResidentWhoJoinsAfterTheCompactSwitchKeepsTheCompactMargin) {
    start_new_game();
    join("mia");
    ResidentActor* mia = actor("mia");
    EXPECT_EQ(mia->bottom_ui_safe_margin(), 460);
    EXPECT_EQ(mia->get_interaction_id(), "hall_center_floor");
    EXPECT_FALSE(mia->isHidden());
    // Sent far back by a full overflow row, it is held above the bottom controls.
    EXPECT_LE(mia->placed_position().y(), screen->height() - 460.0);
}

TEST_F(ShelterView, TheDevelopmentPanelsDayStepMovesTheCalendarAndEndsThePreview) {
    start_new_game();
    // Moving the clock by 125 minutes first means a day step that reset the time of day would be
    // noticed.
    calendar->advance_minutes(125);
    const int minute = calendar->time_minutes;
    screen->preview_weather_by_id("snow");
    screen->set_mobile_compact_mode(false);  // the top bar with the panel's toggle
    click("PanelToggle");
    click("AdvanceDayButton");
    EXPECT_EQ(calendar->day, 2);
    EXPECT_EQ(calendar->time_minutes, minute);
    EXPECT_EQ(screen->preview_weather, nullptr);
    // Without a calendar only the preview ends.
    ServiceRegistry::unregister_service("GameCalendar");
    screen->preview_weather_by_id("fog");
    // The calendar is only unregistered; the test still holds it and can read that its day stayed
    // at 2. The screen finds no calendar, skips the step and still ends the preview.
    screen->advance_day();
    EXPECT_EQ(calendar->day, 2);
    EXPECT_EQ(screen->preview_weather, nullptr);
}

TEST_F(ShelterView, ConditionSettersTakeOnlyTheirFieldsAndStates) {
    start_new_game();
    // Fields are named by string and states given as numbers: for the structure 1 is DEGRADED and
    // 2 is DAMAGED, for operations 1 is DEGRADED and 2 is ACTIVE. The out-of-range 7 must leave
    // the roof at the 2 set here, not clamp or reset it.
    screen->set_structural_state("roof_state", 2);
    screen->set_structural_state("entrance_state", 1);
    screen->set_structural_state("heating_state", 2);  // not a structural field
    screen->set_structural_state("roof_state", 7);     // not a state
    screen->set_operational_state("drainage_state", 1);
    screen->set_operational_state("heating_state", 1);
    screen->set_operational_state("water_collector_state", 2);
    EXPECT_EQ(screen->snapshot.roof_state, StructuralState::DAMAGED);
    EXPECT_EQ(screen->snapshot.entrance_state, StructuralState::DEGRADED);
    EXPECT_EQ(screen->snapshot.drainage_state, OperationalState::DEGRADED);
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::DEGRADED);
    EXPECT_EQ(screen->snapshot.water_collector_state, OperationalState::ACTIVE);
    // The next fireplace push writes the heating again.
    screen->set_fireplace_state(false, false, 3);
    // Heating has two writers, and the last one wins: a value set by hand lasts only until the
    // next fireplace push, which derives it from whether the fire burns.
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::INACTIVE);
}
