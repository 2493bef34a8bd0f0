#pragma once
// The application root offscreen the way main() starts it: both services registered, the user
// data folder (save and settings) in a temporary folder, the menus' clock and every game's clock
// stepped by hand, and a log of each game's toasts. Controls are clicked by object name, and
// only when a player could: shown and enabled.

#include "app/app_root.h"
#include "main/main_screen.h"
#include "support/main_screen_game.h"
#include "ui/canvas_view.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

class AppFixture : public GameServices, public UserDataFolder {
public:
    AppFixture() : GameServices(ShelterWorld::NEW_GAME_WEATHER_SEED) {}

    AppRoot app;
    QStringList toasts;  // of every game, in order

    // The canvas a 16:9 landscape window gets from the scaler (never less than 1920 high).
    static QSize wide() { return CanvasView::canvas_size_for(QSize(1920, 1080)); }

    void start(QSize size = QSize(1080, 1920)) {
        app.time_domain().set_manual(true);
        QObject::connect(&app, &AppRoot::game_launching, &root, [this](MainScreen* game) {
            game->time_domain().set_manual(true);
            QObject::connect(game, &MainScreen::toast_shown, &root,
                             [this](const QString& t) { toasts << t; });
        });
        app.resize(size);
        app.show();
        app.start();
        QCoreApplication::processEvents();  // the splash starts at the end of the frame
    }
    // Start and wait out the splash.
    void start_at_title(QSize size = QSize(1080, 1920)) {
        start(size);
        app.time_domain().step(1.15);
    }
    void step_menus(double seconds) { app.time_domain().step(seconds); }
    void step_game(double seconds) { app.game->time_domain().step(seconds); }

    template <typename T = QWidget>
    T* node(const QString& name) const {
        return app.findChild<T*>(name);
    }
    // A player can press it: it exists, shows and is enabled.
    bool can_press(const QString& name) const {
        auto* button = node<QAbstractButton>(name);
        return button && button->isVisible() && button->isEnabled();
    }
    void press(const QString& name) {
        ASSERT_TRUE(can_press(name)) << name.toStdString();
        QTest::mouseClick(node<QAbstractButton>(name), Qt::LeftButton);
    }
    QString text_of(const QString& name) const {
        if (auto* button = node<QAbstractButton>(name)) return button->text();
        if (auto* label = node<QLabel>(name)) return label->text();
        return QStringLiteral("<no %1>").arg(name);
    }
    bool shows(const QString& name) const {
        QWidget* widget = node(name);
        return widget && widget->isVisible();
    }

    QString settings_path() const { return SaveManager::resolve_path(AppRoot::SETTINGS_PATH); }
    QString settings_text() const {
        QFile file(settings_path());
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
        return QString::fromUtf8(file.readAll());
    }
    static bool write(const QString& path, const QByteArray& data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(data) == data.size();
    }

    // The root as the player sees it, saved as <name>.png under $QUORVANE_TEST_OUTPUT.
    QImage grab(const QString& name, QSize size = QSize(1080, 1920)) {
        app.resize(size);
        QCoreApplication::processEvents();
        const QImage image = app.grab().toImage();
        const QString folder = qEnvironmentVariable("QUORVANE_TEST_OUTPUT");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
        }
        return image;
    }
};
