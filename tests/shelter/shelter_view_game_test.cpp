// The shelter view on a real running game: the view's set-up first (it is the main screen's
// child), then the world built on its task board and the day-cycle driver on the calendar, and
// the state pushed in and the requests answered the way the main screen will do it. Screenshots
// of every room, on a new game and with four residents posted, at the portrait canvas and a wide
// one, large text off and on.

#include "shelter/shelter_view_fixture.h"
#include "shelter/shelter_view_readability.h"

#include "audio/game_audio_director.h"
#include "audio/weather_audio_layer.h"
#include "defense/shelter_gate_state.h"
#include "items/inventory_manager.h"
#include "main/day_cycle_driver.h"
#include "main/shelter_world.h"
#include "support/headless_game.h"
#include "survival/shelter_climate_manager.h"
#include "ui/elided_label.h"
#include "ui/stepped_time.h"

#include <QSignalSpy>

using namespace shelter_view_test;

namespace {

class ShelterOnAGame : public ::testing::Test {
protected:
    ShelterOnAGame() { domain.set_manual(true); }
    void TearDown() override { stop(); }

    // New game from the title menu: the services reset, the view set up, then the world.
    void start(QSize size = {1080, 1920}, bool large_text = false) {
        stop();
        services = std::make_unique<GameServices>(ShelterWorld::NEW_GAME_WEATHER_SEED);
        host = std::make_unique<QWidget>();
        host->setAttribute(Qt::WA_DontShowOnScreen);
        screen = load_main_scene(host.get());
        screen->set_time_domain(domain);
        host->resize(size);  // the layout gives the canvas size first
        world = std::make_unique<ShelterWorld>(host.get(), screen->resident_tasks);
        driver = std::make_unique<DayCycleDriver>(*world);
        driver->connect_to_calendar();
        // What the hub answers to the fireplace request: the climate takes it, the state comes
        // back through the setter.
        QObject::connect(
            screen, &ShelterScreen::fireplace_toggle_requested, host.get(), [this](bool lit) {
                world->shelter_climate_manager->set_fireplace_requested(lit, world->inventory);
                push_fireplace();
            });
        QObject::connect(world->resident_tasks, &ResidentTaskController::task_changed, host.get(),
                         [this] { push_room_functions(); });
        // The main screen's start-up pushes, then the compact switch and its readability passes.
        push_fireplace();
        screen->set_building_projects(Record::array());
        screen->set_research_visual_mode(QString());
        push_room_functions();
        screen->set_gate_state(world->gate_state->snapshot());
        screen->set_mobile_compact_mode(true);
        push_room_functions();
        enforce_mobile_scale(host.get());
        apply_large_text_scale(host.get(), large_text ? 1.16 : 1.0);
        host->show();
        QApplication::processEvents();
    }

    void stop() {
        driver.reset();
        world.reset();
        host.reset();
        services.reset();
        screen = nullptr;
    }

    void push_fireplace() {
        screen->set_fireplace_state(world->shelter_climate_manager->fireplace_requested_lit(),
                                    world->shelter_climate_manager->fireplace_lit(),
                                    world->inventory->get_quantity(QStringLiteral("firewood")));
    }
    void push_room_functions() { screen->set_room_function_states(room_function_states(*world)); }

    template <class T>
    T* node(const QString& name) const {
        return host->findChild<T*>(name);
    }
    QString text_of(const QString& name) const {
        if (auto* label = node<QLabel>(name)) return label->text();
        if (auto* label = node<ElidedLabel>(name)) return label->text();
        return QStringLiteral("<missing %1>").arg(name);
    }

    QString shoot(const QString& name) {
        QApplication::processEvents();
        const QString dir = test_paths::output_dir() + QStringLiteral("/shelter");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(screen->grab().save(path)) << path.toStdString();
        return path;
    }

