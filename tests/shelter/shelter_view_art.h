#pragma once
// Stand-in pictures for looking at the shelter view before the game's art lands: rooms with a
// floor where the post slots are, figures with transparent borders and their feet at the bottom
// of the visible part, portraits and icons. Plain shapes only; they exist to judge placement.

#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "shelter/shelter_view_fixture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shelter_view_test {

inline QImage paint_room(const QString& room_id) {
    const int w = 1080, h = 1920;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QHash<QString, QColor> walls = {{"hall", QColor(74, 66, 56)},
                                          {"kitchen", QColor(78, 70, 52)},
                                          {"workshop", QColor(64, 66, 62)},
                                          {"bedroom", QColor(70, 62, 70)},
                                          {"warehouse", QColor(60, 64, 70)}};
    const QColor wall = walls.value(room_id, QColor(70, 70, 70));
    // Earth above the room, with the surface left open above it.
    p.fillRect(QRect(0, int(0.22 * h), w, int(0.08 * h)), QColor(46, 38, 32));
    QLinearGradient wall_fill(0, 0.30 * h, 0, 0.60 * h);
    wall_fill.setColorAt(0, wall.darker(140));
    wall_fill.setColorAt(1, wall);
    p.fillRect(QRect(0, int(0.30 * h), w, int(0.30 * h)), wall_fill);
    // The floor, where every post slot lies (0.6 of the height and below).
    QLinearGradient floor_fill(0, 0.60 * h, 0, h);
    floor_fill.setColorAt(0, QColor(58, 52, 46));
    floor_fill.setColorAt(1, QColor(96, 86, 72));
    p.fillRect(QRect(0, int(0.60 * h), w, int(0.40 * h)), floor_fill);
    p.setPen(QPen(QColor(40, 34, 30), 3));
    for (int i = 1; i < 8; ++i) {
        const double y = 0.60 * h + 0.40 * h * (i / 8.0) * (i / 8.0);
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    // A window onto the surface.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(int(0.7 * w), int(0.34 * h), int(0.2 * w), int(0.12 * h)), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(30, 28, 26), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(int(0.7 * w), int(0.34 * h), int(0.2 * w), int(0.12 * h)));
    p.setPen(Qt::NoPen);
    // Furniture at the posts' slots.
    auto at = [&](double x, double y) { return QPointF(x * w, y * h); };
    if (room_id == "hall") {
        p.setBrush(QColor(52, 44, 40));
        p.drawRect(QRectF(at(0.05, 0.47), at(0.27, 0.62)));
        p.setBrush(QColor(20, 16, 14));
        p.drawRect(QRectF(at(0.09, 0.53), at(0.23, 0.62)));
        p.setBrush(QColor(90, 96, 100));
        for (int i = 0; i < 6; ++i)
            p.drawRect(QRectF(at(0.40 + i * 0.04, 0.42), QSizeF(10, 0.18 * h)));
    } else if (room_id == "kitchen") {
        p.setBrush(QColor(40, 40, 42));
        p.drawRect(QRectF(at(0.12, 0.55), at(0.34, 0.70)));
        p.setBrush(QColor(112, 86, 60));
        p.drawRect(QRectF(at(0.56, 0.66), at(0.84, 0.69)));
        p.drawRect(QRectF(at(0.58, 0.69), QSizeF(14, 60)));
        p.drawRect(QRectF(at(0.81, 0.69), QSizeF(14, 60)));
    } else if (room_id == "bedroom") {
        // Beds in perspective, wide enough for a sleeper lying across them; the slot lies
        // towards the door side of each.
        for (auto [left, right] : {std::pair{0.06, 0.44}, std::pair{0.58, 0.96}}) {
            p.setBrush(QColor(90, 70, 60));
            p.drawRoundedRect(QRectF(at(left, 0.585), at(right, 0.745)), 16, 16);
            p.setBrush(QColor(150, 140, 132));
            p.drawRoundedRect(QRectF(at(left + 0.01, 0.592), at(right - 0.01, 0.712)), 14, 14);
        }
    } else if (room_id == "warehouse") {
        p.setBrush(QColor(80, 74, 60));
        for (double x : {0.08, 0.62}) {
            for (int shelf = 0; shelf < 4; ++shelf)
                p.drawRect(QRectF(at(x, 0.36 + shelf * 0.065), QSizeF(0.3 * w, 12)));
        }
    } else {
        p.setBrush(QColor(100, 80, 56));
        p.drawRect(QRectF(at(0.56, 0.58), at(0.9, 0.61)));
        p.setBrush(QColor(50, 60, 56));
        p.drawRect(QRectF(at(0.62, 0.50), at(0.78, 0.58)));
    }
    return image;
}

inline QImage paint_surface() {
    QImage image(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 1920 * 0.45);
    sky.setColorAt(0, QColor(92, 120, 150));
    sky.setColorAt(1, QColor(170, 160, 130));
    p.fillRect(image.rect(), sky);
    p.fillRect(QRect(0, int(1920 * 0.2), 1080, 1920), QColor(110, 98, 76));
    return image;
}

// A standing figure: transparent border of 100 px, feet at the bottom of the visible part.
inline QImage paint_standing(const QColor& accent) {
    QImage image(360, 860, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent.darker(160));
    p.drawRoundedRect(QRectF(138, 560, 34, 200), 10, 10);  // legs to y 760 = the feet
    p.drawRoundedRect(QRectF(188, 560, 34, 200), 10, 10);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(120, 290, 120, 290), 30, 30);
    p.setBrush(QColor(220, 190, 160));
    p.drawEllipse(QRectF(130, 160, 100, 120));
    p.setBrush(accent.darker(200));
    p.drawChord(QRectF(126, 150, 108, 90), 0, 180 * 16);
    return image;
}

