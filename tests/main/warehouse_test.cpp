// The warehouse tab on a new game: filters and the summary, the item cards and the detail pane,
// the use targets, using items, the reaction to every stock change and the grid's columns.

#include "support/main_screen_game.h"
#include "support/qt_print.h"

#include "items/item_use_effects.h"
#include "shelter/shelter_screen.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"

#include <QGridLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The framework builds a new fixture for each test, so each one begins with its own new game and
// stock changes do not carry over. The helpers read the real widgets, so the tests compare what
// the tab displays.
class WarehouseTest : public ::testing::Test {
protected:
    // Has to be declared before the two references below, which are bound to parts of it while the
    // fixture is being constructed.
    MainScreenGame game;
    MainScreen& main = game.main;
    WarehouseUi& ui = game.main.warehouse_ui;

    void SetUp() override {
        main.select_tab(MainScreen::TAB_WAREHOUSE);
        // Opening the tab may already have produced messages or saves. Clearing them here means
        // that whatever a test finds in the logs comes from its own actions.
        game.clear_logs();
    }

    // Finds the button by object name and sends it a real mouse click, so a disabled button does
    // not react. Tests that need the action regardless call the screen's method directly.
    void click(const QString& name) {
        auto* button = game.child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Reads the cards in the order the grid holds them, which makes the comparisons sensitive to
    // sorting.
    QStringList shown_items() const {
        QStringList ids;
        for (int i = 0; i < ui.warehouse_item_grid->count(); ++i) {
            // A grid entry can be a spacer without a widget, and the empty shelf's label is no
            // item card, so both are passed over. For a card the five characters of the prefix are
            // cut off: "Item_cloth" gives "cloth".
            QWidget* cell = ui.warehouse_item_grid->itemAt(i)->widget();
            if (cell && cell->objectName().startsWith(QStringLiteral("Item_")))
                ids << cell->objectName().mid(5);
        }
        return ids;
    }
    QString summary() const { return ui.warehouse_summary->text(); }
    QString title() const { return ui.detail_title->text(); }
    QString note() const { return ui.detail_use_note->text(); }
    KitButton* use_button() const { return ui.use_item_button; }
    // Asks for the quantity at the moment of the call, so it empties the stock whatever was used
    // or added before.
    void remove_all(const QString& item_id) {
        game.inventory->remove_item(item_id, game.inventory->get_quantity(item_id));
    }
};

// The starting stock: 3 water, 2 cans, 1 bar, 2 firewood, 2 bandages, 3 planks, 4 scrap metal,
// 2 cloth, 1 crowbar, 1 knife: 22.30 kg in all.
TEST_F(WarehouseTest, EachFilterShowsItsCategoriesAndTheWeightOfTheWholeStock) {
    struct Case {
        const char* button;
        const char* filter;
        QStringList items;
    };
    // Items stand in alphabetical order of their ids, the order in which the grid must show them.
    // The full list comes last, so the loop ends with all cards present.
    const QList<Case> cases = {
        {"FilterFoodWater", "food_water", {"canned_food", "clean_water", "energy_bar"}},
        {"FilterMedical", "medical", {"bandage"}},
        {"FilterMaterials", "materials", {"cloth", "firewood", "scrap_metal", "wood_plank"}},
        {"FilterEquipment", "equipment", {"crowbar", "kitchen_knife"}},
        {"FilterAll",
         "all",
         {"bandage", "canned_food", "clean_water", "cloth", "crowbar", "energy_bar", "firewood",
          "kitchen_knife", "scrap_metal", "wood_plank"}},
    };
    // Carries the selection from one filter to the next. It runs bandage, canned_food, bandage,
    // cloth, crowbar, and stays on crowbar at the end because the full list contains it.
    QString shown_before = main.selected_item_id;
    EXPECT_EQ(shown_before, QStringLiteral("bandage"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(main.warehouse_filter, QString::fromLatin1(c.filter));
        EXPECT_EQ(shown_items(), c.items);
        // The number of kinds follows the filter but the weight does not: the medical filter reads
        // 1 kind and still 22.30 kg.
        EXPECT_EQ(summary(), QStringLiteral("%1 类 · 22.30 kg").arg(c.items.size()));
        // The selection follows the filter to its first item, unless the filter keeps it.
        EXPECT_EQ(main.selected_item_id,
                  c.items.contains(shown_before) ? shown_before : c.items.first());
        shown_before = main.selected_item_id;
        // Exactly the active filter's button may have brass text; the comparison fails both for a
        // missing highlight and for one left behind on the previous filter.
        for (auto it = ui.filter_buttons.cbegin(); it != ui.filter_buttons.cend(); ++it)
            EXPECT_EQ(it.value()->text_color(KitButton::Face::Normal) == MainScreen::COLOR_BRASS,
                      it.key() == main.warehouse_filter);
        game.grab(QStringLiteral("warehouse_%1").arg(QString::fromLatin1(c.filter)));
    }
    EXPECT_EQ(ui.warehouse_item_buttons.value("clean_water")->text(),
              QStringLiteral("净水  ×3\n饮水"));
    // Browsing changes no stock, so switching filters and moving the selection must neither show a
    // message nor trigger a save.
    EXPECT_TRUE(game.toasts.isEmpty());
    EXPECT_TRUE(game.auto_saves.isEmpty());
}

TEST_F(WarehouseTest, AnUnknownFilterIsIgnoredAndASelectionTheFilterKeepsStays) {
    main._select_warehouse_item(QStringLiteral("firewood"));
    // No such filter exists, although it looks plausible. The request has to leave the current
    // filter in place and not produce an empty shelf.
    main._set_warehouse_filter(QStringLiteral("weapons"));
    EXPECT_EQ(main.warehouse_filter, QStringLiteral("all"));
    click(QStringLiteral("FilterMaterials"));
    // Firewood is not the first material, cloth is, so this tells a kept selection apart from one
    // that was reset.
    EXPECT_EQ(main.selected_item_id, QStringLiteral("firewood"));
    EXPECT_EQ(title(), QStringLiteral("柴火 × 2"));
    // Two pieces at 1.50 kg each give the 3.00 kg total.
    EXPECT_EQ(ui.detail_meta->text(), QStringLiteral("燃料 · 单件 1.50 kg · 总重 3.00 kg"));
    EXPECT_EQ(note(), QStringLiteral("用途：用于发电、供暖等设施运转。该物品不能直接消耗。"));
    // Fuel cannot be consumed by a resident, so the button is disabled with its own text and the
    // row of targets disappears.
    EXPECT_FALSE(use_button()->isEnabled());
    EXPECT_EQ(use_button()->text(), QStringLiteral("不可直接使用"));
    EXPECT_TRUE(ui.warehouse_target_row->isHidden());
}

TEST_F(WarehouseTest, AnEmptyFilterShowsTheEmptyShelf) {
    // Bandages are the only medical item in the starting stock and also the selected one, so both
    // the filter's list and the selection lose their content.
    remove_all(QStringLiteral("bandage"));
    click(QStringLiteral("FilterMedical"));
    EXPECT_TRUE(shown_items().isEmpty());
    auto* empty = game.child<KitLabel>(QStringLiteral("WarehouseEmptyLabel"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("该分类暂无物品。"));
    // The two bandages weighed 0.20 kg together, hence 22.10 instead of 22.30; the weight still
    // counts the whole stock although no kind is listed.
    EXPECT_EQ(summary(), QStringLiteral("0 类 · 22.10 kg"));
    // With no item to fall back on the selection becomes empty, and the pane has to clear the
    // fields of the item shown before.
    EXPECT_EQ(main.selected_item_id, QString());
    EXPECT_EQ(title(), QStringLiteral("货架为空"));
    EXPECT_EQ(ui.detail_meta->text(), QString());
    EXPECT_EQ(ui.detail_description->text(), QStringLiteral("当前分类没有可检查的物资。"));
    EXPECT_EQ(note(), QString());
    EXPECT_FALSE(use_button()->isEnabled());
    EXPECT_EQ(use_button()->text(), QStringLiteral("暂无可用物资"));
    EXPECT_TRUE(ui.warehouse_target_title->isHidden());
    EXPECT_TRUE(ui.vitals_label->isHidden());
    game.grab(QStringLiteral("warehouse_medical_empty"));
}

TEST_F(WarehouseTest, EffectTextsTakeEachNonZeroEffectInOrderWithItsSign) {
    struct Case {
        ItemUseEffects effects;
        const char* text;
    };
    // The four numbers are hydration, satiety, energy and health. The last row shows that an
    // effect is judged before rounding: -0.4 is not zero, so it is listed, as -0 with its sign,
    // and 44.6 becomes +45. All zeros give an empty text.
    const QList<Case> cases = {
        {{20.0, 0.0, 0.0, -5.0}, "水分 +20、健康 -5"},
        {{0.0, 12.0, 15.0, 0.0}, "饱食 +12、精力 +15"},
        {{0.0, 0.0, 0.0, 0.0}, ""},
        {{-0.4, 0.0, 0.0, 44.6}, "水分 -0、健康 +45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(main._effect_description(c.effects), QString::fromUtf8(c.text));
    const QList<QPair<QString, QString>> uses = {
        {"building", "用于设施建造、升级与维修"}, {"parts", "用于设施建造、升级与维修"},
        {"fuel", "用于发电、供暖等设施运转"},     {"tool", "用于工作与探索能力加成"},
        {"weapon", "用于外出防身或居民装备"},     {"core", "在基础工作台进行一次永久用途选择"},
        {"mystery", "用于庇护所后续生产"}};
    // The last category is unknown to the screen and must get the general text about later
    // production.
    for (const auto& [category, text] : uses) EXPECT_EQ(main._non_consumable_use(category), text);
}

TEST_F(WarehouseTest, MedicalNotesSayWhatHelpsTheDying) {
    // None of these three is in the starting stock, so they are added before being selected.
    game.inventory->add_item(QStringLiteral("first_aid_kit"), 1);
    game.inventory->add_item(QStringLiteral("antibiotics"), 1);
    game.inventory->add_item(QStringLiteral("dirty_water"), 1);
    main._select_warehouse_item(QStringLiteral("first_aid_kit"));
    EXPECT_EQ(note(), QStringLiteral("用途：健康 +40；可解除濒死并恢复至25健康"));
    main._select_warehouse_item(QStringLiteral("antibiotics"));
    EXPECT_EQ(note(), QStringLiteral("用途：健康 +45；不能解除濒死"));
    main._select_warehouse_item(QStringLiteral("bandage"));
    EXPECT_EQ(note(), QStringLiteral("用途：健康 +12；不能解除濒死"));
    main._select_warehouse_item(QStringLiteral("dirty_water"));
    // Dirty water costs health but is not a medical item, so its note lists the effects without a
    // word about the dying.
    EXPECT_EQ(note(), QStringLiteral("用途：水分 +20、健康 -8"));
    // No target has been chosen in this test, so lin is the one offered by default.
    EXPECT_EQ(use_button()->text(), QStringLiteral("给林使用"));
    EXPECT_TRUE(use_button()->isEnabled());
    EXPECT_FALSE(ui.warehouse_target_row->isHidden());
}

TEST_F(WarehouseTest, TheTrackedProjectMarksTheMaterialsItStillMisses) {
    // Leaves 1 of the 2 pieces. The tracked project then lacks 1, as the note below says, so it
    // needs 2 in all. The 3 planks are enough and get no mark.
    game.inventory->remove_item(QStringLiteral("cloth"), 1);
    EXPECT_EQ(ui.warehouse_item_buttons.value("cloth")->text(),
              QStringLiteral("布料  ×1\n建材 · ★工程"));
    EXPECT_EQ(ui.warehouse_item_buttons.value("wood_plank")->text(),
              QStringLiteral("木板  ×3\n建材"));
    main._select_warehouse_item(QStringLiteral("cloth"));
    EXPECT_EQ(note(), QStringLiteral("用途：用于设施建造、升级与维修。该物品不能直接消耗。\n"
                                     "当前工程：雨水收集设施还缺 1"));
    // Wood and scrap are neither selected nor missing, so they show the ordinary border against
    // which the other two colours are told apart.
    EXPECT_EQ(ui.warehouse_item_buttons.value("wood_plank")
                  ->face(KitButton::Face::Normal)
                  .border,
              QColor(0x414846));
    EXPECT_EQ(ui.warehouse_item_buttons.value("scrap_metal")
                  ->face(KitButton::Face::Normal)
                  .border,
              QColor(0x414846));
    // Cloth is both selected and missing here, and the selection's colour wins over the project's.
    EXPECT_EQ(ui.warehouse_item_buttons.value("cloth")->face(KitButton::Face::Normal).border,
              MainScreen::COLOR_BRASS);  // selected
    // Moving the selection away uncovers the project's border on the cloth card.
    main._select_warehouse_item(QStringLiteral("wood_plank"));
    EXPECT_EQ(ui.warehouse_item_buttons.value("cloth")->face(KitButton::Face::Normal).border,
              QColor(0x756747));
}

TEST_F(WarehouseTest, TargetsFollowTheVitalsRecordsAndTheDyingTakeOnlyAFirstAidKit) {
    // A button is made for each possible resident in advance and only those with vitals are shown,
    // so a recruit needs no new button, just a visible one.
    EXPECT_EQ(ui.warehouse_resident_buttons.size(), 21);
    for (auto it = ui.warehouse_resident_buttons.cbegin();
         it != ui.warehouse_resident_buttons.cend(); ++it)
        EXPECT_EQ(!it.value()->isHidden(), game.resident(it.key()) != nullptr)
            << it.key().toStdString();
    game.inventory->add_item(QStringLiteral("first_aid_kit"), 1);
    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    // Takes off far more health than chen has. Should that alone not leave the dying state set,
    // the next line enters it explicitly, and the assertion after it makes sure of the starting
    // point.
    chen->change_health(-200.0);
    if (!chen->is_dying) chen->enter_dying(3, QStringLiteral("test"));
    ASSERT_TRUE(chen->is_dying);
    click(QStringLiteral("UseTarget_chen"));
    EXPECT_EQ(main.selected_warehouse_resident_id, QStringLiteral("chen"));
    EXPECT_EQ(ui.vitals_label->text().section('\n', 0, 0), QStringLiteral("陈状态 · 濒死"));
    for (const QString& item : {QStringLiteral("bandage"), QStringLiteral("clean_water"),
                                QStringLiteral("first_aid_kit")}) {
        main._select_warehouse_item(item);
        // The button keeps naming chen in all three cases; only its enabled state tells that a
        // bandage or water cannot be used on somebody dying.
        EXPECT_EQ(use_button()->isEnabled(), item == QStringLiteral("first_aid_kit"))
            << item.toStdString();
        EXPECT_EQ(use_button()->text(), QStringLiteral("给陈使用"));
    }
    // Choosing a target and items came before this, so the logs are cleared to make the message
    // and the save below belong to the use alone.
    game.clear_logs();
    click(QStringLiteral("UseItemButton"));
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("first_aid_kit")), 0);
    EXPECT_FALSE(game.resident(QStringLiteral("chen"))->is_dying);
    // A rescue sets health to 25 and does not add the kit's usual 40, in line with the note tested
    // above.
    EXPECT_DOUBLE_EQ(game.resident(QStringLiteral("chen"))->health, 25.0);
    ASSERT_FALSE(game.toasts.isEmpty());
    EXPECT_EQ(game.toasts.last(), QStringLiteral("陈 已使用急救包"));
    // The kit is gone: the selection moves to the first item left.
    EXPECT_FALSE(ui.warehouse_item_buttons.contains(QStringLiteral("first_aid_kit")));
    // The used-up kit was selected, so the selection falls to the first id of the full list.
    EXPECT_EQ(main.selected_item_id, QStringLiteral("bandage"));
    EXPECT_TRUE(game.auto_saves.contains(QStringLiteral("inventory")));

    // Changes the record directly, without the screen; chen is then selected again so that the
    // pane is read after the change.
    game.resident(QStringLiteral("chen"))->mark_dead();
    main._select_warehouse_resident_card(QStringLiteral("chen"));
    EXPECT_EQ(ui.vitals_label->text().section('\n', 0, 0), QStringLiteral("陈状态 · 已死亡"));
    for (const QString& item : {QStringLiteral("bandage"), QStringLiteral("clean_water")}) {
        main._select_warehouse_item(item);
        EXPECT_FALSE(use_button()->isEnabled()) << item.toStdString();
    }
    game.clear_logs();
    // Called directly because the button is disabled. The method has to refuse by itself: one
    // message, and the water selected last stays at 3.
    main._use_selected_item();
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("该物品当前无法使用")});
    EXPECT_EQ(game.inventory->get_quantity(QStringLiteral("clean_water")), 3);
}

TEST_F(WarehouseTest, UsingTheLastUnitMovesTheSelectionOrEmptiesTheShelf) {
    ResidentVitals* lin = game.resident(QStringLiteral("lin"));
    // Leaves room for the full gain, so an upper limit on satiety cannot shorten the +12 checked
    // below.
    lin->change_satiety(-30);
    click(QStringLiteral("FilterFoodWater"));
    main._select_warehouse_item(QStringLiteral("energy_bar"));
    // The 3 is a field width: the rounded values are padded on the left to three characters, so 70
    // takes the same space as 100.
    EXPECT_EQ(ui.vitals_label->text(),
              QStringLiteral("林状态 · 良好\n水分 %1   饱食 %2\n精力 %3   健康 %4")
                  .arg(qRound(lin->hydration), 3)
                  .arg(qRound(lin->satiety), 3)
                  .arg(qRound(lin->energy), 3)
                  .arg(qRound(lin->health), 3));
    // Kept before the click so the gain is measured as a difference, independent of the resident's
    // starting value.
    const double satiety = lin->satiety;
    click(QStringLiteral("UseItemButton"));
    EXPECT_DOUBLE_EQ(lin->satiety, satiety + 12.0);
    EXPECT_EQ(game.toasts.last(), QStringLiteral("林 已使用能量棒"));
    EXPECT_EQ(shown_items(), (QStringList{"canned_food", "clean_water"}));
    // The only energy bar is gone, so the selection moves to the first item of the active filter,
    // not of the whole stock.
    EXPECT_EQ(main.selected_item_id, QStringLiteral("canned_food"));
    EXPECT_EQ(title(), QStringLiteral("罐头 × 2"));

    click(QStringLiteral("FilterMedical"));
    // The stock holds two bandages. The first use leaves one with the selection unchanged, and the
    // second takes the last one and empties the shelf.
    click(QStringLiteral("UseItemButton"));
    click(QStringLiteral("UseItemButton"));
    EXPECT_TRUE(shown_items().isEmpty());
    EXPECT_EQ(title(), QStringLiteral("货架为空"));
    EXPECT_FALSE(use_button()->isEnabled());
}

TEST_F(WarehouseTest, StockChangesReachGoalsFireplaceAndTheOpenTab) {
    // The card has to appear without a change of tab or filter, since the warehouse is already
    // open.
    game.inventory->add_item(QStringLiteral("perception_core"), 2);
    EXPECT_TRUE(ui.warehouse_item_buttons.contains(QStringLiteral("perception_core")));
    EXPECT_EQ(game.auto_saves.first(), QStringLiteral("inventory"));
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("owned_perception_core")), 2);
    game.inventory->remove_item(QStringLiteral("perception_core"), 1);
    // One core has been removed, yet the goal still reads 2: progress keeps the highest count
    // owned and does not fall with the stock.
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("owned_perception_core")), 2);

    // Firewood running out puts the wanted fire out at once, whatever the tab.
    main.select_tab(MainScreen::TAB_SHELTER);
    // The fire is requested while there is still firewood, so that what follows is a lit fire
    // losing its fuel.
    game.climate->set_fireplace_requested(true, game.inventory);
    remove_all(QStringLiteral("firewood"));
    EXPECT_FALSE(game.climate->fireplace_lit());
    // The screen keeps its own firewood count and lit flag, and both must follow the climate
    // without the tab being opened again.
    EXPECT_EQ(main.shelter_screen->fireplace_firewood_count, 0);
    EXPECT_FALSE(main.shelter_screen->fireplace_visibly_lit);
}

