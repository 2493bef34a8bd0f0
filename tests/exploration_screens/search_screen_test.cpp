/*
 * Drives the exploration search screen without a visible game: each test hands it a location and
 * stage snapshots, then reads its child widgets back by object name. The staged tests take their
 * snapshots from a session started through the exploration manager, while the edge cases use
 * records written by hand. Clicks are simulated and watched with signal spies. The screen only
 * raises requests, so the test itself moves the session on and passes the next snapshot to the
 * screen. The last test walks such a trip again, at two widths and two text sizes, and saves a
 * picture of each phase.
 */
#include "exploration/exploration_manager.h"
#include "exploration/exploration_search_screen.h"
#include "exploration/exploration_stage_catalog.h"
#include "exploration_screens/screen_test_support.h"
#include "items/item_catalog.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/mobile_scroll_support.h"
#include "ui/pointer_mode.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include "common/game_data.h"
#include "support/headless_game.h"
#include "support/qt_print.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Passed to configure as plain text and expected back unchanged after the distance in the
// LocationMeta line.
const QString INTEL = QStringLiteral("危险 1/5 · 遭遇风险 约 8–18%");

// Searches the whole tree below root. The result is null when the name is missing or the widget is
// not a T, and many callers use it unchecked, so a renamed child crashes those tests instead of
// failing a comparison.
template <class T = QWidget>
T* child(QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

// Tries a label first, then a button. If neither exists, the returned marker carries the name, so
// the failed comparison says which child is absent.
QString text_of(QWidget& root, const char* name) {
    if (auto* label = child<QLabel>(root, QLatin1String(name))) return label->text();
    if (auto* button = child<QPushButton>(root, QLatin1String(name))) return button->text();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// The stage choice buttons in the order shown.
QStringList choice_names(QWidget& screen) {
    QStringList names;
    // The layout is read rather than the child list, because replaced buttons can remain children
    // until their deferred deletion runs, although they have already left the column.
    QLayout* column = child(screen, QStringLiteral("StageChoices"))->layout();
    for (int i = 0; i < column->count(); ++i) {
        // Spacers and nested layouts have no widget and are skipped.
        if (QWidget* widget = column->itemAt(i)->widget()) names << widget->objectName();
    }
    return names;
}

// Builds the object names the screen should give its choice buttons, in snapshot order, so that
// the result compares directly with choice_names. The name is a fixed prefix plus the option id:
// "leave_now" becomes "StageChoice_leave_now".
QStringList option_ids(const Record& snapshot) {
    QStringList ids;
    for (const Record& option : rec::get_list(snapshot, "options"))
        ids << QStringLiteral("StageChoice_") + rec::get_text(option, "id");
    return ids;
}

// What the panel shows, in the columns of its phase table.
struct Look {
    QString status;
    // Stands for both visible and enabled: a hidden search button must also be disabled.
    bool search_shown;
    bool choices_shown;
    // Covers the loot header, the scroll area and the weight label, which appear and disappear
    // together.
    bool loot_shown;
    // Covers the select-all and return buttons. They stay in place in each phase, so only their
    // enabled state is compared.
    bool carry_enabled;
};

// Uses isHidden, which reports the widget's own flag. These tests do not show the screen, and
// isVisible would be false for every child of a window that is not shown.
void expect_look(QWidget& screen, const Look& look, const char* where) {
    SCOPED_TRACE(where);
    auto* search = child<QPushButton>(screen, QStringLiteral("SearchButton"));
    EXPECT_EQ(text_of(screen, "SearchStatus"), look.status);
    EXPECT_EQ(!search->isHidden(), look.search_shown);
    EXPECT_EQ(search->isEnabled(), look.search_shown);
    EXPECT_EQ(!child(screen, QStringLiteral("StageChoices"))->isHidden(), look.choices_shown);
    for (const char* name : {"LootHeader", "LootScroll", "WeightLabel"})
        EXPECT_EQ(!child(screen, QLatin1String(name))->isHidden(), look.loot_shown) << name;
    EXPECT_EQ(child(screen, QStringLiteral("SelectAllButton"))->isEnabled(), look.carry_enabled);
    EXPECT_EQ(child(screen, QStringLiteral("ReturnButton"))->isEnabled(), look.carry_enabled);
}

// Light text on a flat face with a 1 px border and 4 px corners; brass when pressed.
void expect_action_look(const KitButton* button) {
    // The button is used straight away, so a failed cast or lookup at the caller ends here as a
    // null access.
    SCOPED_TRACE(button->objectName().toStdString());
    const StyleBox& normal = button->face(KitButton::Face::Normal);
    EXPECT_EQ(normal.border_width, QMargins(1, 1, 1, 1));
    EXPECT_EQ(normal.radius, CornerRadii::all(4));
    EXPECT_EQ(normal.content_margin, QMargins(14, 8, 14, 8));
    EXPECT_EQ(button->face(KitButton::Face::Pressed).background, QColor(0xb79959));
    EXPECT_EQ(button->text_color(KitButton::Face::Hover), QColor(Qt::white));
    // Lightness runs from 0 to 255, so below 60 means dark text, readable on the brass face.
    EXPECT_LT(button->text_color(KitButton::Face::Pressed).lightness(), 60);
    // Compared with the normal face instead of a fixed colour: any shade passes as long as
    // disabled is darker.
    EXPECT_LT(button->face(KitButton::Face::Disabled).background.lightness(),
              normal.background.lightness());
}

// Each test gets its own game and its own screen, so trips and stage changes do not carry over
// between tests.
class SearchScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        supermarket = LocationDefinition::find_in(game.world.locations, "supermarket");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without checking it.
        ASSERT_NE(supermarket, nullptr);
        screen.resize(1080, 1636);
    }

    // Starts a trip and brings the screen to its first stage. When the manager gives no session,
    // the screen stays unconfigured and null is returned, so callers must check the result before
    // using it.
    ExplorationSession* depart(const QString& location_id = QStringLiteral("supermarket")) {
        const LocationDefinition* location =
            LocationDefinition::find_in(game.world.locations, location_id);
        ExplorationSession* session = game.world.exploration_manager->start_exploration(
            location, 12.0, 20260718, Record::object(), QStringLiteral("lin"),
            {QStringLiteral("lin")});
        if (session) {
            screen.configure(location, QStringLiteral("林"),
                             game.world.exploration_manager->get_resource_level(location), 12.0,
                             INTEL, session->encounter_triggered);
            // Comes after configure because configure writes the arrival status, which the stage's
            // own status then has to replace.
            screen.set_stage(session->stage_snapshot());
        }
        return session;
    }

    // Members are destroyed in reverse order, so the screen goes before the game whose location it
    // was configured with. Keep the game declared first.
    HeadlessGame game;
    const LocationDefinition* supermarket = nullptr;
    ExplorationSearchScreen screen;
};

