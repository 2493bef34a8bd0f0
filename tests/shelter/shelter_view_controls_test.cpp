// The shelter view's controls: fireplace button, tracker strip, construction card, room
// navigation, dialogue box and the development panel, driven the way the player and the hub do.

#include "shelter/shelter_view_fixture.h"

#include "ui/elided_label.h"
#include "ui/node_path.h"
#include "ui/tinted_picture.h"

#include <QProgressBar>
#include <QSignalSpy>

using namespace shelter_view_test;

namespace {

// The colour of the fireplace button's left accent bar, as drawn.
QColor accent_bar_colour(QPushButton* button) {
    // grab() renders the button through its own paint path, style sheet included, so the test
    // reads the colour a player would see and not a stored property.
    const QImage shot = button->grab().toImage();
    // Two pixels in from the left edge falls within the accent bar, and half the height stays
    // clear of the corners, where rounding or antialiasing could blend in another colour.
    return shot.pixelColor(2, shot.height() / 2);
}

// Drawn colours may differ slightly from the named ones, so each channel may be off by up to 3:
// for #c96f5e, whose red is 201, reds from 198 to 204 pass. Alpha is not compared.
bool near_colour(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

}  // namespace

// --- Fireplace button ---

TEST_F(ShelterView, FireplaceButtonTellsTheStateAndAsksForTheOpposite) {
    start_new_game();
    auto* button = node<QPushButton>("FireplaceButton");
    // One pushed state with the text and accent it must give; asks is the value the button's
    // signal must carry when tapped in that state.
    struct Case {
        bool requested, lit;
        int firewood;
        const char* text;
        const char* accent;
        bool asks;
    };
    // The tap asks for the opposite of requested, not of lit. The first row shows the difference:
    // the fire was asked for but is not burning for want of firewood, and the tap still sends
    // false, which cancels the request.
    const Case cases[] = {
        {true, false, 0, "今晚取暖  ·  柴火不足\n库存 0  ·  点击取消", "#c96f5e", false},
        {false, false, 3, "今晚取暖  ·  未安排\n柴火 3  ·  点击点燃", "#756747", true},
        {true, true, 6, "今晚取暖  ·  燃烧中\n柴火 6  ·  点击熄灭", "#c58b4d", false},
    };
    // One spy serves the whole loop. takeFirst below empties it on each pass, so a count of
    // exactly 1 also catches a tap that signals twice.
    QSignalSpy asked(screen, &ShelterScreen::fireplace_toggle_requested);
    for (const Case& c : cases) {
        screen->set_fireplace_state(c.requested, c.lit, c.firewood);
        EXPECT_EQ(button->text(), c.text);
        EXPECT_TRUE(near_colour(accent_bar_colour(button), QColor(c.accent)))
            << c.accent << " got " << accent_bar_colour(button).name().toStdString();
        click("FireplaceButton");
        // Must be an ASSERT: takeFirst on an empty list is not allowed, so the test has to stop
        // here if no signal came.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.takeFirst().at(0).toBool(), c.asks);
        // Nothing changes until the main screen pushes the new state.
        EXPECT_EQ(button->text(), c.text);
    }
}

// The button belongs to the hall, but its state may be pushed while another room is on screen. The
// push must be remembered and be visible on return, without a second push.
TEST_F(ShelterView, FireplaceButtonShowsOnlyInTheHallWithTheLatestState) {
    start_new_game();
    auto* button = node<QPushButton>("FireplaceButton");
    EXPECT_FALSE(button->isHidden());
    click("KitchenRoomButton");
    EXPECT_TRUE(button->isHidden());
    // Sent while the button is hidden; the 9 pieces of firewood must turn up in the text once the
    // hall is back.
    screen->set_fireplace_state(true, true, 9);
    click("HallRoomButton");
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), "今晚取暖  ·  燃烧中\n柴火 9  ·  点击熄灭");
    // 22 px from the left, its top 112 px above the dialogue box's top.
    auto* dialogue = find_node_as<QWidget>(screen, "ResidentDialogue");
    EXPECT_EQ(button->x(), 22);
    // The position is checked twice: against the dialogue box as laid out, then against plain
    // numbers, so that both cannot drift together. In compact mode the box is 760 high and the
    // button's top lies at 1920 - 760 - 112 = 1048.
    EXPECT_EQ(button->y(), dialogue->y() - 112);
    EXPECT_EQ(button->y(), 1920 - 760 - 112);
    // A button taller than the 112 px gap would reach into the dialogue box below it.
    EXPECT_LE(button->height(), 112);
    // Outside compact mode the box takes 484 px, so the button has to move with it, down to 1920 -
    // 484 - 112 = 1324.
    screen->set_mobile_compact_mode(false);
    EXPECT_EQ(button->y(), 1920 - 484 - 112);
}

// --- Tracker strip ---

