#pragma once
// The combat screen over the fight fixture: a host the size of the canvas, a manual time domain
// and helpers to find, click and photograph the screen's nodes.

#include "combat/combat_screen.h"
#include "combat/combat_screen_widgets.h"
#include "combat_fixture.h"
#include "support/test_paths.h"
#include "ui/elided_label.h"
#include "ui/stepped_time.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWidget>

inline const QMap<QString, QString> SCREEN_NAMES = {
    {"chen", "陈"}, {"lin", "林"}, {"suri", "苏芮"}, {"yun", "云岚"}};

inline CombatEnemyDefinition shipped_enemy(const QString& id) {
    const auto definition = CombatEnemyDefinition::load(QStringLiteral("data/combat/") + id);
    return definition ? *definition : CombatEnemyDefinition();
}

class CombatScreenTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        time.set_manual(true);
        host.resize(1080, 1920);
        screen = new CombatScreen(time, &host);
        host.show();
    }

    // Starts a fight and puts it on screen.
    bool fight(const QStringList& ids, const QList<CombatEnemyDefinition>& enemies,
               const QMap<QString, QImage>& textures = {}, const QImage& backdrop = {}) {
        if (!start(ids, enemies)) return false;
        screen->present(&combat, &inventory, SCREEN_NAMES, textures,
                        QStringLiteral("废弃超市 · 遭遇战"), backdrop);
        return true;
    }
    // Does what the fight starter does first when a fight ends.
    void dismiss_when_finished() {
        QObject::connect(&combat, &CombatManager::combat_finished, screen,
                         [this](const Record&) { screen->dismiss(); });
    }

    // Frame by frame until the predicate holds; false when the time ran out first.
    template <typename Pred>
    bool frames_until(Pred pred, double max_seconds = 30.0) {
        for (double t = 0.0; t < max_seconds; t += 1.0 / 60.0) {
            if (pred()) return true;
            time.step(1.0 / 60.0);
        }
        return pred();
    }

    template <class T = QWidget>
    T* node(const QString& name) const {
        return screen->findChild<T*>(name);
    }
    CombatButton* button(const QString& name) const { return node<CombatButton>(name); }
    QLabel* label(const QString& name) const { return node<QLabel>(name); }
    QColor color_of(const QWidget* w) const { return w->palette().color(QPalette::WindowText); }
    void click(const QString& name) {
        QWidget* w = node(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Where a widget sits on the battlefield.
    QRect on_battlefield(const QWidget* w) const {
        QWidget* field = node("Battlefield");
        return QRect(w->mapTo(field, QPoint(0, 0)), w->size());
    }
    QString mechanic_state(const QString& enemy_id) const { return enemy(enemy_id).mechanic.state; }

    void save_screenshot(const QString& file) {
        QApplication::processEvents();
        const QString dir = test_paths::output_dir() + QStringLiteral("/combat");
        QDir().mkpath(dir);
        ASSERT_TRUE(host.grab().save(dir + QLatin1Char('/') + file));
    }

    TimeDomain time;
    QWidget host;
    CombatScreen* screen = nullptr;
};