// Exactly one match per name matters because the lookups in these tests return the first hit: a
// duplicate would let them check the wrong widget unnoticed.
TEST_F(SearchScreenTest, LayoutHoldsEveryNamedChildAndTheFourPublicWidgets) {
    for (const char* name : {"LocationTitle", "ExplorerLabel", "LocationImage", "LocationMeta",
                             "ResourceBar", "ResourceLabel", "SearchStatus", "SearchButton",
                             "StageChoices", "LootHeader", "LootScroll", "LootList", "WeightLabel",
                             "SelectAllButton", "ReturnButton", "AbandonButton"}) {
        EXPECT_EQ(screen.findChildren<QWidget*>(QLatin1String(name)).size(), 1) << name;
    }
    // The public pointers must be the very objects found by name, so that text or state set
    // through one is seen through the other.
    EXPECT_EQ(screen.loot_list, child(screen, QStringLiteral("LootList")));
    EXPECT_EQ(screen.weight_label, child<KitLabel>(screen, QStringLiteral("WeightLabel")));
    EXPECT_EQ(screen.return_button, child<KitButton>(screen, QStringLiteral("ReturnButton")));
    EXPECT_EQ(screen.select_all_button,
              child<KitButton>(screen, QStringLiteral("SelectAllButton")));
    // Loot rows are added through this layout without a null check, so it has to exist as soon as
    // the screen is built.
    ASSERT_NE(screen.loot_list->layout(), nullptr);
    auto* bar = child<QProgressBar>(screen, QStringLiteral("ResourceBar"));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    // Read before any configure call. This is the short sentence; once configured without an
    // encounter, the screen puts a warning in front of it.
    EXPECT_EQ(screen.arrival_status(), QStringLiteral("已抵达现场。搜索后才会发现物资。"));
}

