// The tab views are made the first time they are needed, so a game starts with the shelter and
// the frame alone. Twins played alike, one with every tab opened at its start (and so kept up by
// every notice since), one whose tabs are first opened at the end, show the same: nothing a tab
// built late shows is stale, missing or sized otherwise.

#include "support/main_screen_game.h"

#include "main/modules/main_screen_management.h"
#include "main/modules/main_screen_residents.h"
#include "main/modules/main_screen_warehouse.h"

#include "ui/kit_button.h"
#include "ui/pass_through_container.h"
#include "ui/pixel_font.h"
#include "ui/texture_cache.h"
#include "ui/tinted_picture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QStringList LATE_TABS = {MainScreen::TAB_EXPLORE, MainScreen::TAB_COMM,
                               MainScreen::TAB_STATUS, MainScreen::TAB_MANAGEMENT,
                               MainScreen::TAB_WAREHOUSE};

QWidget* view_of(MainScreen& main, const QString& tab) {
    const ShellUi& ui = main.shell_ui;
    if (tab == MainScreen::TAB_EXPLORE) return ui.explore_view;
    if (tab == MainScreen::TAB_COMM) return ui.comm_view;
    if (tab == MainScreen::TAB_STATUS) return ui.status_view;
    if (tab == MainScreen::TAB_MANAGEMENT) return ui.management_view;
    return ui.warehouse_view;
}

// Each widget the player can see in `view`, by its path of names, with where it lies, its text,
// text size, tooltip, enabled state and a bar's value.
void describe(QWidget* widget, QWidget* view, const QString& path, QStringList& out) {
    if (!widget->isVisibleTo(view) && widget != view) return;
    QString line = path + QStringLiteral(" @%1,%2 %3x%4")
                              .arg(widget->mapTo(view, QPoint(0, 0)).x())
                              .arg(widget->mapTo(view, QPoint(0, 0)).y())
                              .arg(widget->width())
                              .arg(widget->height());
    if (auto* label = qobject_cast<QLabel*>(widget))
        line += QStringLiteral(" text=") + label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        line += QStringLiteral(" text=") + button->text();
    if (auto* bar = qobject_cast<QProgressBar*>(widget))
        line += QStringLiteral(" value=%1").arg(bar->value());
    line += QStringLiteral(" size=%1 enabled=%2 tip=%3")
                .arg(pixel_font::text_size(widget))
                .arg(widget->isEnabled())
                .arg(widget->toolTip());
    out << line;
    QHash<QString, int> seen;
    for (QObject* child : widget->children()) {
        auto* sub = qobject_cast<QWidget*>(child);
        if (!sub || sub->isWindow()) continue;
        const QString name = sub->objectName().isEmpty()
                                 ? QString::fromLatin1(sub->metaObject()->className())
                                 : sub->objectName();
        describe(sub, view,
                 path + QLatin1Char('/') + name + QLatin1Char('#') + QString::number(seen[name]++),
                 out);
    }
}

// What each tab shows once the player opens it now.
QHash<QString, QStringList> open_every_tab(MainScreen& main) {
    QHash<QString, QStringList> shown;
    for (const QString& tab : LATE_TABS) {
        main.select_tab(tab);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QWidget* view = view_of(main, tab);
        if (!view) {
            shown[tab] << QStringLiteral("<no view>");
            continue;
        }
        describe(view, view, view->objectName(), shown[tab]);
    }
    main.select_tab(MainScreen::TAB_SHELTER);
    return shown;
}

void end_day(MainScreenGame& g) {
    const int t = g.calendar->time_minutes;
    g.calendar->advance_minutes(t < 300 ? 300 - t : 1440 - t + 300);
}

