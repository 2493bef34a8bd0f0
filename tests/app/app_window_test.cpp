// The whole way through the real window: the root inside the portrait scaler, every press a
// mouse click on the window at the control's place on screen.

#include "app/app_fixture.h"
#include "common/game_data.h"
#include "save/faulty_file_layer.h"
#include "shelter/resident_actor.h"
#include "support/qt_print.h"
#include "ui/canvas_view.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"

#include <QDir>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {

// Where a control of the root lies on the window.
QPoint on_window(const CanvasView& view, QWidget* control) {
    const QPoint in_root = control->mapTo(view.root(), control->rect().center());
    const QPointF in_scene = view.root()->graphicsProxyWidget()->mapToScene(QPointF(in_root));
    return view.mapFromScene(in_scene);
}

// Where a control of the root lies on the window, whole.
QRect rect_on_window(const CanvasView& view, const QWidget* control) {
    const QRectF in_root(control->mapTo(view.root(), QPoint(0, 0)), control->size());
    const QRectF in_scene = view.root()->graphicsProxyWidget()->mapRectToScene(in_root);
    return view.mapFromScene(in_scene).boundingRect();
}

// Pixels inside `area` as bright as the game's light text; the art under the cards' shade and
// the dark panels never are.
int bright_pixels(const QImage& image, const QRect& area) {
    int bright = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) > 170) ++bright;
    return bright;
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
    void frames(int count, double seconds = 1.0 / 60.0) {
        for (int frame = 0; frame < count; ++frame) {
            if (root->game) root->game->time_domain().step(seconds);
            QCoreApplication::processEvents();
        }
    }
    // The window as the player sees it, saved as <name>.png under $QUORVANE_TEST_OUTPUT.
    QImage picture(const QString& name) {
        QCoreApplication::processEvents();
        const QImage image = view.viewport()->grab().toImage();
        const QString folder = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
        }
        return image;
    }
    // Past the first morning, its short rations shared out on the dialog.
    void to_day_two() {
        services.calendar->advance_minutes(1440);
        QWidget* dialog = root->findChild<QWidget*>(QStringLiteral("RationShortageDialog"));
        if (dialog && dialog->isVisible()) click(QStringLiteral("ConfirmRationButton"));
        frames(200, 0.02);  // past the toasts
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

namespace {

// A disk on which every change fails from now on, saying why.
void fail_every_write(MainScreen& game, SaveFileLayer::Cause cause) {
    auto disk = std::make_shared<FaultyFileLayer>();
    disk->arm({.step = 0, .mode = FaultyFileLayer::Mode::Stop, .cause = cause});
    game.save_manager->set_file_layer(disk);
}

// The window's close event comes as it does when the player closes the window; the last
// window closing must not end the test program.
struct ClosableWindow : ScaledWindow {
    ClosableWindow() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        root->watch_window(&view);  // as main() does
    }
    ~ClosableWindow() { QGuiApplication::setQuitOnLastWindowClosed(true); }
};

}  // namespace

// Closing the window saves first; when that save fails the window stays and asks, the same way
// the return to the title does, and a second close leaves without saving.
TEST(AppWindow, ClosingWhileTheSaveFailsAsksAndASecondCloseLeaves) {
    ClosableWindow window;
    AppRoot* root = window.root;
    window.click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(root->game);
    QPointer<MainScreen> game = root->game;
    fail_every_write(*game, SaveFileLayer::Cause::NoSpace);

    EXPECT_FALSE(window.view.close());
    EXPECT_TRUE(window.view.isVisible());
    ASSERT_TRUE(root->exit_confirmation->isVisible());
    auto text = [&](const char* name) {
        return root->findChild<QLabel*>(QString::fromUtf8(name))->text();
    };
    EXPECT_EQ(text("ExitConfirmationTitle"), QStringLiteral("保存失败"));
    EXPECT_EQ(text("ExitConfirmationMessage"),
              QStringLiteral("刚才的保存没有成功：存储空间不足。现在退出会丢失上次保存后的进度；"
                             "再关闭一次窗口也会直接退出。"));
    const QString folder = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window.view.grab().save(QDir(folder).filePath(QStringLiteral("app_exit_failed.png")));
    }
    // Back to the game: the next close tries the save again.
    window.click(QStringLiteral("CancelExit"));
    EXPECT_FALSE(root->exit_confirmation->isVisible());
    EXPECT_FALSE(window.view.close());
    EXPECT_TRUE(root->exit_confirmation->isVisible());
    // The second close leaves, and the way out saves nothing more.
    EXPECT_TRUE(window.view.close());
    EXPECT_FALSE(window.view.isVisible());
    root->shut_down();
    EXPECT_FALSE(game);
    EXPECT_FALSE(QFile::exists(window.folder.save_path()));
}