TEST_F(SearchScreenTest, ConfigureWritesEveryLineAndAnAbsentLocationChangesNothing) {
    screen.configure(supermarket, QStringLiteral("林、陈"), 62.5, 13.5, INTEL, false);
    EXPECT_EQ(text_of(screen, "LocationTitle"), QStringLiteral("社区小超市"));
    EXPECT_EQ(text_of(screen, "ExplorerLabel"), QStringLiteral("搜索人员：林、陈"));
    EXPECT_EQ(text_of(screen, "LocationMeta"), QStringLiteral("距离 1.2 km · ") + INTEL);
    // 62.5 shows as 63, and the label on the next line must agree. Truncating, or rounding halves
    // to the even number, would give 62.
    EXPECT_EQ(child<QProgressBar>(screen, QStringLiteral("ResourceBar"))->value(), 63);
    EXPECT_EQ(text_of(screen, "ResourceLabel"), QStringLiteral("地点物资：一般 · 63%"));
    // The cost is rounded the same way for display: 13.5 becomes 14.
    EXPECT_EQ(text_of(screen, "SearchButton"), QStringLiteral("搜索物资（消耗 14 精力）"));
    expect_look(screen,
                {QStringLiteral("暂未发现敌踪，但这里远谈不上安全。搜索后才会发现物资。"), true,
                 false, true, false},
                "arrived, no encounter");

    // A level of zero has a word of its own, and the last argument switches the arrival text to
    // the encounter version.
    screen.configure(supermarket, QStringLiteral("林"), 0.0, 12.0, INTEL, true);
    EXPECT_EQ(text_of(screen, "ResourceLabel"), QStringLiteral("地点物资：枯竭 · 0%"));
    EXPECT_EQ(text_of(screen, "SearchButton"), QStringLiteral("搜索物资（消耗 12 精力）"));
    EXPECT_EQ(text_of(screen, "SearchStatus"),
              QStringLiteral("途中遭遇敌对生物。即使击退它们，搜索时也必须保持警惕。"));

    // Moves the screen away from its arrival state first. If the null location below were not
    // ignored, the status would change back and the return button would be disabled.
    screen.set_searched(true);
    screen.configure(nullptr, QStringLiteral("陈"), 90.0, 30.0, QStringLiteral("?"), false);
    EXPECT_EQ(text_of(screen, "ExplorerLabel"), QStringLiteral("搜索人员：林"));
    EXPECT_EQ(text_of(screen, "ResourceLabel"), QStringLiteral("地点物资：枯竭 · 0%"));
    EXPECT_EQ(text_of(screen, "SearchStatus"), QStringLiteral("搜索完成，请挑选要带回的物资"));
    EXPECT_TRUE(screen.return_button->isEnabled());
}