TEST_F(WarehouseTest, TheGridHasThreeColumnsFromNineHundredPixels) {
    // 900 and 899 lie on either side of the limit. Going from three columns to one and back to
    // three also shows that the grid is laid out again in both directions.
    for (const auto& [width, columns] : QList<QPair<int, int>>{{900, 3}, {899, 1}, {1280, 3}}) {
        game.grab(QStringLiteral("warehouse_all_%1").arg(width), QSize(width, 1920));
        // Stops the test if the view did not take the requested width, because the column checks
        // would then say nothing about it.
        ASSERT_EQ(ui.warehouse_view->width(), width);
        EXPECT_EQ(ui.warehouse_grid_columns, columns) << width;
        // The second card sits beside the first, or under it.
        int row = -1, column = -1, rows = 0, spans = 0;
        // Index 1 is the second card. With three columns it must be at row 0, column 1, and with
        // one column at row 1, column 0.
        ui.warehouse_item_grid->getItemPosition(1, &row, &column, &rows, &spans);
        EXPECT_EQ(column, columns == 3 ? 1 : 0) << width;
        EXPECT_EQ(row, columns == 3 ? 0 : 1) << width;
    }
}

TEST_F(WarehouseTest, TheBackButtonReturnsToTheShelterAndTheShelterStaysBeneath) {
    // isVisible() is false for a child whose window is not shown, so the first check counts only
    // if the main screen is on display. The second reads the view's own hidden flag, which works
    // in either case.
    EXPECT_TRUE(ui.warehouse_view->isVisible() || !main.isVisible());
    EXPECT_FALSE(ui.warehouse_view->isHidden());
    // The shelter screen is not hidden while the warehouse is open, so going back only has to hide
    // the warehouse view.
    EXPECT_FALSE(main.shelter_screen->isHidden());
    click(QStringLiteral("WarehouseBackButton"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_TRUE(ui.warehouse_view->isHidden());
}

TEST(WarehouseShots, WideAndLargeText) {
    // Builds its own game and does not use the fixture, whose game takes the default arguments.
    MainScreenGame game(ShelterWorld::NEW_GAME_WEATHER_SEED, {false, true, false});
    game.main.select_tab(MainScreen::TAB_WAREHOUSE);
    game.grab(QStringLiteral("warehouse_all_large_text"));
    game.grab(QStringLiteral("warehouse_all_wide_large_text"), QSize(1600, 1920));
    // Large text is switched off in the running game, so the last picture also goes through a
    // change of text size on an already built tab.
    game.main.set_large_text_enabled(false);
    game.main._set_warehouse_filter(QStringLiteral("food_water"));
    const QImage wide = game.grab(QStringLiteral("warehouse_food_water_wide"), QSize(1600, 1920));
    // The check is only that a picture was made; nothing in the image itself is compared here.
    EXPECT_FALSE(wide.isNull());
}

}  // namespace
