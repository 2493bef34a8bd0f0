// The whole way through the real window: the root inside the portrait scaler, every press a
// mouse click on the window at the control's place on screen.

#include "app/app_fixture.h"
#include "support/qt_print.h"
#include "ui/canvas_view.h"
#include "ui/kit_label.h"

#include <QGraphicsProxyWidget>

namespace {

// Where a control of the root lies on the window.
QPoint on_window(const CanvasView& view, QWidget* control) {
    const QPoint in_root = control->mapTo(view.root(), control->rect().center());
    const QPointF in_scene = view.root()->graphicsProxyWidget()->mapToScene(QPointF(in_root));
    return view.mapFromScene(in_scene);
}

// The root in the window's scaler at the phone window's size, past the splash, on stepped time.
struct ScaledWindow {
    GameServices services{ShelterWorld::NEW_GAME_WEATHER_SEED};
    UserDataFolder folder;
    CanvasView view;
    AppRoot* root = new AppRoot();  // the view owns it, as in the game

    ScaledWindow() {
        root->time_domain().set_manual(true);
        QObject::connect(root, &AppRoot::game_launching, root,
                         [](MainScreen* game) { game->time_domain().set_manual(true); });
        view.set_root(root);
        view.resize(540, 960);
        view.show();
        root->start();
        QCoreApplication::processEvents();
        root->time_domain().step(1.15);
    }
    // A mouse click on the window where a player sees the control.
    void click(const QString& name) {
        auto* control = root->findChild<QWidget*>(name);
        ASSERT_TRUE(control && control->isVisible() && control->isEnabled()) << name.toStdString();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, on_window(view, control));
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST(AppWindow, NewGameTwoDaysSaveReturnAndContinueThroughTheWindow) {
    ScaledWindow window;
    AppRoot* root = window.root;
    auto click = [&](const QString& name) { window.click(name); };
    CalendarManager* calendar = window.services.calendar;


    click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(root->game);
    // Two days go by, settled through the main screen's handlers; each short morning's rations
    // are shared out on the dialog as the player would.
    auto answer_rations = [&] {
        QWidget* dialog = root->findChild<QWidget*>(QStringLiteral("RationShortageDialog"));
        if (!dialog || !dialog->isVisible()) return;
        click(QStringLiteral("ConfirmRationButton"));
        EXPECT_FALSE(dialog->isVisible());
    };
    calendar->advance_minutes(1440);
    answer_rations();
    calendar->advance_minutes(1440 + 135);
    answer_rations();
    const Record saved = root->game->save_coordinator->create_snapshot();
    click(QStringLiteral("SettingsButton"));  // the header's
    ASSERT_TRUE(root->settings_view->isVisible());
    click(QStringLiteral("SaveNowButton"));
    EXPECT_EQ(root->settings_feedback->text(), QStringLiteral("已保存"));
    click(QStringLiteral("ReturnTitleButton"));
    EXPECT_FALSE(root->game);
    ASSERT_TRUE(root->title_view->isVisible());

    calendar->advance_minutes(4000);  // whatever the services hold, the save brings it back
    click(QStringLiteral("ContinueButton"));
    ASSERT_TRUE(root->game);
    const Record loaded = root->game->save_coordinator->create_snapshot();
    for (const auto& [section, value] : saved.items())
        EXPECT_EQ(nlohmann::json::parse(loaded[section].dump()),
                  nlohmann::json::parse(value.dump()))
            << section;
    EXPECT_EQ(calendar->absolute_day(), 3);
    EXPECT_EQ(calendar->time_minutes, 8 * 60 + 135);
    // The header reads the saved day and time.
    auto* status = root->game->shell_ui.status_label;
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("第3天  ·  10:15"));
}

// The scaler draws the game at half size: the explore map's dock is measured in the map's own
// pixels, so it keeps to the bottom instead of growing over the whole map.
TEST(AppWindow, ExploreDockKeepsToTheBottomInTheScaledWindow) {
    ScaledWindow window;
    AppRoot* root = window.root;
    auto click = [&](const QString& name) { window.click(name); };
    click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(root->game);
    click(QStringLiteral("ExploreTabButton"));
    for (int frame = 0; frame < 5; ++frame) {
        root->game->time_domain().step(0.02);
        QCoreApplication::processEvents();
    }
    auto* layer = root->findChild<QWidget*>(QStringLiteral("MapSceneLayer"));
    auto* dock = root->findChild<QWidget*>(QStringLiteral("MapMissionDock"));
    auto* card = root->findChild<QWidget*>(QStringLiteral("LocationCard_supermarket"));
    ASSERT_TRUE(layer && dock && card);
    EXPECT_EQ(dock->geometry().bottom() + 1, layer->height() - 10);
    EXPECT_LT(dock->height(), layer->height() / 2);
    // The selected card stands above the dock, not pushed to the top of the map.
    EXPECT_LE(card->geometry().bottom(), dock->geometry().top());
    EXPECT_GT(card->geometry().top(), layer->height() / 2);
}