TEST_F(SearchScreenTest, APictureThatIsMissingShowsNothingRatherThanThePreviousOne) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir().mkpath(root.path() + "/assets/game/locations");
    // The odd size of 32 by 20 identifies this picture when it is read back from the widget.
    QImage png(32, 20, QImage::Format_RGB32);
    png.fill(Qt::darkYellow);
    ASSERT_TRUE(png.save(root.path() + "/assets/game/locations/here.png"));
    // The data root and the texture cache are shared by the whole process. The cache is emptied
    // along with the move so that pictures loaded under the former root cannot answer for the new
    // one.
    GameData::set_root(root.path());
    TextureCache::shared().clear();

    // Works on copies, so the image paths can be changed without touching the game's own
    // locations.
    LocationDefinition here = *supermarket;
    here.image_path = QStringLiteral("assets/game/locations/here.png");
    LocationDefinition gone = *supermarket;
    gone.image_path = QStringLiteral("assets/game/locations/gone.png");
    auto* picture = child<TintedPicture>(screen, QStringLiteral("LocationImage"));

    screen.configure(&here, QStringLiteral("林"), 50, 12, INTEL, false);
    EXPECT_EQ(picture->image().size(), QSize(32, 20));
    screen.configure(&gone, QStringLiteral("林"), 50, 12, INTEL, false);
    EXPECT_FALSE(picture->has_image());
    // Puts the picture back first; otherwise the empty path below would have nothing to clear and
    // the check would pass by itself.
    screen.configure(&here, QStringLiteral("林"), 50, 12, INTEL, false);
    // Changes the same object the screen was just given, so the screen has to read the path again
    // and cannot rely on having seen this pointer before.
    here.image_path.clear();
    screen.configure(&here, QStringLiteral("林"), 50, 12, INTEL, false);
    EXPECT_FALSE(picture->has_image());
    // Undoes the move before the temporary folder is deleted at the end of the scope. The fatal
    // checks all stand before the root is changed, so none of them can skip this step.
    test_paths::use_source_data();
    TextureCache::shared().clear();
}

TEST_F(SearchScreenTest, RowsAddedToTheLootListScrollTheListWhenDragged) {
    auto* scroll = child<QScrollArea>(screen, QStringLiteral("LootScroll"));
    EXPECT_EQ(MobileScrollSupport::drag_deadzone(scroll),
              MobileScrollSupport::TOUCH_SCROLL_DEADZONE);

    // Built the way the loot refresh builds rows: parented first, its buttons added after.
    auto* row = new QWidget(screen.loot_list);
    row->setObjectName(QStringLiteral("LootRow_canned_food"));
    auto* layout = new QHBoxLayout(row);
    auto* more = new QPushButton(QStringLiteral("+"), row);
    layout->addWidget(more);
    screen.loot_list->layout()->addWidget(row);
    // The button does not pass the pointer on yet: the change is made later, from the event loop.
    // That delay is what lets it reach buttons added to a row after the row got its parent.
    EXPECT_NE(pointer_mode::of(more), PointerMode::Pass);
    QCoreApplication::processEvents();
    EXPECT_EQ(pointer_mode::of(more), PointerMode::Pass);
    EXPECT_EQ(pointer_mode::of(row), PointerMode::Pass);
}