TEST_F(ShelterView, TrackerStripShowsTheRoomsFunctionAndRoutesTheTap) {
    start_new_game();
    auto* title = node<ElidedLabel>("RoomTaskTitle");
    auto* status = node<ElidedLabel>("RoomTaskStatus");
    auto* bar = node<QProgressBar>("RoomTaskProgress");
    auto* action = node<QPushButton>("RoomFunctionAction");
    // Two spies, because the strip's single button has two ways out: the warehouse has a signal of
    // its own, while the hall and kitchen send the general one with the room's id.
    QSignalSpy room_action(screen, &ShelterScreen::room_action_requested);
    QSignalSpy warehouse(screen, &ShelterScreen::warehouse_requested);

    // The hall's strip is the comm entry, whatever the hall's state says.
    EXPECT_EQ(title->text(), "通讯");
    EXPECT_EQ(status->text(), "联络站 · 接访客 / 扫描频段 / 营救求救者");
    EXPECT_EQ(text_of("RoomTaskMetric"), "打开");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(action->toolTip(), "打开通讯页，接收访客、扫描频段、营救求救者");
    EXPECT_EQ(node<QLabel>("RoomTaskChevron")->text(), "›");
    // The button fills the strip's own rectangle exactly, so a tap on the title, the metric or the
    // bar reaches it as well.
    EXPECT_EQ(action->geometry(), node<QWidget>("RoomTaskTracker")->rect());
    click("RoomFunctionAction");
    ASSERT_EQ(room_action.size(), 1);
    EXPECT_EQ(room_action.takeFirst().at(0).toString(), "hall");

    // The kitchen with one cook: the hub's state and a full bar.
    screen->set_room_function_states(Hub::room_function_states(0, 1, 0, 1));
    // The second count is the cooks and the fourth the resting residents, as the kitchen and
    // bedroom texts below show. The state is pushed while the hall is on screen and read only
    // after the switch.
    click("KitchenRoomButton");
    EXPECT_EQ(title->text(), "厨房值班");
    EXPECT_EQ(status->text(), "1人正在做饭 · 每日节省1份");
    EXPECT_EQ(text_of("RoomTaskMetric"), "食物12");
    EXPECT_FALSE(bar->isHidden());
    // Compared with the bar's own maximum, since what matters here is that it is full; the exact
    // figures have their own test below.
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(action->toolTip(), "安排做饭");
    screen->set_room_function_states(Hub::room_function_states(0, 0, 0, 1));
    // No cook empties the bar but does not hide it: a bar is hidden for lack of a total, not for
    // lack of progress.
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), 0);
    click("RoomFunctionAction");
    EXPECT_EQ(room_action.takeFirst().at(0).toString(), "kitchen");

    click("BedroomRoomButton");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(status->text(), "休息1人 · 每小时恢复4精力");
    click("WarehouseRoomButton");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(text_of("RoomTaskMetric"), "9.5kg");
    // The warehouse tap must raise only its own signal. The general spy was emptied by the kitchen
    // check, so anything found in it now would come from this tap.
    click("RoomFunctionAction");
    EXPECT_EQ(warehouse.size(), 1);
    EXPECT_TRUE(room_action.isEmpty());
}

// With no state from the hub the strip writes its own title, status, metric and hint per room,
// taking the head counts from the roster.
TEST_F(ShelterView, TrackerStripFallsBackToItsOwnTextsWithoutState) {
    start_new_game();
    // An empty object replaces whatever was pushed before, so none of the texts below can come
    // from an earlier state.
    screen->set_room_function_states(Record::object());
    auto* title = node<ElidedLabel>("RoomTaskTitle");
    auto* status = node<ElidedLabel>("RoomTaskStatus");
    auto* action = node<QPushButton>("RoomFunctionAction");
    struct Case {
        const char* room;
        const char* title;
        const char* status;
        const char* metric;
        const char* hint;
    };
    // The counts come from a new game, where chen waits in the hall and lin rests: that gives 0
    // cooks in the kitchen and 1 resting in the bedroom.
    const Case cases[] = {
        {"workshop", "工坊 · 统一升级", "查看四个房间等级、材料、工期与施工人员", "打开",
         "打开工坊，管理全部房间升级与大门维修"},
        {"kitchen", "厨房 · 配给与烹饪", "做饭 0人 · 无人值班时不提供节粮效果", "查看", "安排做饭"},
        {"bedroom", "卧室 · 恢复与床位", "休息 1人 · 持续恢复精力，食水充足时恢复健康", "查看",
         "安排休息"},
        {"warehouse", "仓库 · 物资中枢", "物资等待清点", "查看", "查看物资"},
    };
    for (const Case& c : cases) {
        screen->show_room(c.room);
        EXPECT_EQ(title->text(), c.title) << c.room;
        EXPECT_EQ(status->text(), c.status) << c.room;
        EXPECT_EQ(text_of("RoomTaskMetric"), c.metric) << c.room;
        EXPECT_EQ(action->toolTip(), c.hint) << c.room;
    }
    // The counts walk the roster's posts; an away resident still counts under its post.
    join("mia");
    screen->assign_resident_task("mia", "cook");
    screen->assign_resident_task("chen", "cook");
    // chen leaves after taking the cooking post. The post is kept while he is away, so the kitchen
    // text below says 2 with only mia actually there.
    board()->set_resident_external("chen", true);
    screen->show_room("kitchen");
    EXPECT_EQ(status->text(), "做饭 2人 · 无人值班时不提供节粮效果");
    // The workshop's state gives only status and metric; a progress entry is ignored there.
    screen->set_room_function_states({{"workshop",
                                       {{"title", "工坊建设"},
                                        {"status", "厨房 Lv.2 · 剩余2天 · 建设人员1人"},
                                        {"metric", "打开"},
                                        {"progress_total", 3}}}});
    screen->show_room("workshop");
    // The pushed title is dropped in favour of the strip's own, while the status from the same
    // push is used.
    EXPECT_EQ(title->text(), "工坊 · 统一升级");
    EXPECT_EQ(status->text(), "厨房 Lv.2 · 剩余2天 · 建设人员1人");
    EXPECT_TRUE(node<QProgressBar>("RoomTaskProgress")->isHidden());
}