    // Every shown figure stands inside the screen, its feet on its slot (or lifted only by the
    // compact margin), above the bottom controls.
    void expect_figures_placed(const QString& what) {
        const QRect scene = screen->scene_rect();
        const QRect tracker = node<QWidget>("RoomTaskTracker")->geometry();
        for (ResidentActor* figure : screen->resident_actors()) {
            if (figure->isHidden()) continue;
            const QRect drawn = figure->geometry().translated(scene.topLeft());
            const std::string who = (what + " " + figure->resident_id()).toStdString();
            EXPECT_GE(drawn.left(), 0) << who;
            EXPECT_LE(drawn.right(), screen->width()) << who;
            EXPECT_GE(drawn.top(), 0) << who;
            EXPECT_LT(drawn.bottom(), tracker.top()) << who;
            const double slot_y = figure->post().position_normalized.y() * scene.height();
            EXPECT_NEAR(
                figure->placed_position().y(),
                std::min(slot_y, scene.height() - ShelterScreen::COMPACT_BOTTOM_SAFE_MARGIN), 1e-3)
                << who;
        }
    }

    TimeDomain domain;  // stepped by hand; declared first, so it outlives the scene
    std::unique_ptr<GameServices> services;
    std::unique_ptr<QWidget> host;
    ShelterScreen* screen = nullptr;
    std::unique_ptr<ShelterWorld> world;
    std::unique_ptr<DayCycleDriver> driver;
};

}  // namespace

TEST_F(ShelterOnAGame, ANewGameShowsTheHallWithChenAndTheWorldsOwnState) {
    start();
    EXPECT_EQ(screen->current_room_id, "hall");
    EXPECT_EQ(screen->selected_resident_id, "chen");
    EXPECT_EQ(text_of("DialogueSpeaker"), "陈");
    EXPECT_EQ(text_of("DialogueText"), "我先在大厅待命，有情况随时叫我。");
    EXPECT_EQ(text_of("DialogueLocation"), "公共大厅");
    EXPECT_FALSE(node<QWidget>("ResidentDialogue")->isVisible());  // compact: until asked for
    // The opening weather the world forced (clear today, rain tomorrow) is the one in view.
    EXPECT_EQ(screen->applied_weather_id(), "clear");
    EXPECT_TRUE(text_of("WeatherSummary").startsWith("今日 晴朗 · 剩余1天："));
    EXPECT_EQ(screen->last_presentation.gate_mode, "gate_level_1");
    // The starting stock holds two firewood.
    EXPECT_EQ(node<QPushButton>("FireplaceButton")->text(),
              "今晚取暖  ·  未安排\n柴火 2  ·  点击点燃");
    EXPECT_EQ(text_of("RoomTaskTitle"), "通讯");

    screen->show_room("kitchen");
    EXPECT_EQ(text_of("RoomTaskTitle"),
              rec::get_text(room_function_states(*world)["kitchen"], "title"));
    EXPECT_FALSE(node<QWidget>("FireplaceButton")->isVisible());
}

TEST_F(ShelterOnAGame, LargeTextSwitchedWhileThePlayerWatchesResizesTheFireplaceButton) {
    start();
    auto* fireplace = node<QPushButton>("FireplaceButton");
    const int regular = fireplace->height();
    apply_large_text_scale(host.get(), 1.16);
    QApplication::processEvents();  // the end of the frame
    EXPECT_EQ(fireplace->font().pixelSize(), 35);
    EXPECT_GT(fireplace->height(), regular);
    EXPECT_GE(fireplace->height(), fireplace->sizeHint().height());
    EXPECT_LT(fireplace->geometry().bottom(), node<QWidget>("ResidentDialogue")->geometry().top());
    apply_large_text_scale(host.get(), 1.0);
    QApplication::processEvents();
    EXPECT_EQ(fireplace->height(), regular);
}

TEST_F(ShelterOnAGame, TheAudioDirectorFindsTheViewsWeatherSounds) {
    start();
    GameAudioDirector director(host.get());
    director.configure(host.get());
    ASSERT_NE(screen->weather_audio, nullptr);
    EXPECT_EQ(director.weather_audio(), screen->weather_audio);
}