TEST_F(SearchScreenTest, AStagedTripWalksThroughEveryPhaseOfARealSession) {
    ExplorationSession* session = depart();
    ASSERT_NE(session, nullptr);
    // Without staged exploration, set_stage would take its other path and the phases below would
    // not appear.
    ASSERT_TRUE(session->uses_staged_exploration());
    // The spies start after departure, so they record just what the clicks cause.
    QSignalSpy choices(&screen, &ExplorationSearchScreen::stage_choice_requested);
    QSignalSpy searches(&screen, &ExplorationSearchScreen::search_requested);

    // Approach: the routes, never the arrival status.
    Record snapshot = session->stage_snapshot();
    expect_look(screen, {QStringLiteral("先判断现场，再选择进入路线。"), false, true, false, false},
                "approach");
    ASSERT_EQ(choice_names(screen), option_ids(snapshot));
    // Fatal, because the next line takes the first option by index.
    ASSERT_EQ(choice_names(screen).size(), 2);
    const Record route = rec::get_list(snapshot, "options")[0];
    const QString route_id = rec::get_text(route, "id");
    auto* route_button = child<QPushButton>(screen, QStringLiteral("StageChoice_") + route_id);
    EXPECT_EQ(route_button->text(),
              rec::get_text(route, "title") + "\n" + rec::get_text(route, "summary"));
    EXPECT_EQ(route_button->toolTip(), rec::get_text(route, "description"));
    EXPECT_EQ(route_button->font().pixelSize(), 20);
    EXPECT_GE(route_button->minimumHeight(), 76);
    expect_action_look(qobject_cast<KitButton*>(route_button));
    // The screen knows a snapshot, not the session, so a click can only raise the request. The
    // route is taken below, when the test calls choose_stage_option itself.
    QTest::mouseClick(route_button, Qt::LeftButton);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.at(0).at(0).toString(), route_id);

    // Search: the button alone.
    ASSERT_FALSE(session->choose_stage_option(route_id).empty());
    screen.set_stage(session->stage_snapshot());
    expect_look(screen,
                {QStringLiteral("路线已确定。处理遭遇后搜索外围。"), true, false, false, false},
                "search");
    EXPECT_TRUE(choice_names(screen).isEmpty());
    QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("SearchButton")), Qt::LeftButton);
    EXPECT_EQ(searches.size(), 1);

    // Depth choice: leave or go deeper, over what was found so far.
    ASSERT_TRUE(session->search());
    screen.set_stage(session->stage_snapshot());
    expect_look(screen,
                {QStringLiteral("外围已有收获：现在离开，或带着这些物资继续冒险。"), false, true,
                 true, false},
                "depth choice");
    // Compared with a fresh snapshot, since the options now differ from the routes offered on
    // approach.
    EXPECT_EQ(choice_names(screen), option_ids(session->stage_snapshot()));
    EXPECT_TRUE(choice_names(screen).contains(QStringLiteral("StageChoice_leave_now")));
    QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("StageChoice_leave_now")),
                      Qt::LeftButton);
    EXPECT_EQ(choices.last().at(0).toString(), QStringLiteral("leave_now"));

    // Loot: carry home.
    ASSERT_FALSE(session->choose_stage_option(ExplorationStageCatalog::LEAVE_NOW).empty());
    screen.set_stage(session->stage_snapshot());
    expect_look(screen,
                {QStringLiteral("搜索结束，请挑选要带回的物资。"), false, false, true, true},
                "loot");
    EXPECT_TRUE(choice_names(screen).isEmpty());
    // Two clicks, two requests: filling and clearing the choices between phases sends nothing.
    EXPECT_EQ(choices.size(), 2);
}

TEST_F(SearchScreenTest, TheFixedButtonsSendTheirRequestsOnlyWhileEnabled) {
    for (const char* name : {"SearchButton", "SelectAllButton", "ReturnButton", "AbandonButton"})
        expect_action_look(child<KitButton>(screen, QLatin1String(name)));
    QSignalSpy select_all(&screen, &ExplorationSearchScreen::select_all_requested);
    QSignalSpy going_home(&screen, &ExplorationSearchScreen::return_requested);
    QSignalSpy abandon(&screen, &ExplorationSearchScreen::abandon_requested);
    QSignalSpy search(&screen, &ExplorationSearchScreen::search_requested);
    auto click = [&](const char* name) {
        QTest::mouseClick(child<QPushButton>(screen, QLatin1String(name)), Qt::LeftButton);
    };

    // Before the search the two carrying buttons are disabled and swallow their clicks, while
    // abandon and search respond.
    screen.set_searched(false);
    for (const char* name : {"SelectAllButton", "ReturnButton", "AbandonButton", "SearchButton"})
        click(name);
    EXPECT_EQ(select_all.size(), 0);
    EXPECT_EQ(going_home.size(), 0);
    EXPECT_EQ(abandon.size(), 1);
    EXPECT_EQ(search.size(), 1);

    screen.set_searched(true);
    for (const char* name : {"SelectAllButton", "ReturnButton", "AbandonButton", "SearchButton"})
        click(name);
    EXPECT_EQ(select_all.size(), 1);
    EXPECT_EQ(going_home.size(), 1);
    // The spies count on from the first round, so abandon stands at 2 here, and search still at 1
    // because a finished search no longer accepts clicks.
    EXPECT_EQ(abandon.size(), 2);
    EXPECT_EQ(search.size(), 1);
}