// Progress figures arrive as doubles and the bar holds ints, so the strip has to bring odd input
// into range: fractions, negatives, overshoot, values beyond int and NaN.
TEST_F(ShelterView, TheStripsBarFollowsTheProgressRuleAndSurvivesWildFigures) {
    start_new_game();
    screen->show_room("kitchen");
    auto* bar = node<QProgressBar>("RoomTaskProgress");
    // Far above the int range. Converting such a double straight to int is undefined in C++, so it
    // has to be limited before the conversion.
    const double huge = 1e30;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double current, total;
        bool shown;
        int maximum, value;
    };
    // The expected figures follow one rule: the maximum is the total cut to a whole number but at
    // least 1, and the value is the current figure cut the same way and held between 0 and that
    // maximum. So 0.5 of 0.5 gives maximum 1 and value 0, and 5 of 3 gives 3 of 3. The bar shows
    // when the total as pushed is above 0, which is why 0.5 shows it and 0 hides it.
    const Case cases[] = {
        {1, 1, true, 1, 1},
        {0, 1, true, 1, 0},
        {5, 3, true, 3, 3},
        {-2, 3, true, 3, 0},
        {0.5, 0.5, true, 1, 0},
        {2, 0, false, 1, 1},
        {2, -4, false, 1, 1},
        {huge, huge, true, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {nan, 4, true, 4, 0},
    };
    for (const Case& c : cases) {
        Record states = Record::object();
        states["kitchen"] = {{"progress_current", c.current}, {"progress_total", c.total}};
        screen->set_room_function_states(states);
        // Names the failing pair in the message, as the loop runs the same three checks for all
        // rows.
        const std::string which = std::to_string(c.current) + "/" + std::to_string(c.total);
        EXPECT_EQ(!bar->isHidden(), c.shown) << which;
        EXPECT_EQ(bar->maximum(), c.maximum) << which;
        EXPECT_EQ(bar->value(), c.value) << which;
    }
    // A total that is not a number shows no bar (it is not above 0).
    Record states = Record::object();
    // Comparisons with NaN are false, so a test for "above 0" fails here and the bar stays hidden.
    states["kitchen"] = {{"progress_current", 1}, {"progress_total", nan}};
    screen->set_room_function_states(states);
    EXPECT_TRUE(bar->isHidden());
}

