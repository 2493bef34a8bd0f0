// Screenshots of the combat screen, to look at: a fight against each of the nine enemies with a
// full party, at the canvas width and a wide window, plus the sheets and a lone resident.

#include "combat/monster_catalog.h"
#include "combat_screen_fixture.h"
#include "common/game_data.h"
#include "exploration/location_definition.h"
#include "main/resident_roster_tables.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QStringList PARTY = {"lin", "chen", "yun", "suri"};

// A stand-in for a location picture: enough shape to see the cover fit and the dimming.
QImage test_backdrop() {
    QImage image(900, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 1200);
    sky.setColorAt(0.0, QColor(0x5a, 0x6e, 0x78));
    sky.setColorAt(0.6, QColor(0x8a, 0x74, 0x58));
    sky.setColorAt(1.0, QColor(0x3a, 0x30, 0x28));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor(0x2b, 0x2a, 0x2c));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) p.drawRect(40 + i * 125, 520 - (i % 3) * 90, 90, 700);
    return image;
}

// A made-up figure, tall and narrow like the standing figures, to see pictures on the cards.
QImage test_figure(const QColor& color, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(width * 0.32, height * 0.02, width * 0.36, width * 0.36));
    p.drawRoundedRect(QRectF(width * 0.18, height * 0.2, width * 0.64, height * 0.78), 30, 30);
    return image;
}

// A shipped location's picture and name, so the shots look like the game once its pictures are in;
// the made-up backdrop stands in while they are not.
struct Place {
    QString name;
    QImage picture;
};
Place place(int index) {
    const QList<LocationDefinition> locations = LocationDefinition::load_shipped();
    if (locations.isEmpty()) return {QStringLiteral("废弃超市"), test_backdrop()};
    const LocationDefinition& location = locations[index % locations.size()];
    bool found = false;
    const QByteArray bytes = GameData::read_bytes(location.image_path, &found);
    QImage picture;
    if (!found || !picture.loadFromData(bytes)) picture = test_backdrop();
    return {location.display_name, picture};
}

QMap<QString, QImage> roster_figures() {
    QMap<QString, QImage> figures;
    for (const QString& id : PARTY) {
        bool found = false;
        const QByteArray bytes = GameData::read_bytes(
            ResidentRosterTables::COMBAT_RESIDENT_TEXTURES().value(id), &found);
        QImage image;
        if (found && image.loadFromData(bytes)) figures.insert(id, image);
    }
    return figures;
}

QMap<QString, QString> roster_names() {
    QMap<QString, QString> names;
    for (const QString& id : PARTY) names.insert(id, ResidentRosterTables::display_name_of(id));
    return names;
}

}  // namespace