TEST_F(SearchScreenTest, ChoicesAreRebuiltNotAddedAndOddOptionsAreHandled) {
    // Five entries, of which two become buttons. The empty id, the missing id and the entry that
    // is not a record are dropped; "roof" is kept although it has neither title nor summary.
    Record snapshot = {
        {"staged", true},
        {"phase_id", "approach"},
        {"status_text", "选一条路"},
        {"options",
         Record::array({Record{{"id", "side_door"},
                               {"title", "侧门"},
                               {"summary", "10分钟"},
                               {"description", "绕到侧面"}},
                        Record{{"id", ""}, {"title", "无名"}}, Record{{"title", "也无名"}},
                        Record{{"id", "roof"}, {"disabled", true}}, Record("not an option")})}};
    screen.set_stage(snapshot);
    // The second identical call must replace the first call's buttons; appending would leave four.
    screen.set_stage(snapshot);
    EXPECT_EQ(choice_names(screen), (QStringList{QStringLiteral("StageChoice_side_door"),
                                                 QStringLiteral("StageChoice_roof")}));
    // Deferred deletions wait for the event loop, which does not run here. Sending them by hand
    // removes the first set, so the child count below shows whether they were really released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child(screen, QStringLiteral("StageChoices"))->findChildren<QPushButton*>().size(),
              2);

    auto* roof = child<QPushButton>(screen, QStringLiteral("StageChoice_roof"));
    // The title falls back to the id, and the missing summary leaves the line break at the end.
    EXPECT_EQ(roof->text(), QStringLiteral("roof\n"));
    EXPECT_FALSE(roof->isEnabled());
    QSignalSpy choices(&screen, &ExplorationSearchScreen::stage_choice_requested);
    QTest::mouseClick(roof, Qt::LeftButton);
    EXPECT_EQ(choices.size(), 0);

    // A phase the panel does not know shows its status and nothing to press.
    screen.set_stage(
        {{"staged", true}, {"phase_id", "elsewhere"}, {"options", snapshot["options"]}});
    // This snapshot has no status_text, so the expected status is empty, and its options are
    // ignored even though they are valid.
    expect_look(screen, {QString(), false, false, false, false}, "unknown phase");
    EXPECT_TRUE(choice_names(screen).isEmpty());
}

TEST_F(SearchScreenTest, WithoutStagesTheSnapshotsSearchedFlagDecides) {
    // Configured with an encounter, so that the arrival text expected further down differs from
    // the default one.
    screen.configure(supermarket, QStringLiteral("林"), 50, 12, INTEL, true);
    screen.set_stage({{"staged", false}, {"phase_id", "legacy"}, {"is_searched", true}});
    expect_look(screen, {QStringLiteral("搜索完成，请挑选要带回的物资"), false, false, true, true},
                "searched");
    // A phase id alone does not make a trip staged. With no staged flag and no searched flag, the
    // screen goes back to its arrival look.
    screen.set_stage({{"phase_id", "approach"}});
    expect_look(screen,
                {QStringLiteral("途中遭遇敌对生物。即使击退它们，搜索时也必须保持警惕。"), true,
                 false, true, false},
                "not staged, not searched");
    screen.set_stage(Record());
    EXPECT_FALSE(child(screen, QStringLiteral("SearchButton"))->isHidden());
}