TEST(AppWindow, ClosingSavesOnceAndTheDialogsButtonLeaves) {
    {
        ClosableWindow window;
        window.click(QStringLiteral("NewGameButton"));
        window.services.calendar->advance_minutes(90);
        const Record playing = window.root->game->save_coordinator->create_snapshot();
        EXPECT_TRUE(window.view.close());
        EXPECT_FALSE(window.root->exit_confirmation->isVisible());
        QFile file(window.folder.save_path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        Record parsed;
        QString error;
        ASSERT_TRUE(parse_record_text(saved, parsed, error));
        EXPECT_EQ(nlohmann::json(parsed["calendar"]), nlohmann::json(playing["calendar"]));
        window.root->shut_down();  // saved already: not again
        QFile again(window.folder.save_path());
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), saved);
        EXPECT_FALSE(QFile::exists(window.folder.save_path() + QStringLiteral(".bak")));
    }
    ClosableWindow window;
    window.click(QStringLiteral("NewGameButton"));
    fail_every_write(*window.root->game, SaveFileLayer::Cause::Unknown);
    EXPECT_FALSE(window.view.close());
    EXPECT_EQ(window.root->findChild<QLabel*>(QStringLiteral("ExitConfirmationMessage"))->text(),
              QStringLiteral("刚才的保存没有成功。现在退出会丢失上次保存后的进度；再关闭一次窗口"
                             "也会直接退出。"));
    window.click(QStringLiteral("ConfirmExit"));
    EXPECT_FALSE(window.view.isVisible());
}

// The today page's three summary cards show their summary line in the window, on later days
// and with large text, over their art.
TEST(AppWindow, TheSummaryCardsPaintTheirLinesInTheScaledWindow) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        ScaledWindow window;
        AppRoot* root = window.root;
        if (large) {
            window.click(QStringLiteral("OpenSettingsButton"));
            window.click(QStringLiteral("LargeTextToggle"));
            window.click(QStringLiteral("CloseSettings"));
        }
        window.click(QStringLiteral("NewGameButton"));
        ASSERT_TRUE(root->game);
        window.to_day_two();
        window.click(QStringLiteral("ManagementTabButton"));
        window.click(QStringLiteral("ManagementOverviewButton"));
        auto* grid = root->findChild<QWidget*>(QStringLiteral("ManagementOverviewGrid"));
        ASSERT_TRUE(grid && grid->isVisible());
        root->game->management_ui.management_scroll->ensureWidgetVisible(grid, 0, 0);
        window.frames(2);
        const QImage image = window.picture(large ? QStringLiteral("window_summary_cards_large")
                                                  : QStringLiteral("window_summary_cards"));
        for (const char* card :
             {"ManagementSupplyCard", "ManagementDefenseCard", "ManagementBedCapacityCard"}) {
            auto* summary = root->findChild<QWidget*>(QString::fromLatin1(card))
                                ->findChild<KitLabel*>(QStringLiteral("Summary"));
            ASSERT_NE(summary, nullptr) << card;
            EXPECT_FALSE(summary->text().isEmpty());
            EXPECT_NE(summary->text(), QStringLiteral("读取中…"));
            EXPECT_GT(bright_pixels(image, rect_on_window(window.view, summary)), 40)
                << card << " \"" << summary->text().toStdString() << "\"";
        }
    }
}

// The end-of-day card comes up where it settles, centred and at its own size, from the first
// painted frame of the fade on.
TEST(AppWindow, TheEndOfDayCardIsCentredFromItsFirstFrameInTheScaledWindow) {
    ScaledWindow window;
    AppRoot* root = window.root;
    window.click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(root->game);
    window.click(QStringLiteral("ManagementTabButton"));
    window.click(QStringLiteral("AdvanceToMorningButton"));
    auto* card = root->findChild<QWidget*>(QStringLiteral("AdvanceDayTransitionCard"));
    ASSERT_NE(card, nullptr);
    // Through the fade in (0.28 s) and the settle, frame by frame: the card's brass border is
    // painted inside the card's own rectangle on the window, and the card is centred.
    for (int frame = 1; frame <= 30; ++frame) {
        window.frames(1);
        const QImage image = window.picture(QStringLiteral("window_end_of_day_%1").arg(frame));
        const QRect on_window = rect_on_window(window.view, card);
        EXPECT_NEAR(on_window.center().x(), window.view.viewport()->width() / 2, 3) << frame;
        EXPECT_NEAR(on_window.center().y(), window.view.viewport()->height() / 2, 3) << frame;
        // Outside the card (beyond its rim) nothing is brighter than the shade lets through.
        const QRect beyond = on_window.adjusted(-6, -6, 6, 6);
        int bright_outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!beyond.contains(x, y) && qGray(image.pixel(x, y)) > 150) ++bright_outside;
        const double opacity = std::min(1.0, frame / 60.0 / 0.28);
        if (opacity > 0.6) {
            EXPECT_LT(bright_outside, 20) << "frame " << frame;
            // And inside, the card's texts show as they fade in.
            EXPECT_GT(bright_pixels(image, on_window), 100) << "frame " << frame;
        }
    }
}