TEST_F(ShelterOnAGame, TheFireplaceRequestGoesThroughTheClimateAndComesBack) {
    start();
    QSignalSpy asked(screen, &ShelterScreen::fireplace_toggle_requested);
    QTest::mouseClick(node<QPushButton>("FireplaceButton"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0][0].toBool());
    EXPECT_TRUE(world->shelter_climate_manager->fireplace_requested_lit());
    EXPECT_EQ(node<QPushButton>("FireplaceButton")->text(),
              "今晚取暖  ·  燃烧中\n柴火 2  ·  点击熄灭");
    EXPECT_TRUE(screen->last_presentation.fireplace_lit);
    EXPECT_EQ(screen->room_texture_path("hall", screen->applied_weather_id()),
              "assets/game/shelter/communal_hall_clear_fire_lit_v2.png");

    // The wood runs out: asked for, not burning, and the next tap cancels.
    world->inventory->remove_item(QStringLiteral("firewood"), 2);
    world->shelter_climate_manager->refresh_fireplace(world->inventory);
    push_fireplace();
    EXPECT_EQ(node<QPushButton>("FireplaceButton")->text(),
              "今晚取暖  ·  柴火不足\n库存 0  ·  点击取消");
    EXPECT_FALSE(screen->last_presentation.fireplace_lit);
    QTest::mouseClick(node<QPushButton>("FireplaceButton"), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_FALSE(asked[1][0].toBool());
    EXPECT_FALSE(world->shelter_climate_manager->fireplace_requested_lit());
}

TEST_F(ShelterOnAGame, PostsGivenInTheViewAreTheWorldsPosts) {
    start();
    ASSERT_TRUE(screen->assign_resident_task("chen", "cook"));
    EXPECT_EQ(screen->current_room_id, "kitchen");
    EXPECT_EQ(rec::get_text(world->_get_task_assignments(), "chen"), "cook");
    EXPECT_EQ(world->_effective_kitchen_cook_units(), 1);
    // The hub's room summary, pushed after the post change, reaches the strip.
    const Record kitchen = room_function_states(*world)["kitchen"];
    EXPECT_EQ(text_of("RoomTaskStatus"), rec::get_text(kitchen, "status"));
    EXPECT_TRUE(node<QWidget>("RoomTaskProgress")->isVisible());

    // A recruit joins through the world: a figure in the hall, at the compact margin.
    world->_ensure_resident_runtime(QStringLiteral("mia"), true);
    screen->show_room("hall");
    ResidentActor* mia = screen->resident_actor("mia");
    ASSERT_NE(mia, nullptr);
    EXPECT_TRUE(mia->isVisible());
    EXPECT_EQ(mia->task_id(), "idle");
    EXPECT_DOUBLE_EQ(mia->bottom_ui_safe_margin(), ShelterScreen::COMPACT_BOTTOM_SAFE_MARGIN);
    // Away on an expedition: hidden, never the speaker, still holding the post.
    world->resident_tasks->set_resident_external(QStringLiteral("mia"), true);
    screen->select_resident_for_dialogue("mia");
    EXPECT_FALSE(mia->isVisible());
    EXPECT_EQ(text_of("DialogueSpeaker"), "公共大厅无人驻留");
    EXPECT_FALSE(node<QWidget>("PortraitFrame")->isVisible());
    EXPECT_EQ(rec::get_text(world->_get_task_assignments(), "mia"), "idle");
}

TEST_F(ShelterOnAGame, TheDayButtonStepsTheRealCalendarAndTheViewFollowsTheWeather) {
    start();
    const int day = services->calendar->day;
    const int minutes = services->calendar->time_minutes;
    screen->preview_weather_by_id("snow");
    node<QPushButton>("PanelToggle")->click();  // the panel's buttons become reachable
    QPushButton* advance = node<QPushButton>("AdvanceDayButton");
    ASSERT_NE(advance, nullptr);
    EXPECT_EQ(advance->text(), "下一天");
    advance->click();
    EXPECT_EQ(services->calendar->day, day + 1);
    EXPECT_EQ(services->calendar->time_minutes, minutes);
    // The driver settled the day: the weather moved on to the forecast rain, and the view,
    // back on the actual weather, shows it.
    EXPECT_EQ(screen->preview_weather, nullptr);
    const WeatherDefinitionPtr today = world->_current_weather_definition();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->weather_id, "rain");
    EXPECT_EQ(screen->applied_weather_id(), "rain");
    EXPECT_TRUE(text_of("WeatherSummary").startsWith("今日 降雨 · "));
    EXPECT_EQ(screen->room_texture_path("hall", "rain"),
              "assets/game/shelter/communal_hall_rain_v8.png");
}

// --- Screenshots ---