// The rows the main screen's loot refresh builds, for the screenshots: the party's selection
// filled up to its capacity, heaviest row first.
void fill_loot_to_capacity(ExplorationSearchScreen& screen, ExplorationSession& session,
                           const ItemCatalog& catalog) {
    QLayout* column = screen.loot_list->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted. Deleting at once
    // keeps old rows out of the picture taken next.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Every stack is cleared before any is filled, since selected_weight covers the whole
    // selection and leftovers from later stacks would use up room.
    for (qsizetype i = 0; i < session.generated_loot.size(); ++i)
        session.set_selected_quantity(i, 0);
    for (qsizetype i = 0; i < session.generated_loot.size(); ++i) {
        const ExplorationLootStack& stack = session.generated_loot[i];
        // The stack's own selection is still 0 while take is counted, so its weight is not added
        // twice. With 3.0 kg free and 0.8 kg a piece, take stops at 3: 2.4 fits, 3.2 does not.
        qint64 take = 0;
        while (take < stack.quantity &&
               session.selected_weight() + (take + 1) * stack.unit_weight <= session.capacity)
            ++take;
        session.set_selected_quantity(i, take);
    }
    for (qsizetype i = 0; i < session.generated_loot.size(); ++i) {
        const ExplorationLootStack& stack = session.generated_loot[i];
        // May be null for an id the catalog lacks; the row then shows the id itself.
        const ItemDefinition* item = catalog.find_definition(stack.item_id);
        auto* row = new QWidget(screen.loot_list);
        row->setObjectName("LootRow_" + stack.item_id);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* toggle = new QCheckBox(
            QString::asprintf("%s  %lld/%lld    %.2f kg/件",
                              qPrintable(item ? item->display_name : stack.item_id),
                              stack.selected_quantity, stack.quantity, stack.unit_weight),
            row);
        toggle->setChecked(stack.selected_quantity > 0);
        toggle->setMinimumHeight(64);
        toggle->setStyleSheet("color: #eee9dc;");
        QFont font = toggle->font();
        font.setPixelSize(28);
        toggle->setFont(font);
        layout->addWidget(toggle, 1);
        // Not connected to anything: these buttons exist for the picture alone.
        for (const char* sign : {"−", "+"}) {
            auto* step = new QPushButton(QString::fromUtf8(sign), row);
            step->setFixedSize(56, 56);
            layout->addWidget(step);
        }
        column->addWidget(row);
        // The panel is already on screen, and Qt does not show a child merely because it was
        // created under a visible parent.
        row->show();
    }
    screen.weight_label->setText(
        QString::asprintf("负重 %.2f / %.1f kg", session.selected_weight(), session.capacity));
    screen.select_all_button->setText(QStringLiteral("全选"));
    screen.return_button->setEnabled(session.can_return());
}

TEST_F(SearchScreenTest, Screenshots) {
    struct Size {
        const char* name;
        QSize size;
    };
    const Size sizes[] = {{"1080x1636", {1080, 1636}}, {"wide_1600x1636", {1600, 1636}}};
    for (const bool large : {false, true}) {
        for (const Size& size : sizes) {
            // Choices and searches change the trip, so each combination of size and text starts
            // from a new game.
            HeadlessGame trip;
            ExplorationSearchScreen panel;
            screen_test::apply_readability(&panel, large);
            // The title is already above the 28 px minimum and keeps its 44; large text gives 44 ×
            // 1.16 = 51.04, stored as 51.
            EXPECT_EQ(child(panel, QStringLiteral("LocationTitle"))->font().pixelSize(),
                      large ? 51 : 44);
            panel.resize(size.size);
            panel.show();
            const LocationDefinition* location =
                LocationDefinition::find_in(trip.world.locations, "supermarket");
            // A light party, so the finds outweigh what it can carry.
            ExplorationSession* session = trip.world.exploration_manager->start_exploration(
                location, 3.0, 20260718, Record::object(), "lin", {"lin"});
            ASSERT_NE(session, nullptr);
            panel.configure(location, QStringLiteral("林"),
                            trip.world.exploration_manager->get_resource_level(location), 12.0,
                            INTEL, false);
            const QString suffix =
                QStringLiteral("_%1%2").arg(QLatin1String(size.name), large ? "_large" : "");
            // Takes the stage first, then rebuilds the loot rows, then lets pending layout work
            // finish. Grabbing earlier could catch rows that have not been placed.
            auto shoot = [&](const char* stage) {
                panel.set_stage(session->stage_snapshot());
                if (session->is_searched)
                    fill_loot_to_capacity(panel, *session, *trip.world.item_catalog);
                QCoreApplication::processEvents();
                EXPECT_FALSE(screen_test::save_grab(
                                 &panel, QStringLiteral("search_") + QLatin1String(stage) + suffix)
                                 .isEmpty());
            };
            shoot("1_approach");
            session->choose_stage_option(
                rec::get_text(rec::get_list(session->stage_snapshot(), "options")[0], "id"));
            shoot("2_search");
            session->search();
            shoot("3_depth_choice");
            // Takes the branch that the walk-through test leaves out, where the player leaves at
            // this point.
            session->choose_stage_option(ExplorationStageCatalog::GO_DEEPER);
            // No fight is played here, so the flag is set by hand before the next snapshot is
            // taken.
            session->encounter_resolved = true;  // whatever stirred down there was beaten
            shoot("4_loot_at_capacity");
        }
    }
}

}  // namespace