class CombatScreenShots : public CombatScreenTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(CombatScreenShots, AFullPartyAgainstEachEnemy) {
    const QString enemy_id = QString::fromUtf8(GetParam());
    const Place where = place(static_cast<int>(MonsterCatalog::ENEMY_IDS.indexOf(enemy_id)));
    add("kitchen_knife", 2);
    add("baseball_bat", 1);
    add("pistol", 1);
    add("pistol_ammo", 6);
    vitals["suri"]->health = 22.0;
    for (int width : {1080, 1440}) {
        SCOPED_TRACE(width);
        combat.retreat();
        host.resize(width, 1920);
        ASSERT_TRUE(start(PARTY, {shipped_enemy(enemy_id)}));
        screen->present(&combat, &inventory, roster_names(), roster_figures(),
                        where.name + QStringLiteral(" · ") + MonsterCatalog::display_name(enemy_id),
                        where.picture);
        // Catch the enemy's mechanic under way where it has one that lasts, else mid-fight.
        frames_until(
            [&] {
                const CombatEnemy& e = enemy(enemy_id);
                return mechanic_state(enemy_id) != "idle" ||
                       e.health < 0.7 * e.definition.max_health;
            },
            8.0);
        time.step(0.3);
        EXPECT_TRUE(node(QStringLiteral("EnemyCard_") + enemy_id)->isVisible());
        save_screenshot(QStringLiteral("%1_%2.png").arg(enemy_id).arg(width));
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, CombatScreenShots,
                         ::testing::Values("wasteland_dog", "echo_stalker", "spore_crawler",
                                           "ironjaw_brute", "nightwing_shrieker", "hollow_mother",
                                           "shadow_stalker", "warped_warden", "eldritch_colossus"));

TEST_F(CombatScreenTest, ShotsOfTheSheetsALoneResidentAndThreeEnemies) {
    add("kitchen_knife", 1);
    add("bandage", 3);
    add("first_aid_kit", 1);
    vitals["chen"]->health = 18.0;
    ASSERT_TRUE(
        fight({"chen"}, {shipped_enemy("warped_warden")}, roster_figures(), place(0).picture));
    time.step(0.5);
    save_screenshot("lone_resident_1080.png");
    click("CombatWeaponButton");
    save_screenshot("weapon_sheet_1080.png");
    click("CombatAuxCloseButton");
    click("CombatMedicalButton");
    save_screenshot("medical_sheet_1080.png");
    click("CombatAuxCloseButton");

    combat.retreat();
    host.resize(1440, 1920);
    ASSERT_TRUE(start(PARTY, {shipped_enemy("wasteland_dog"), shipped_enemy("spore_crawler"),
                              shipped_enemy("ironjaw_brute")}));
    screen->present(&combat, &inventory, roster_names(), roster_figures(),
                    QStringLiteral("货运站深处 · 一场名字很长很长很长很长很长很长的遭遇战"),
                    QImage());
    time.step(2.0);
    save_screenshot("three_enemies_1440.png");
}

// What the main screen's readability passes do to the screen's own controls at start-up: texts
// raised to the phone minimum, then the large-text factor.
static void enlarge_texts(QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
        if (!button && !qobject_cast<QLabel*>(w) && !qobject_cast<ElidedLabel*>(w)) continue;
        QFont font = w->font();
        const int base = std::max(font.pixelSize(), button ? 30 : 28);
        font.setPixelSize(qRound(base * 1.16));
        w->setFont(font);
    }
}

TEST_F(CombatScreenTest, ShotsWithLargeText) {
    enlarge_texts(screen);
    add("kitchen_knife", 2);
    vitals["lin"]->health = 21.0;
    for (int width : {1080, 1440}) {
        combat.retreat();
        host.resize(width, 1920);
        ASSERT_TRUE(start(PARTY, {shipped_enemy("eldritch_colossus")}));
        screen->present(&combat, &inventory, roster_names(), roster_figures(),
                        QStringLiteral("夜间入侵 · 异形巨像"), test_backdrop());
        screen->select_resident("lin");
        time.step(1.0);
        save_screenshot(QStringLiteral("large_text_%1.png").arg(width));
    }
    click("CombatWeaponButton");
    save_screenshot("large_text_weapon_sheet_1440.png");
}

TEST_F(CombatScreenTest, ShotWithPictures) {
    // The enemy records come from the shipped data, their pictures from a folder of our own.
    const CombatEnemyDefinition brute = shipped_enemy("ironjaw_brute");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QFileInfo(brute.battle_texture).path());
    ASSERT_TRUE(
        test_figure(QColor(0x8a, 0x5a, 0x48), 600, 520).save(root.filePath(brute.battle_texture)));
    GameData::set_root(root.path());
    QMap<QString, QImage> figures;
    figures["chen"] = test_figure(QColor(0x7f, 0xa3, 0xb5), 300, 640);
    figures["lin"] = test_figure(QColor(0xc9, 0xa8, 0x6a), 300, 640);
    const bool started = fight({"chen", "lin"}, {brute}, figures, test_backdrop());
    test_paths::use_source_data();
    ASSERT_TRUE(started);
    time.step(1.0);
    save_screenshot("with_pictures_1080.png");
}