// The open card takes the place of both the strip and the room navigation. A state pushed
// meanwhile must not bring the strip back early, and must not be lost either.
TEST_F(ShelterView, TheStripHidesWhileTheCardIsOpenAndReturnsWithTheLatestState) {
    start_new_game();
    screen->set_building_projects(Record::array({Hub::project("stove", "kitchen", "节柴灶")}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    auto* tracker = node<QWidget>("RoomTaskTracker");
    EXPECT_TRUE(tracker->isHidden());
    EXPECT_TRUE(find_node_as<QWidget>(screen, "RoomNavigation")->isHidden());
    // Two cooks this time, so the text checked after closing can only come from this push.
    screen->set_room_function_states(Hub::room_function_states(0, 2, 0, 1));
    EXPECT_TRUE(tracker->isHidden());
    click("ConstructionCloseButton");
    EXPECT_FALSE(tracker->isHidden());
    EXPECT_FALSE(find_node_as<QWidget>(screen, "RoomNavigation")->isHidden());
    EXPECT_EQ(node<ElidedLabel>("RoomTaskStatus")->text(), "2人正在做饭 · 每日节省1份");
}

// --- Construction card ---

TEST_F(ShelterView, ConstructionCardWithTwoMaterialsShort) {
    start_new_game();
    Record card = Hub::project("stove", "kitchen", "节柴灶");
    // The figures used throughout: 0 of 3 scrap and 2 of 4 planks make 2 of 7 on the progress
    // label and 3 + 2 = 5 pieces missing in the step line.
    card["requirements"] = Record::array(
        {Hub::material("scrap_metal", "废金属", 0, 3), Hub::material("wood_plank", "木板", 2, 4)});
    screen->set_building_projects(Record::array({card}));
    // The room comes first, because opening the details acts on the project of the room on screen.
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    ASSERT_FALSE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_EQ(text_of("ConstructionTitle"), "节柴灶");
    EXPECT_EQ(text_of("ConstructionRole"), "厨房 · 做饭可节省食物");
    EXPECT_EQ(text_of("ConstructionProgressLabel"), "2 / 7");
    EXPECT_EQ(text_of("ConstructionStep"), "还缺5件 · 废金属×3、木板×2");
    EXPECT_EQ(text_of("ConstructionFeedback"), "追踪后，地图会标记材料");
    auto* bar = node<QProgressBar>("ConstructionProgressBar");
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(bar->value(), 2);
    auto* build = node<QPushButton>("ConstructionBuildButton");
    EXPECT_EQ(build->text(), "材料不足");
    EXPECT_FALSE(build->isEnabled());
    EXPECT_FALSE(node<QPushButton>("ConstructionTrackButton")->isHidden());
    EXPECT_EQ(node<QPushButton>("ConstructionTrackButton")->text(), "追踪");
    EXPECT_TRUE(node<QLabel>("ConstructionTrackedBadge")->isHidden());
    // One material card per requirement, in order, with its count line.
    auto* scrap = node<QWidget>("ConstructionMaterial_scrap_metal");
    // Stops the test before the pointer is used if the card was not made under its item's name.
    ASSERT_NE(scrap, nullptr);
    EXPECT_EQ(scrap->findChild<QLabel*>("ConstructionMaterialText")->text(), "废金属\n0/3 · 缺3");
    EXPECT_EQ(scrap->property("material_state").toString(), "short");
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank")
                  ->findChild<QLabel*>("ConstructionMaterialText")
                  ->text(),
              "木板\n2/4 · 缺2");

    QSignalSpy track(screen, &ShelterScreen::building_track_requested);
    QSignalSpy build_asked(screen, &ShelterScreen::building_build_requested);
    click("ConstructionTrackButton");
    ASSERT_EQ(track.size(), 1);
    EXPECT_EQ(track.takeFirst().at(0).toString(), "stove");
    // Sent as a raw mouse event, because Qt delivers no clicked signal from a disabled button; the
    // spy shows that the request is held back by the disabled state.
    QTest::mouseClick(build, Qt::LeftButton);  // disabled: nothing
    EXPECT_TRUE(build_asked.isEmpty());

    // The hub's next push, now tracked: the badge replaces the button and the card stays open.
    card["tracked"] = true;
    screen->set_building_projects(Record::array({card}));
    EXPECT_FALSE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_EQ(text_of("ConstructionFeedback"), "地图已标记所需材料");
    EXPECT_FALSE(node<QLabel>("ConstructionTrackedBadge")->isHidden());
    EXPECT_TRUE(node<QPushButton>("ConstructionTrackButton")->isHidden());
    // Still one card after the second push: a redraw that added cards without reusing the old ones
    // would find two here.
    EXPECT_EQ(screen->findChildren<QWidget*>("ConstructionMaterial_scrap_metal").size(), 1);
}

// Every stock change pushes the projects again: the open card gives its material cards new
// figures where they stand, puts away the ones no requirement uses (nameless, so nothing finds
// them) and takes them back for a later longer list; a collapsed card is not drawn until opened.
TEST_F(ShelterView, ConstructionMaterialCardsChangeTheirFiguresInPlace) {
    start_new_game();
    Record card = Hub::project("stove", "kitchen", "节柴灶");
    const Record two = Record::array(
        {Hub::material("scrap_metal", "废金属", 0, 3), Hub::material("wood_plank", "木板", 2, 4)});
    card["requirements"] = two;
    screen->set_building_projects(Record::array({card}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    auto* scrap = node<QWidget>("ConstructionMaterial_scrap_metal");
    auto* planks = node<QWidget>("ConstructionMaterial_wood_plank");
    ASSERT_NE(scrap, nullptr);
    ASSERT_NE(planks, nullptr);
    // Reads through the saved pointer and not by object name, so a card's text can still be
    // checked after its name has changed.
    const auto text = [](QWidget* material) {
        return material->findChild<QLabel*>("ConstructionMaterialText")->text();
    };

    card["requirements"] = Record::array(
        {Hub::material("scrap_metal", "废金属", 3, 3), Hub::material("wood_plank", "木板", 3, 4)});
    screen->set_building_projects(Record::array({card}));
    // Compares the widgets themselves. Equal texts alone would also pass if the cards were deleted
    // and built anew on each push.
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_scrap_metal"), scrap);
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank"), planks);
    EXPECT_EQ(text(scrap), "废金属\n3/3 · 已备齐");
    EXPECT_EQ(scrap->property("material_state").toString(), "ready");
    EXPECT_EQ(text(planks), "木板\n3/4 · 缺1");
    // 3 scrap and 3 planks in stock out of 3 + 4 needed.
    EXPECT_EQ(text_of("ConstructionProgressLabel"), "6 / 7");

    // A shorter list: the first card takes the new material, the second is put away.
    card["requirements"] = Record::array({Hub::material("cloth", "布料", 1, 2)});
    screen->set_building_projects(Record::array({card}));
    // Cards are reused by position and not by item: the widget that stood for scrap metal now
    // carries the name and figures for cloth, so a pointer kept to a card says nothing about its
    // material.
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_cloth"), scrap);
    EXPECT_EQ(text(scrap), "布料\n1/2 · 缺1");
    EXPECT_EQ(scrap->property("material_state").toString(), "short");
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_scrap_metal"), nullptr);
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank"), nullptr);
    // The second card is hidden but not deleted, so the pointer taken at the start can still be
    // used here and further down.
    EXPECT_TRUE(planks->isHidden());

    // Collapsed, a push changes nothing on the card; opening draws the latest push, on the
    // same two cards.
    click("ConstructionCloseButton");
    card["requirements"] = two;
    screen->set_building_projects(Record::array({card}));
    // The old cloth figures stay on purpose while the card is collapsed; the push is stored and
    // drawn on opening.
    EXPECT_EQ(text(scrap), "布料\n1/2 · 缺1");
    screen->open_current_construction_details();
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_scrap_metal"), scrap);
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank"), planks);
    EXPECT_FALSE(planks->isHidden());
    EXPECT_EQ(text(planks), "木板\n2/4 · 缺2");
    // Only direct children are counted, because QLabel is itself a QFrame and a deep search would
    // count the labels inside the cards too. Two means the longer list took back the hidden card
    // and did not add a third.
    EXPECT_EQ(node<QWidget>("ConstructionMaterialGrid")
                  ->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)
                  .size(),
              2);
}

// Several conditions can hold at once and the card shows a single one, so the rows also fix which
// condition wins.
TEST_F(ShelterView, ConstructionCardStatesInTheirOrder) {
    start_new_game();
    const Record all_in_stock = Record::array(
        {Hub::material("scrap_metal", "废金属", 3, 3), Hub::material("wood_plank", "木板", 4, 4)});
    const Record both_short = Record::array(
        {Hub::material("scrap_metal", "废金属", 0, 3), Hub::material("wood_plank", "木板", 2, 4)});
    // changes are laid over a plain project, so a row names only the keys that matter to it.
    struct Case {
        const char* what;
        Record changes;
        Record requirements;
        const char* progress;
        const char* step;
        const char* feedback;
        const char* button;
        bool enabled;
    };
    // A running build outranks the rest: its row has the materials ready, yet the label shows the
    // days left. An unmet prerequisite outranks a shortage: 2 of 7 are in stock, but the step
    // names the building to finish first. The "材料齐备" label needs material_ready, so the blocked
    // row, which lacks that flag, shows 7 / 7 with the same full stock.
    const Case cases[] = {
        {"building",
         {{"in_progress", true},
          {"material_ready", true},
          {"construction_days_remaining", 2},
          {"builder_ids", Record::array({"chen"})}},
         all_in_stock,
         "剩余 2 天",
         "施工中 · 剩余2天",
         "1人施工 · 每日05:00推进",
         "推进到明早",
         true},
        {"worker",
         {{"material_ready", true}, {"worker_ready", false}},
         all_in_stock,
         "材料齐备",
         "需要1名建设人员",
         "点击右侧按钮安排居民",
         "安排人员",
         true},
        {"prerequisite",
         {{"prerequisite_met", false}, {"required_building_name", "集雨器"}},
         both_short,
         "2 / 7",
         "先完成集雨器",
         "材料会保留，完成前置后可建",
         "等待前置",
         false},
        // Everything in stock and a builder ready, but another building holds the site.
        {"blocked", Record::object(), all_in_stock, "7 / 7", "可以开工", "材料与人员已就位",
         "材料不足", false},
        {"ready",
         {{"can_build", true}, {"material_ready", true}},
         all_in_stock,
         "材料齐备",
         "可以开工",
         "材料与人员已就位",
         "开始建设",
         true},
    };
    for (const Case& c : cases) {
        // Built afresh on each pass; reusing one record would carry keys such as in_progress from
        // the first row into the later ones.
        Record card = Hub::project("stove", "kitchen", "节柴灶");
        card.update(c.changes);
        card["requirements"] = c.requirements;
        // All rows run on the same screen, so each push must also clear what the row before left
        // on the card, such as the enabled button.
        screen->set_building_projects(Record::array({card}));
        screen->show_room("kitchen");
        screen->open_current_construction_details();
        EXPECT_EQ(text_of("ConstructionProgressLabel"), c.progress) << c.what;
        EXPECT_EQ(text_of("ConstructionStep"), c.step) << c.what;
        EXPECT_EQ(text_of("ConstructionFeedback"), c.feedback) << c.what;
        EXPECT_EQ(node<QPushButton>("ConstructionBuildButton")->text(), c.button) << c.what;
        EXPECT_EQ(node<QPushButton>("ConstructionBuildButton")->isEnabled(), c.enabled) << c.what;
    }
}

// One button serves two requests: during a build it asks for the day to advance, otherwise it asks
// for the build and names the project.
TEST_F(ShelterView, ConstructionMainButtonAsksForTheDayOrTheBuild) {
    start_new_game();
    Record card = Hub::project("stove", "kitchen", "节柴灶");
    card["in_progress"] = true;
    card["construction_days_remaining"] = 2;
    card["builder_ids"] = Record::array({"chen"});
    card["requirements"] = Record::array({Hub::material("wood_plank", "木板", 4, 4)});
    screen->set_building_projects(Record::array({card}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank")
                  ->findChild<QLabel*>("ConstructionMaterialText")
                  ->text(),
              "木板\n4/4 · 已备齐");
    EXPECT_EQ(node<QProgressBar>("ConstructionProgressBar")->value(), 4);
    QSignalSpy day(screen, &ShelterScreen::advance_day_requested);
    QSignalSpy build(screen, &ShelterScreen::building_build_requested);
    // in_progress is set, so this tap must raise the day request and leave the build request
    // alone.
    click("ConstructionBuildButton");
    EXPECT_EQ(day.size(), 1);
    EXPECT_TRUE(build.isEmpty());

    card["in_progress"] = false;
    card["material_ready"] = true;
    card["worker_ready"] = false;
    screen->set_building_projects(Record::array({card}));
    // No builder is ready, and the button still sends the ordinary build request with the
    // project's id: there is no separate signal for arranging people. The day count checked below
    // stays at 1 from the first tap.
    click("ConstructionBuildButton");
    ASSERT_EQ(build.size(), 1);
    EXPECT_EQ(build.takeFirst().at(0).toString(), "stove");
    EXPECT_EQ(day.size(), 1);
}

TEST_F(ShelterView, ACompletedProjectShowsWhatWasPutIn) {
    start_new_game();
    Record card = Hub::project("stove", "kitchen", "节柴灶");
    // Only 1 of 4 is in stock, so the full figures expected after completion cannot come from the
    // stock count.
    card["requirements"] = Record::array({Hub::material("wood_plank", "木板", 1, 4)});
    screen->set_building_projects(Record::array({card}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    // Finished while open: it stays open and shows the completed state.
    card["completed"] = true;
    screen->set_building_projects(Record::array({card}));
    ASSERT_FALSE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_EQ(text_of("ConstructionProgressLabel"), "已建成");
    EXPECT_EQ(text_of("ConstructionStep"), "工程完成");
    EXPECT_EQ(text_of("ConstructionFeedback"), "厨房每天多省一份食物");
    // A completed project counts as fully supplied whatever the stock says: 4 of 4 here, although
    // the record still gives 1 in hand.
    EXPECT_EQ(node<QProgressBar>("ConstructionProgressBar")->value(), 4);
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_wood_plank")
                  ->findChild<QLabel*>("ConstructionMaterialText")
                  ->text(),
              "木板\n4/4 · 已投入");
    EXPECT_TRUE(node<QLabel>("ConstructionTrackedBadge")->isHidden());
    EXPECT_TRUE(node<QPushButton>("ConstructionTrackButton")->isHidden());
    EXPECT_EQ(node<QPushButton>("ConstructionBuildButton")->text(), "已完成");
    EXPECT_FALSE(node<QPushButton>("ConstructionBuildButton")->isEnabled());
    // A completed project cannot be opened again.
    screen->show_room("kitchen");
    // The project is still in the pushed list, so it is the completed flag and not a missing card
    // that keeps the panel shut.
    screen->open_current_construction_details();
    EXPECT_TRUE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_FALSE(node<QWidget>("RoomTaskTracker")->isHidden());
}

// Covers both ways of having no card: a room that never had a project, and a project that vanishes
// from the list while its card is open.
TEST_F(ShelterView, ARoomWithoutACardOpensNothingAndACardThatLeavesClosesIt) {
    start_new_game();
    screen->open_current_construction_details();
    EXPECT_FALSE(screen->construction_details_expanded);
    EXPECT_TRUE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_FALSE(find_node_as<QWidget>(screen, "RoomNavigation")->isHidden());
    QSignalSpy track(screen, &ShelterScreen::building_track_requested);
    // Called directly, since the track button cannot be reached with the panel closed. Without a
    // card there is no id to send, so no signal may go out.
    screen->_request_track_project();
    EXPECT_TRUE(track.isEmpty());

    screen->set_building_projects(Record::array({Hub::project("stove", "kitchen", "节柴灶")}));
    screen->show_room("kitchen");
    screen->open_current_construction_details();
    ASSERT_TRUE(screen->construction_details_expanded);
    // An empty list takes the card away under the open panel. The expanded flag has to fall with
    // it, or the strip and the navigation would stay hidden with nothing on screen to close.
    screen->set_building_projects(Record::array());
    EXPECT_FALSE(screen->construction_details_expanded);
    EXPECT_TRUE(node<QWidget>("ConstructionPanel")->isHidden());
    EXPECT_FALSE(node<QWidget>("RoomTaskTracker")->isHidden());
    EXPECT_FALSE(find_node_as<QWidget>(screen, "RoomNavigation")->isHidden());
}

TEST_F(ShelterView, MissingCardKeysTakeTheirDefaults) {
    start_new_game();
    // The project has a room but no id, title or stock figures, and its list holds a plain string
    // among the materials. The string must be passed over: the missing count stays at 2 pieces.
    screen->set_building_projects(Record::array(
        {{{"room_id", "warehouse"},
          {"requirements", Record::array({{{"item_id", "cloth"}, {"required", 2}, {"missing", 2}},
                                          "not a material"})}}}));
    screen->show_room("warehouse");
    screen->open_current_construction_details();
    EXPECT_EQ(text_of("ConstructionTitle"), "建设工程");
    EXPECT_EQ(text_of("ConstructionRole"), "");  // the card's (empty) description
    // The two places fall back differently for a material without a name: the step line uses the
    // general word, the material card below uses the item id.
    EXPECT_EQ(text_of("ConstructionStep"), "还缺2件 · 材料×2");
    EXPECT_EQ(node<QWidget>("ConstructionMaterial_cloth")
                  ->findChild<QLabel*>("ConstructionMaterialText")
                  ->text(),
              "cloth\n0/2 · 缺2");
    EXPECT_EQ(node<QPushButton>("ConstructionBuildButton")->text(), "材料不足");
}

// --- Room navigation ---

TEST_F(ShelterView, RoomButtonsSwitchRoomsAndThePagerStaysHidden) {
    start_new_game();
    // The button of the room on screen is disabled, which marks it as current and makes a tap on
    // it do nothing.
    EXPECT_FALSE(node<QPushButton>("HallRoomButton")->isEnabled());
    click("WorkshopRoomButton");
    EXPECT_EQ(screen->current_room_id, "workshop");
    for (const QString& name : ShelterScreen::ROOM_BUTTON_NAMES) {
        EXPECT_EQ(node<QPushButton>(name)->isEnabled(), name != "WorkshopRoomButton");
        EXPECT_FALSE(node<QPushButton>(name)->isHidden());
    }
    EXPECT_TRUE(node<QPushButton>("PreviousRoomPageButton")->isHidden());
    EXPECT_TRUE(node<QPushButton>("NextRoomPageButton")->isHidden());
    EXPECT_EQ(screen->_room_page_count(), 1);
    // With a single page, steps in both directions must end on page 0 again.
    screen->_change_room_page(1);
    screen->_change_room_page(-1);
    EXPECT_EQ(screen->room_navigation_page, 0);
    // With two to a page the pager shows and wraps round.
    screen->room_navigation_page_size = 2;
    screen->_update_room_page_controls();
    EXPECT_FALSE(node<QPushButton>("NextRoomPageButton")->isHidden());
    screen->_change_room_page(-1);
    EXPECT_EQ(screen->room_navigation_page, 2);
    EXPECT_FALSE(node<QPushButton>("WarehouseRoomButton")->isHidden());
    EXPECT_TRUE(node<QPushButton>("HallRoomButton")->isHidden());
    // Forward from the last page, to check the wrap in the other direction and through the real
    // button.
    click("NextRoomPageButton");
    EXPECT_EQ(screen->room_navigation_page, 0);
    EXPECT_FALSE(node<QPushButton>("HallRoomButton")->isHidden());
}

// --- Dialogue box ---

TEST_F(ShelterView, ANewGameHasChenSpeakingInTheHallEvenWhileTheBoxIsHidden) {
    start_new_game();
    EXPECT_EQ(screen->selected_resident_id, "chen");
    EXPECT_EQ(text_of("DialogueSpeaker"), "陈");
    EXPECT_EQ(text_of("DialogueLocation"), "公共大厅");
    EXPECT_EQ(text_of("DialogueText"), "我先在大厅待命，有情况随时叫我。");
    // The box is hidden, yet its texts are filled in already, so showing it later needs no further
    // update.
    EXPECT_TRUE(find_node_as<QWidget>(screen, "ResidentDialogue")->isHidden());
    EXPECT_FALSE(
        find_node_as<QWidget>(screen, "ResidentDialogue/Margin/Content/PortraitFrame")->isHidden());
}

// With nobody to speak, the box names the empty room and gives a hint, and both the portrait frame
// and its picture have to go.
TEST_F(ShelterView, AnEmptyRoomShowsItsHint) {
    start_new_game();
    screen->set_mobile_compact_mode(false);
    struct Case {
        const char* room;
        const char* speaker;
        const char* hint;
    };
    const Case cases[] = {
        {"warehouse", "仓库无人驻留", "当前房间没有居民。"},
        {"kitchen", "厨房无人驻留", "当前没有居民在厨房工作。可在「幸存者」中安排做饭。"},
        {"workshop", "工坊无人驻留",
         "当前没有居民在工坊工作。可在「幸存者」中安排维修或整理物资。"},
    };
    for (const Case& c : cases) {
        screen->show_room(c.room);
        EXPECT_EQ(text_of("DialogueSpeaker"), c.speaker);
        EXPECT_EQ(text_of("DialogueLocation"), "房间状态");
        EXPECT_EQ(text_of("DialogueText"), c.hint);
        EXPECT_TRUE(find_node_as<QWidget>(screen, "ResidentDialogue/Margin/Content/PortraitFrame")
                        ->isHidden());
        // Checked apart from the frame: a picture left inside would appear again for the next
        // speaker who has none.
        EXPECT_FALSE(node<TintedPicture>("DialoguePortrait")->has_image());
    }
}

TEST_F(ShelterView, AnAwayResidentIsNeverTheSpeaker) {
    start_new_game();
    join("mia");  // idle in the hall too
    screen->select_resident_for_dialogue("chen");
    board()->set_resident_external("chen", true);
    // The roster was changed directly on the board, so the test asks for the redraw itself.
    screen->_update_resident_dialogue();
    EXPECT_EQ(text_of("DialogueSpeaker"), "米娅");
    // The selection moves along with the speaker; if it stayed on chen, a later task would go to
    // someone who is away.
    EXPECT_EQ(screen->selected_resident_id, "mia");
    board()->set_resident_external("mia", true);
    // Picking chen by name does not override his absence: with mia gone too, the room counts as
    // empty.
    screen->select_resident_for_dialogue("chen");
    EXPECT_EQ(text_of("DialogueSpeaker"), "公共大厅无人驻留");
    EXPECT_EQ(text_of("DialogueText"),
              "当前没有居民在大厅待命或值守。可在「幸存者」中安排待命或入口警戒。");
}

TEST_F(ShelterView, AskingForAResidentShowsTheBoxUntilTheNextRoomChange) {
    // The picture is written before the game starts, so it is in place by the time the view looks
    // for it.
    ArtRoot art;
    art.write("assets/game/residents/lin_portrait_v2.png", ArtRoot::plain(Qt::red));
    start_new_game();
    auto* box = find_node_as<QWidget>(screen, "ResidentDialogue");
    screen->select_resident_for_dialogue("ghost");
    // An unknown id must not open the box, even though the hall has a speaker it could show.
    EXPECT_TRUE(box->isHidden());
    screen->show_room("bedroom");
    screen->select_resident_for_dialogue("lin");
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(text_of("DialogueSpeaker"), "林");
    EXPECT_EQ(text_of("DialogueText"), "我先休息一会儿，恢复好再接任务。");
    EXPECT_TRUE(node<TintedPicture>("DialoguePortrait")->has_image());
    // Picked in another room, the box shows whoever speaks for this one.
    screen->select_resident_for_dialogue("chen");
    EXPECT_EQ(text_of("DialogueSpeaker"), "林");
    // A post assignment moves the view, and the box hides again.
    screen->assign_resident_task("chen", "cook");
    EXPECT_EQ(screen->current_room_id, "kitchen");
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(text_of("DialogueSpeaker"), "陈");
    EXPECT_EQ(text_of("DialogueText"), "我去厨房清点食材，把今天的饭准备好。");
    // A resident without a portrait shows the frame with no picture.
    EXPECT_FALSE(
        find_node_as<QWidget>(screen, "ResidentDialogue/Margin/Content/PortraitFrame")->isHidden());
    // lin's picture was shown just before, so this also proves that the portrait is cleared when
    // the speaker changes.
    EXPECT_FALSE(node<TintedPicture>("DialoguePortrait")->has_image());
}

// --- Development panel ---

TEST_F(ShelterView, DevelopmentPanelOnANewGame) {
    start_new_game();
    screen->set_mobile_compact_mode(false);
    auto* panel = node<QWidget>("DevelopmentPanel");
    EXPECT_TRUE(panel->isHidden());
    click("PanelToggle");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(node<QPushButton>("PanelToggle")->text(), "收起");
    // The arrow marks the selected resident, and the other rows get two spaces in its place.
    EXPECT_EQ(text_of("ResidentTaskSummary"), "▶ 陈：待命 · 公共大厅\n  林：休息 · 卧室");

    // "做饭" goes to the speaker, chen, and the view follows to the kitchen.
    click("AssignTask_cook");
    EXPECT_EQ(screen->current_room_id, "kitchen");
    EXPECT_EQ(text_of("ResidentTaskSummary"), "▶ 陈：做饭 · 厨房\n  林：休息 · 卧室");
    EXPECT_EQ(text_of("DialogueSpeaker"), "陈");

    click("PanelToggle");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(node<QPushButton>("PanelToggle")->text(), "调试");
}

TEST_F(ShelterView, DevelopmentPanelRefusalsChangeNothing) {
    start_new_game();
    screen->set_mobile_compact_mode(false);
    click("PanelToggle");
    click("KitchenRoomButton");
    click("SelectResident_yun");
    EXPECT_EQ(screen->selected_resident_id, "yun");  // nobody in the kitchen to fall back to
    // Kept so that the refused assignment can be compared with the whole summary and not just with
    // one resident's row.
    const QString summary = text_of("ResidentTaskSummary");
    click("AssignTask_guard");  // yun is not on the roster
    EXPECT_EQ(screen->current_room_id, "kitchen");
    EXPECT_EQ(text_of("ResidentTaskSummary"), summary);
    EXPECT_EQ(text_of("DialogueSpeaker"), "厨房无人驻留");
}

TEST_F(ShelterView, ChoosingAResidentWhoIsNotHereGivesWayToTheRoomsSpeaker) {
    start_new_game();
    screen->set_mobile_compact_mode(false);
    click("PanelToggle");
    join("mia");
    click("SelectResident_lin");  // lin sleeps in the bedroom; the hall is on screen
    // The choice of lin does not hold: the room's own speaker takes the selection back. That
    // decides who gets the next task, so the guard post below goes to chen and lin goes on
    // resting.
    EXPECT_EQ(screen->selected_resident_id, "chen");
    EXPECT_EQ(text_of("DialogueSpeaker"), "陈");
    click("AssignTask_guard");
    EXPECT_EQ(actor("chen")->task_id(), "guard");
    EXPECT_EQ(actor("lin")->task_id(), "rest");
}

TEST_F(ShelterView, DevelopmentPanelPreviewsAndConditions) {
    start_new_game();
    screen->set_mobile_compact_mode(false);
    click("PanelToggle");
    click("PreviewWeather_snow");
    EXPECT_EQ(screen->applied_weather_id(), "snow");
    click("PreviewWeather_dust_storm");
    EXPECT_EQ(screen->applied_weather_id(), "dust_storm");
    // The number in the button's name picks the state, but the two kinds differ: 1 is DEGRADED for
    // both, while 2 is DAMAGED for roof and entrance and INACTIVE for heating and drainage.
    click("RoofState_2");
    click("EntranceState_1");
    click("HeatingState_1");
    click("DrainageState_2");
    EXPECT_EQ(screen->snapshot.roof_state, StructuralState::DAMAGED);
    EXPECT_EQ(screen->snapshot.entrance_state, StructuralState::DEGRADED);
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::DEGRADED);
    EXPECT_EQ(screen->snapshot.drainage_state, OperationalState::INACTIVE);
    // Heating was set to DEGRADED through the panel above; a push of the real fireplace state
    // overwrites that preview.
    screen->set_fireplace_state(true, true, 4);
    EXPECT_EQ(screen->snapshot.heating_state, OperationalState::ACTIVE);
}