// The columns of light ink in `area` (first, last); {-1, -1} without any.
std::pair<int, int> ink_columns(const QImage& image, const QRect& area) {
    std::pair<int, int> span{-1, -1};
    const QRect inside = area & image.rect();
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (qGray(image.pixel(x, y)) > 110) {
                if (span.first < 0) span.first = x;
                span.second = x;
                break;
            }
    return span;
}

// With large text, the bottom navigation's labels keep whole in the phone window: the ink of
// each label on the window spans what the same text spans drawn unclipped.
TEST(AppWindow, LargeTextNavigationLabelsAreWholeInThePhoneWindow) {
    ScaledWindow window;
    AppRoot* root = window.root;
    window.click(QStringLiteral("OpenSettingsButton"));
    window.click(QStringLiteral("LargeTextToggle"));
    window.click(QStringLiteral("CloseSettings"));
    window.click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(root->game);
    window.click(QStringLiteral("ManagementTabButton"));
    // The 540 × 960 window, and what such a screen leaves the game, a little under its size.
    for (const QSize size : {QSize(540, 960), QSize(516, 920)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window.view.resize(size);
        window.frames(2);
        const QImage image =
            window.picture(QStringLiteral("window_navigation_large_%1").arg(size.width()));
        const double scale = window.view.scale_factor();
        for (const char* name : {"ShelterTabButton", "ExploreTabButton", "CommTabButton",
                                 "StatusTabButton", "ManagementTabButton"}) {
            SCOPED_TRACE(name);
            auto* button = root->findChild<KitButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->font().pixelSize(), 44);
            // Right of the icon, as painted on the window.
            const QRect on_window = rect_on_window(window.view, button);
            const int text_left = button->icon_rect().right() + 1;
            const QRect text_on_window(
                on_window.left() + int(std::ceil(text_left * scale)), on_window.top(),
                on_window.width() - int(std::ceil(text_left * scale)), on_window.height());
            const auto seen = ink_columns(image, text_on_window.adjusted(0, 2, -2, -2));

            // The same text drawn whole at the window's scale, where the button places it.
            QImage whole(on_window.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::black);
            {
                QPainter painter(&whole);
                painter.scale(scale, scale);
                painter.setFont(button->font());
                painter.setPen(Qt::white);
                QRect area = button->rect().marginsRemoved(
                    button->face(button->current_face()).content_margin);
                area.setLeft(button->icon_rect().right() + 1 + button->icon_separation());
                painter.drawText(area, int(button->text_alignment()) | Qt::TextDontClip,
                                 button->text());
            }
            const auto expected =
                ink_columns(whole, QRect(int(std::ceil(text_left * scale)), 2,
                                         whole.width() - int(std::ceil(text_left * scale)) - 2,
                                         whole.height() - 4));
            ASSERT_GE(expected.first, 0);
            ASSERT_GE(seen.first, 0);
            // A glyph clipped at the text area's edge comes up a pixel or two short.
            EXPECT_NEAR(seen.second - seen.first, expected.second - expected.first, 1)
                << button->text().toStdString();
        }
    }
}

// A figure in the hall is drawn whole in the phone window: the window shows what the canvas
// shows at full size, scaled down, and not a part of it blown up.
TEST(AppWindow, AResidentFigureIsWholeInTheScaledWindow) {
    ScaledWindow window;
    window.click(QStringLiteral("NewGameButton"));
    ASSERT_TRUE(window.root->game);
    window.frames(120, 0.02);
    ResidentActor* figure = nullptr;
    for (ResidentActor* actor : window.root->findChildren<ResidentActor*>())
        if (actor->isVisible()) figure = actor;
    ASSERT_NE(figure, nullptr);
    const QImage shown = window.picture(QStringLiteral("window_figure"));
    MainScreen* game = window.root->game;
    const QRect on_canvas(figure->mapTo(game, QPoint()), figure->size());
    const QImage full = game->grab().toImage().copy(on_canvas).scaled(
        on_canvas.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage seen = shown.copy(QRect(on_canvas.topLeft() / 2, on_canvas.size() / 2));
    ASSERT_EQ(full.size(), seen.size());
    double difference = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x) {
            const QRgb p = full.pixel(x, y), q = seen.pixel(x, y);
            difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q));
        }
    EXPECT_LT(difference / (3.0 * full.width() * full.height()), 12.0);
}