// Lying across a bed, seen from the side and above: a diagonal body, head up to the right.
inline QImage paint_lying(const QColor& accent) {
    QImage image(560, 480, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(280, 240);
    p.rotate(-32);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(-190, -46, 300, 92), 40, 40);
    p.setBrush(QColor(220, 190, 160));
    p.drawEllipse(QRectF(104, -48, 92, 92));
    p.setBrush(QColor(200, 196, 186));
    p.drawRoundedRect(QRectF(-200, -10, 260, 66), 22, 22);  // the blanket
    return image;
}

inline QImage paint_portrait(const QColor& accent) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 44, 46));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QRectF(48, 150, 160, 160));
    p.setBrush(QColor(220, 190, 160));
    p.drawEllipse(QRectF(78, 46, 100, 120));
    return image;
}

inline QImage paint_icon(const QColor& colour) {
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(colour.lighter(140), 4));
    p.drawRoundedRect(QRectF(14, 14, 68, 68), 14, 14);
    return image;
}

// Paints every picture the view asks for into the art root.
inline void paint_stand_in_art(const ArtRoot& art, const ResidentTaskController& board) {
    for (const QString& room : ShelterScreen::ROOM_IDS)
        art.write(ShelterScreen::ROOM_TEXTURES.value(room), paint_room(room));
    for (auto it = ShelterScreen::SURFACE_SETS.begin(); it != ShelterScreen::SURFACE_SETS.end();
         ++it)
        art.write(QStringLiteral("assets/game/shelter/surface_%1_clear_v1.png").arg(it.value()),
                  paint_surface());
    for (const ResidentPost* post : board.get_all_residents()) {
        const QColor accent(post->accent_color);
        art.write(post->static_texture, paint_standing(accent));
        art.write(post->sleep_texture, paint_lying(accent));
        const QString portrait = ShelterScreen::RESIDENT_PORTRAITS.value(post->resident_id);
        if (!portrait.isEmpty()) art.write(portrait, paint_portrait(accent));
    }
    for (const QString& icon : ShelterScreen::ROOM_FUNCTION_ICONS)
        art.write(icon, paint_icon(QColor(183, 153, 89)));
    for (const QString& icon : ShelterScreen::BUILDING_MATERIAL_TEXTURES)
        art.write(icon, paint_icon(QColor(120, 150, 110)));
}

}  // namespace shelter_view_test
