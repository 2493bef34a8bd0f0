// Screenshots of the construction card, the dialogue box and the regular layout, to look at
// (every room on a running game is in shelter_view_game_test). Stand-in art shows where pictures
// land; a run without art shows that missing pictures are skipped cleanly.

#include "shelter/shelter_view_fixture.h"

#include "ui/node_path.h"
#include "ui/tinted_picture.h"

using namespace shelter_view_test;

namespace {

class ShelterScreens : public ShelterView {
protected:
    QString shoot(const QString& name) {
        QApplication::processEvents();
        const QString dir = test_paths::output_dir() + QStringLiteral("/shelter");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(screen->grab().save(path)) << path.toStdString();
        return path;
    }
};

}  // namespace

TEST_F(ShelterScreens, TheConstructionCardAndTheRegularLayout) {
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
    ArtRoot no_art;  // the shipped data, no pictures
    start_new_game();
    screen->select_resident_for_dialogue("chen");
    shoot("no_art_hall_1080");
    screen->show_room("bedroom");
    shoot("no_art_bedroom_1080");
    EXPECT_FALSE(node<TintedPicture>("NeutralShelterBase")->has_image());
    EXPECT_FALSE(actor("lin")->has_standing_picture());
    EXPECT_FALSE(actor("lin")->is_sleeping());  // no lying picture: it stands at the bed
}