// Three days of a game, told to the managers and the hub's methods, never through a tab: a
// recruit, posts, stock, the end-of-day button's settlement, and choices made in tabs not shown.
void play(MainScreenGame& g) {
    MainScreen& main = g.main;
    main._ensure_resident_runtime(QStringLiteral("suri"), true, 1);
    main._refresh_resident_ui_availability();
    g.tasks->assign_task(QStringLiteral("chen"), QStringLiteral("guard"));
    g.tasks->assign_task(QStringLiteral("suri"), QStringLiteral("cook"));
    g.inventory->add_item(QStringLiteral("clean_water"), 6);
    g.inventory->add_item(QStringLiteral("canned_food"), 4);
    main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
    main._select_management_section(MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    main._set_warehouse_filter(QStringLiteral("food_water"));
    main._select_warehouse_item(QStringLiteral("canned_food"));
    main._select_location_card(QStringLiteral("pharmacy"));
    for (int day = 0; day < 3; ++day) {
        end_day(g);
        if (g.daily_survival->has_pending_shortage()) g.dialog->hide();
        g.inventory->remove_item(QStringLiteral("wood_plank"), 1);
        g.threat->pressure += 20;
        main._refresh_status_view();
    }
}

void expect_same(const QHash<QString, QStringList>& early,
                 const QHash<QString, QStringList>& late) {
    for (const QString& tab : LATE_TABS) {
        SCOPED_TRACE(tab.toStdString());
        const QStringList a = early.value(tab), b = late.value(tab);
        EXPECT_GT(a.size(), 1);
        QStringList only_early, only_late;
        for (const QString& line : a)
            if (!b.contains(line)) only_early << line;
        for (const QString& line : b)
            if (!a.contains(line)) only_late << line;
        EXPECT_TRUE(only_early.isEmpty() && only_late.isEmpty())
            << "kept since the start:\n  " << only_early.join(QStringLiteral("\n  ")).toStdString()
            << "\nbuilt late:\n  " << only_late.join(QStringLiteral("\n  ")).toStdString();
    }
}

struct Twin {
    bool large_text;
    QSize size;
};

class TabViewsTest : public ::testing::TestWithParam<Twin> {};

}  // namespace

TEST(TabViews, AGameStartsWithTheShelterAndTheFrameAndANavigationTapBuildsItsTab) {
    MainScreenGame game;
    MainScreen& main = game.main;
    const ShellUi& ui = main.shell_ui;
    for (const QString& tab : LATE_TABS)
        EXPECT_EQ(view_of(main, tab), nullptr) << tab.toStdString();
    for (QWidget* frame :
         {static_cast<QWidget*>(ui.status_bar), static_cast<QWidget*>(ui.navigation),
          ui.search_view, ui.combat_screen, ui.workshop_view})
        EXPECT_NE(frame, nullptr);

    main.show();
    QTest::mouseClick(ui.navigation_buttons.value(MainScreen::TAB_STATUS), Qt::LeftButton);
    ASSERT_NE(ui.status_view, nullptr);
    EXPECT_TRUE(ui.status_view->isVisible());
    EXPECT_EQ(ui.status_view->parentWidget(), static_cast<QWidget*>(ui.content_overlay));
    EXPECT_EQ(ui.management_view, nullptr);

    // The goal's route builds the tab it leads to, and lands on the gate line there.
    main.select_tab(MainScreen::TAB_SHELTER);
    main._go_to_current_goal();
    QCoreApplication::processEvents();  // the focus follows at the end of the frame
    ASSERT_NE(ui.management_view, nullptr);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
    EXPECT_TRUE(ui.management_view->isVisible());
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_SURVIVAL);
}

// A choice made in a tab that was never shown builds it, so the choice is there when it is.
TEST(TabViews, AChoiceInATabNeverShownHoldsWhenItIsShown) {
    MainScreenGame game;
    MainScreen& main = game.main;
    main.show();
    main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
    ASSERT_NE(main.shell_ui.status_view, nullptr);
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_TRUE(main.shell_ui.status_view->isHidden());
    main.select_tab(MainScreen::TAB_STATUS);
    QWidget* tasks = main.residents_ui.status_section_views.value(MainScreen::STATUS_SECTION_TASKS);
    ASSERT_NE(tasks, nullptr);
    EXPECT_TRUE(tasks->isVisible());
    EXPECT_EQ(main.current_resident_overview, MainScreen::STATUS_OVERVIEW_DETAIL);
}

