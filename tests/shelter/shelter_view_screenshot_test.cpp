// Screenshots of every room, to look at: figures on the floor at their slots, nothing floating,
// cut or over the controls. Stand-in art shows where pictures land; a run without art shows that
// missing pictures are skipped cleanly.

#include "shelter/shelter_view_art.h"
#include "shelter/shelter_view_fixture.h"

#include "ui/node_path.h"
#include "ui/tinted_picture.h"

using namespace shelter_view_test;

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

class ShelterScreens : public ShelterView {
protected:
    // As the hub does after every post change: the counts from the board.
    void push_room_functions() {
        const Record posts = screen->get_task_assignments();
        const auto count = [&](const char* task) {
            int n = 0;
            for (auto it = posts.begin(); it != posts.end(); ++it) n += it.value() == task;
            return n;
        };
        screen->set_room_function_states(Hub::room_function_states(
            count("guard"), count("cook"), count("repair"), count("rest"), int(posts.size()), 2));
    }

    QString shoot(const QString& name) {
        QApplication::processEvents();
        const QString dir = test_paths::output_dir() + QStringLiteral("/shelter");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(screen->grab().save(path)) << path.toStdString();
        return path;
    }

    // Every shown figure stands inside the picture, above the bottom controls.
    void expect_figures_clear_of_controls(const QString& what) {
        const QRect scene = screen->scene_rect();
        const QRect tracker = node<QWidget>("RoomTaskTracker")->geometry();
        for (ResidentActor* figure : screen->resident_actors()) {
            if (figure->isHidden()) continue;
            const QRect drawn = figure->geometry().translated(scene.topLeft());
            const QString who = what + " " + figure->resident_id();
            EXPECT_GE(drawn.left(), 0) << who.toStdString();
            EXPECT_LE(drawn.right(), screen->width()) << who.toStdString();
            EXPECT_GE(drawn.top(), 0) << who.toStdString();
            EXPECT_LT(drawn.bottom(), tracker.top()) << who.toStdString();
            EXPECT_LE(figure->placed_position().y(), screen->height() - 460.0) << who.toStdString();
        }
    }
};

}  // namespace

TEST_F(ShelterScreens, EachRoomOnANewGameAndWithFourResidentsPosted) {
    ArtRoot art;
    {
        const ResidentTaskController roster;
        paint_stand_in_art(art, roster);
    }
    for (int width : {1080, 1440}) {
        start_new_game(width, 1920);
        ASSERT_EQ(screen->size(), QSize(width, 1920));
        for (const QString& room : ShelterScreen::ROOM_IDS) {
            screen->show_room(room);
            shoot(QStringLiteral("new_game_%1_%2").arg(room).arg(width));
            expect_figures_clear_of_controls(QStringLiteral("new game %1 %2").arg(room).arg(width));
        }
        join("yun");
        join("mia");
        for (const QString& room : ShelterScreen::ROOM_IDS) {
            const QStringList posts = FOUR_IN_ROOM.value(room);
            for (int i = 0; i < FOUR_RESIDENTS.size(); ++i)
                ASSERT_TRUE(screen->assign_resident_task(FOUR_RESIDENTS[i], posts[i]));
            ASSERT_EQ(screen->current_room_id, room);
            push_room_functions();
            shoot(QStringLiteral("four_residents_%1_%2").arg(room).arg(width));
            expect_figures_clear_of_controls(QStringLiteral("four in %1 %2").arg(room).arg(width));
            int shown = 0;
            for (ResidentActor* figure : screen->resident_actors()) shown += !figure->isHidden();
            EXPECT_EQ(shown, 4) << room.toStdString();
        }
        host.reset();
    }
}

TEST_F(ShelterScreens, TheConstructionCardAndTheRegularLayout) {
    ArtRoot art;
    {
        const ResidentTaskController roster;
        paint_stand_in_art(art, roster);
    }
    start_new_game();
    Record card = Hub::project("stove", "kitchen", "节柴灶");
    card["requirements"] = Record::array({Hub::material("scrap_metal", "废金属", 0, 3),
                                          Hub::material("wood_plank", "木板", 2, 4),
                                          Hub::material("cloth", "布料", 2, 2),
                                          Hub::material("electronic_parts", "电子零件", 1, 2)});
    screen->set_building_projects(Record::array({card}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    shoot("construction_card_kitchen_1080");
    screen->show_room("hall");
    screen->select_resident_for_dialogue("chen");
    shoot("dialogue_hall_1080");
    screen->set_fireplace_state(true, false, 0);
    screen->set_mobile_compact_mode(false);
    screen->_toggle_panel();
    shoot("regular_layout_hall_1080");
}

TEST_F(ShelterScreens, WithoutAnyArtTheViewStillDraws) {
    start_new_game();
    screen->select_resident_for_dialogue("chen");
    shoot("no_art_hall_1080");
    screen->show_room("bedroom");
    shoot("no_art_bedroom_1080");
    EXPECT_FALSE(node<TintedPicture>("NeutralShelterBase")->has_image());
    EXPECT_FALSE(actor("lin")->has_standing_picture());
    EXPECT_FALSE(actor("lin")->is_sleeping());  // no lying picture: it stands at the bed
}