namespace {

// Which post fills each room with four residents.
const QHash<QString, QStringList> FOUR_IN_ROOM = {
    {"hall", {"idle", "idle", "guard", "guard"}},
    {"kitchen", {"cook", "cook", "cook", "cook"}},
    {"workshop", {"repair", "repair", "repair", "repair"}},
    {"bedroom", {"rest", "rest", "rest", "rest"}},
    {"warehouse", {"organize", "organize", "organize", "organize"}},
};
const QStringList FOUR_RESIDENTS = {"chen", "lin", "yun", "mia"};

}  // namespace

TEST_F(ShelterOnAGame, EachRoomOnANewGameAndWithFourResidentsPosted) {
    for (const QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
        for (const bool large_text : {false, true}) {
            const QString suffix = QStringLiteral("%1x%2%3")
                                       .arg(size.width())
                                       .arg(size.height())
                                       .arg(large_text ? "_large_text" : "");
            start(size, large_text);
            ASSERT_EQ(screen->size(), size);
            // The fireplace button, two lines at its largest, stays clear of the dialogue box.
            EXPECT_LT(node<QWidget>("FireplaceButton")->geometry().bottom(),
                      node<QWidget>("ResidentDialogue")->geometry().top())
                << suffix.toStdString();
            for (const QString& room : ShelterScreen::ROOM_IDS) {
                screen->show_room(room);
                shoot(QStringLiteral("new_game_%1_%2").arg(room, suffix));
                expect_figures_placed(QStringLiteral("new game %1 %2").arg(room, suffix));
            }
            world->_ensure_resident_runtime(QStringLiteral("yun"), true);
            world->_ensure_resident_runtime(QStringLiteral("mia"), true);
            for (const QString& room : ShelterScreen::ROOM_IDS) {
                const QStringList posts = FOUR_IN_ROOM.value(room);
                for (int i = 0; i < FOUR_RESIDENTS.size(); ++i)
                    ASSERT_TRUE(screen->assign_resident_task(FOUR_RESIDENTS[i], posts[i]));
                ASSERT_EQ(screen->current_room_id, room);
                shoot(QStringLiteral("four_residents_%1_%2").arg(room, suffix));
                expect_figures_placed(QStringLiteral("four in %1 %2").arg(room, suffix));
                int shown = 0;
                for (ResidentActor* figure : screen->resident_actors())
                    shown += !figure->isHidden();
                EXPECT_EQ(shown, 4) << room.toStdString();
            }
        }
    }
}

TEST_F(ShelterOnAGame, TheDevelopmentPanelAndTheRegularLayoutWithLargeText) {
    start({1080, 1920}, true);
    screen->set_mobile_compact_mode(false);
    screen->_toggle_panel();
    EXPECT_EQ(node<QPushButton>("PanelToggle")->text(), "收起");
    shoot("development_panel_1080x1920_large_text");
    // Not spared by the minimums: the panel's buttons are at least 96 high and read at 35.
    for (QPushButton* button : node<QWidget>("PanelContent")->findChildren<QPushButton*>()) {
        EXPECT_GE(button->height(), 96) << button->text().toStdString();
        EXPECT_EQ(button->font().pixelSize(), 35) << button->text().toStdString();
    }
}

TEST_F(ShelterOnAGame, StormySkiesOutsideAndOnTheBedroomWindow) {
    start();
    QTest::mouseClick(node<QPushButton>("FireplaceButton"), Qt::LeftButton);  // lit: 2 firewood
    for (const char* weather_id : {"thunderstorm", "snow", "dust_storm"}) {
        screen->preview_weather_by_id(weather_id);
        EXPECT_EQ(screen->applied_weather_id(), weather_id);
        for (const char* room : {"hall", "bedroom"}) {
            screen->show_room(room);
            domain.step(0.5);  // the particles fall, the flash comes round
            shoot(QStringLiteral("%1_%2_1080x1920").arg(weather_id, room));
        }
    }
    // The hall under a storm with the fire lit shows the storm's fire-lit picture.
    screen->preview_weather_by_id("thunderstorm");
    screen->show_room("hall");
    EXPECT_EQ(screen->room_texture_path("hall", screen->applied_weather_id()),
              "assets/game/shelter/communal_hall_thunderstorm_fire_lit_v1.png");
    EXPECT_TRUE(screen->last_presentation.fireplace_lit);
}