TEST_P(TabViewsTest, ATabFirstShownLateShowsWhatOneOpenedAtTheStartShows) {
    const Twin twin = GetParam();
    const MainScreenGame::Options options{.large_text = twin.large_text};
    QHash<QString, QStringList> early, late;
    {
        MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, options);
        g.main.resize(twin.size);
        g.main.show();
        open_every_tab(g.main);
        play(g);
        early = open_every_tab(g.main);
    }
    {
        MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, options);
        g.main.resize(twin.size);
        g.main.show();
        play(g);
        late = open_every_tab(g.main);
    }
    expect_same(early, late);
}

INSTANTIATE_TEST_SUITE_P(SizesAndText, TabViewsTest,
                         ::testing::Values(Twin{false, QSize(1080, 1920)},
                                           Twin{true, QSize(1080, 1920)},
                                           Twin{false, QSize(1440, 1920)}));

// Continue: the tabs of a loaded game are built from the loaded state, as the load would have
// redrawn them had they been there.
// A tab's backdrop is held by its picture while the tab shows and by nobody once another tab is
// in front: with no room in the cache for what nobody shows, it is gone at once.
TEST(TabViews, AHiddenTabHoldsNoneOfItsBackdrop) {
    MainScreenGame game;
    TextureCache& cache = TextureCache::shared();
    const qint64 budget = cache.budget_bytes();
    cache.set_budget_bytes(0);
    struct Case {
        QString tab;
        const char* picture;
        QString path;
    };
    const Case cases[] = {{MainScreen::TAB_STATUS, "StatusBackdrop",
                           main_screen_residents::STATUS_BACKDROP_TEXTURE_PATH},
                          {MainScreen::TAB_MANAGEMENT, "ManagementBackdrop",
                           main_screen_management::MANAGEMENT_BACKDROP_TEXTURE_PATH},
                          {MainScreen::TAB_WAREHOUSE, "WarehouseRoomBackground",
                           main_screen_warehouse::WAREHOUSE_ROOM_TEXTURE_PATH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        game.main.select_tab(c.tab);
        game.grab(QStringLiteral("backdrop_%1").arg(c.tab));
        auto* picture = game.child<TintedPicture>(QLatin1String(c.picture));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->painted_copy().isNull());
        game.main.select_tab(MainScreen::TAB_COMM);
        game.grab(QStringLiteral("backdrop_%1_hidden").arg(c.tab));
        EXPECT_TRUE(picture->painted_copy().isNull());
        EXPECT_FALSE(cache.decoded(c.path)) << c.path.toStdString();
    }
    cache.set_budget_bytes(budget);
}

TEST(TabViews, AContinuedGamesTabsShowTheLoadedGame) {
    QByteArray saved;
    {
        MainScreenGame g;
        play(g);
        ASSERT_TRUE(g.main.save_game_now());
        QFile file(g.save_path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        saved = file.readAll();
    }
    const auto put_save = [&](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(saved), saved.size());
    };
    QHash<QString, QStringList> early, late;
    {
        // Every tab of a new game opened, then the save loaded as Continue loads it at the end of
        // its start-up: the load redraws the views that are there.
        MainScreenGame g;
        g.main.show();
        open_every_tab(g.main);
        put_save(g.save_path());
        ASSERT_TRUE(g.main._load_game());
        early = open_every_tab(g.main);
    }
    {
        GameServices services(ShelterWorld::NEW_GAME_WEATHER_SEED);
        UserDataFolder folder;
        put_save(folder.save_path());
        MainScreen main;
        main.time_domain().set_manual(true);
        main.resize(1080, 1920);
        main.configure_startup(true, false, false);
        main.start();
        main.show();
        ASSERT_EQ(MainScreen::_calendar_absolute_day(main._get_calendar()), 4);
        late = open_every_tab(main);
    }
    expect_same(early, late);
}
