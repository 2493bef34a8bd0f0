// The presentation layers together in one scene: what runs per frame (nothing on a quiet day)
// and screenshots of every weather at dawn, noon and night in the hall and the bedroom.

#include "shelter_fx_scene.h"

#include "common/game_ids.h"
#include "support/test_paths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using shelter_fx_test::Scene;

const QStringList& WEATHERS = game_ids::WEATHER_IDS;

TEST(ShelterFxScene, AClearNoonWithNoPassageDueRunsNoFrames) {
    Scene scene;
    scene.show();
    scene.day_night->set_time_minutes(720);
    scene.domain.step(1.0);  // the wash has settled
    scene.apply("clear");
    scene.set_room("hall");
    EXPECT_TRUE(scene.threat->is_waiting());
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 0);
    // In real time nothing ticks either: only the passer's deadline is pending.
    scene.domain.set_manual(false);
    EXPECT_FALSE(scene.domain.frame_ticking());
    EXPECT_TRUE(scene.domain.has_pending_deadline());
    scene.domain.set_manual(true);
}

TEST(ShelterFxScene, ToxicAloneHasNoParticlesAndNothingPerFrame) {
    Scene scene;
    scene.show();
    auto toxic = std::make_shared<WeatherDefinition>(*scene.weather("acid_rain"));
    toxic->weather_id = "toxic_haze";
    toxic->response_tags = {"toxic"};
    scene.controller->apply_weather(toxic, scene.snapshot);
    EXPECT_EQ(scene.particles->particle_count(), 0);
    EXPECT_FALSE(scene.particles->frame_active());
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 0);
}

TEST(ShelterFxScene, AStormInTheBedroomMovesOnlyWhileTheSceneIsOnScreen) {
    Scene scene;
    scene.show();
    scene.set_room("bedroom");
    scene.apply("thunderstorm");
    EXPECT_TRUE(scene.particles->frame_active());
    EXPECT_TRUE(scene.exterior_atmosphere->frame_active());
    EXPECT_TRUE(scene.interior_atmosphere->frame_active());
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 3);
    scene.root.hide();
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 0);
    scene.root.show();
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 3);
    scene.apply("clear");
    EXPECT_EQ(scene.domain.active_frame_subscriptions(), 0);
}

// Until the creature pictures exist: a crouching shape to judge the passer's size and tint by.
QImage stand_in_creature() {
    QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(30, 40, 130, 60));
    p.drawEllipse(QRectF(140, 20, 50, 40));
    for (int x : {45, 70, 120, 145}) p.drawRect(QRectF(x, 85, 10, 55));
    return image;
}

// Screenshots to look at: each weather at dawn, noon and night in the hall (fire lit, gate
// shown) and the bedroom, on a worn shelter so the anchors show.
TEST(ShelterFxScene, Screenshots) {
    const QString dir = test_paths::output_dir() + "/shelter_fx";
    QDir().mkpath(dir);
    for (QSize size : {QSize(1080, 1920), QSize(1440, 1920)}) {
        Scene scene(size.width(), size.height());
        scene.snapshot.roof_state = StructuralState::DEGRADED;
        scene.snapshot.entrance_state = StructuralState::DAMAGED;
        scene.snapshot.heating_state = OperationalState::INACTIVE;
        scene.show();
        for (const QString& room : {game_ids::ROOM_HALL, game_ids::ROOM_BEDROOM}) {
            const bool hall = room == "hall";
            scene.set_room(room);
            for (auto [time, minute] :
                 {std::pair<const char*, int>{"dawn", 360}, {"noon", 720}, {"night", 1320}}) {
                scene.day_night->set_time_minutes(minute);
                scene.domain.step(1.0);
                for (const QString& weather : WEATHERS) {
                    if (size.width() != 1080 && minute != 1320) continue;
                    scene.apply(weather, hall && minute == 1320, hall ? "gate_level_1" : "");
                    scene.domain.step(0.4);
                    if (hall && weather == "thunderstorm" && scene.threat->trigger_passage(1) &&
                        !scene.threat->passer()->has_image())
                        scene.threat->passer()->set_image(stand_in_creature());
                    scene.domain.step(weather == "thunderstorm" ? 3.9 : 0.1);
                    const QString file = QStringLiteral("%1/%2_%3_%4_%5.png")
                                             .arg(dir, room, weather, time)
                                             .arg(size.width());
                    const QImage image = scene.render();
                    EXPECT_TRUE(image.save(file)) << file.toStdString();
                    if (!hall && minute == 720 && size.width() == 1080) {
                        // The window pane is small: a close-up of it, four times as large.
                        const QRect pane = ShelterAtmosphereLayer::window_pane(QSizeF(size))
                                               .toAlignedRect()
                                               .adjusted(-16, -16, 16, 16);
                        image.copy(pane)
                            .scaled(pane.size() * 4)
                            .save(QStringLiteral("%1/pane_%2.png").arg(dir, weather));
                    }
                    // Ends a passage started for the picture before the next weather's.
                    scene.threat->set_room("kitchen");
                    scene.threat->set_room(room);
                }
            }
        }
    }
}

// Every facility look at both strengths on a wall colour: a row per look, low then high.
TEST(ShelterFxScene, ScreenshotOfTheFacilityLooks) {
    const QString dir = test_paths::output_dir() + "/shelter_fx";
    QDir().mkpath(dir);
    const QSize cell(360, 320);
    const QStringList& modes = FacilityFeedbackAnchor::MODES;
    QImage sheet(cell.width() * 2, cell.height() * modes.size(), QImage::Format_RGB32);
    sheet.fill(QColor(0x5a, 0x52, 0x4a));
    QPainter p(&sheet);
    for (int row = 0; row < modes.size(); ++row)
        for (int column = 0; column < 2; ++column) {
            p.save();
            p.translate(column * cell.width(), row * cell.height());
            p.setClipRect(QRect(QPoint(0, 0), cell));
            p.setPen(QColor(0x2a, 0x25, 0x22));
            p.drawRect(QRect(QPoint(0, 0), cell - QSize(1, 1)));
            FacilityFeedbackAnchor::paint_look(p, QSizeF(cell), modes.at(row),
                                               column == 0 ? FacilityFeedbackAnchor::LOW_STRENGTH
                                                           : FacilityFeedbackAnchor::HIGH_STRENGTH);
            p.restore();
        }
    p.end();
    EXPECT_TRUE(sheet.save(dir + "/anchor_looks.png"));
}

}  // namespace
