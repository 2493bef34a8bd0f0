// A new game played only through the next-step button: each tap, then the one thing its advice
// asks for on the screen it opened, pressed by name as a player would. The chain's first goals
// have to fall in their own order, and no advice may lead somewhere it cannot be acted on.

#include "support/main_screen_game.h"

#include "exploration/exploration_session.h"
#include "exploration/location_definition.h"
#include "exploration/exploration_stage_catalog.h"
#include "main/modules/main_screen_exploration.h"
#include "ui/kit_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GoalWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.show();
        QObject::connect(game.goals, &PlayerGoalManager::goal_completed, &game.main,
                         [this](const QString& id, const Record&) { completed << id; });
        settle();
    }

    MainScreenGame game;
    MainScreen& main = game.main;
    QStringList completed;  // goal ids, in the order they fell
    QStringList journal;    // "day advice -> what was done", one line a tap
    qint64 trip_day = 0;    // the day of the last trip out
    QString trip_place;

    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    template <typename T = QWidget>
    T* named(const QString& name) const {
        return main.findChild<T*>(name);
    }
    bool can_press(const QString& name) const {
        auto* button = named<QAbstractButton>(name);
        return button && button->isVisible() && button->isEnabled();
    }
    // Only what a player could press: shown and enabled.
    void press(const QString& name) {
        ASSERT_TRUE(can_press(name)) << name.toStdString() << " after " << journal.join(" | ").toStdString();
        QTest::mouseClick(named<QAbstractButton>(name), Qt::LeftButton);
        settle();
    }
    qint64 day() const { return MainScreen::_calendar_absolute_day(main._get_calendar()); }
    ExplorationSession* session() const { return main_screen_exploration::unfinished_session(main); }

    void end_the_day() {
        press(QStringLiteral("AdvanceToMorningButton"));
        for (int i = 0; i < 20 && main.advance_day_transition_active; ++i) game.step(0.1);
        settle();
        ASSERT_FALSE(main.advance_day_transition_active);
    }

    // The whole first trip from the explore tab: the dock, the departure, the first route, the
    // search, the way out and everything that fits, home.
    void make_the_trip() {
        if (!session()) {
            // A place being refilled cannot be left for: the nearest open one instead.
            QList<const LocationDefinition*> by_distance;
            for (const LocationDefinition& location : *main.locations) by_distance << &location;
            std::stable_sort(by_distance.begin(), by_distance.end(),
                             [](auto* a, auto* b) { return a->distance < b->distance; });
            for (const LocationDefinition* location : by_distance) {
                if (main.exploration_ui.map_mission_body->isHidden())
                    press(QStringLiteral("MapMissionDockToggle"));
                if (can_press(QStringLiteral("StartExplorationButton"))) break;
                const QString card = QStringLiteral("LocationCard_") + location->location_id;
                if (can_press(card)) press(card);
            }
            press(QStringLiteral("StartExplorationButton"));
            ASSERT_NE(session(), nullptr);
        }
        trip_place = session()->location_id();
        const Record options = rec::get_list(session()->stage_snapshot(), "options");
        ASSERT_FALSE(options.empty());
        press(QStringLiteral("StageChoice_") + rec::get_text(options[0], "id"));
        ASSERT_NE(session(), nullptr) << "no fight on the first route";
        press(QStringLiteral("SearchButton"));
        press(QStringLiteral("StageChoice_") + ExplorationStageCatalog::LEAVE_NOW);
        for (int i = 0; i < session()->generated_loot.size(); ++i)
            while (session()->generated_loot[i].selected_quantity <
                       session()->generated_loot[i].quantity &&
                   session()->selected_weight() + session()->generated_loot[i].unit_weight <=
                       session()->capacity)
                press(QStringLiteral("LootIncrease_%1").arg(i));
        press(QStringLiteral("ReturnButton"));
        ASSERT_EQ(session(), nullptr);
        trip_day = day();
    }

    // Taps the button and does what its advice asks where it lands, and writes it down.
    void follow() {
        auto* tracker = named<KitButton>(QStringLiteral("PlayerGoalTracker"));
        ASSERT_NE(tracker, nullptr);
        const Record advice = main._primary_action_snapshot();
        const QString kind = rec::get_text(advice, "kind");
        const QString title = rec::get_text(advice, "title");
        // The button shows the advice the tap acts on.
        ASSERT_TRUE(tracker->text().contains(title)) << tracker->text().toStdString();
        press(QStringLiteral("PlayerGoalTracker"));
        QString done;
        if (kind == QLatin1String("day_one_decision")) {
            // The decision panel: the watch first; once someone is posted, the rest waits for
            // tomorrow and the day ends.
            ASSERT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
            ASSERT_TRUE(named(QStringLiteral("DayOneDecisionPanel"))->isVisible());
            if (main._task_count(main._get_task_assignments(), game_ids::TASK_GUARD) == 0) {
                press(QStringLiteral("DayOneDefenseCardAction"));
                ASSERT_EQ(main.current_tab, MainScreen::TAB_STATUS);
                press(QStringLiteral("AssignGuardButton"));
                done = QStringLiteral("guard ") + main.selected_status_resident_id;
            } else {
                end_the_day();
                done = QStringLiteral("end day");
            }
        } else if (kind == QLatin1String("guard")) {
            ASSERT_EQ(main.current_tab, MainScreen::TAB_STATUS);
            press(QStringLiteral("AssignGuardButton"));
            done = QStringLiteral("guard ") + main.selected_status_resident_id;
        } else if (kind == QLatin1String("supply")) {
            ASSERT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
            if (can_press(QStringLiteral("ConfirmRationButton"))) {
                press(QStringLiteral("ConfirmRationButton"));
                done = QStringLiteral("rations");
            } else if (trip_day == day()) {
                // Out once today already: the rest of the gap waits for the morning's rations.
                end_the_day();
                done = QStringLiteral("end day");
            } else {
                // Tomorrow's gap: the rations page shows it; the trip it asks for starts on the
                // explore tab of the navigation.
                ASSERT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_SURVIVAL);
                press(QStringLiteral("ExploreTabButton"));
                ASSERT_EQ(main.current_tab, MainScreen::TAB_EXPLORE);
                make_the_trip();
                done = QStringLiteral("supply trip ") + trip_place;
            }
        } else if (kind == QLatin1String("construction")) {
            ASSERT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
            end_the_day();
            done = QStringLiteral("end day");
        } else if (kind == QLatin1String("goal")) {
            const QString goal = rec::get_text(game.goals->current_snapshot(), "goal_id");
            if (goal == QLatin1String("complete_first_exploration")) {
                ASSERT_EQ(main.current_tab, MainScreen::TAB_EXPLORE);
                make_the_trip();
                done = QStringLiteral("trip ") + trip_place;
            } else if (goal == QLatin1String("upgrade_kitchen")) {
                ASSERT_TRUE(main.shell_ui.workshop_view->isVisible());
                press(QStringLiteral("StartUpgrade_kitchen"));
                done = QStringLiteral("upgrade kitchen");
            } else {
                FAIL() << "no step written for " << goal.toStdString();
            }
        } else {
            FAIL() << "no step written for advice " << kind.toStdString() << " "
                   << title.toStdString();
        }
        journal << QStringLiteral("%1 %2 -> %3").arg(day()).arg(title, done);
    }
};

// On this seed the stock never covers a day, so the gap outranks the goals after the first
// morning; the chain still moves, through the trips the gap asks for.
TEST_F(GoalWalkTest, ThreeDaysOfFollowingTheButtonCompleteTheFirstGoalsInOrder) {
    for (int taps = 0; taps < 30 && day() <= 3 && !HasFatalFailure(); ++taps) follow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(journal, (QStringList{
                           QStringLiteral("1 决定今天优先处理什么 -> guard chen"),
                           QStringLiteral("2 决定今天优先处理什么 -> end day"),
                           QStringLiteral("2 处理当前配给 -> rations"),
                           QStringLiteral("2 明早缺水3、缺食3 -> supply trip supermarket"),
                           QStringLiteral("3 明早缺水2、缺食2 -> end day"),
                           QStringLiteral("3 处理当前配给 -> rations"),
                           QStringLiteral("3 明早缺水4、缺食4 -> supply trip pharmacy"),
                           QStringLiteral("4 明早缺水4、缺食4 -> end day"),
                       }))
        << journal.join('\n').toStdString();

    // The chain's own first goals, in its order, each told once.
    const QList<Record> chain = game.goals->goal_snapshots();
    ASSERT_GE(chain.size(), 3);
    EXPECT_EQ(completed, (QStringList{rec::get_text(chain[0], "goal_id"),
                                      rec::get_text(chain[1], "goal_id")}));
    QStringList told;
    for (const QString& toast : game.toasts)
        if (toast.startsWith(QStringLiteral("任务完成："))) told << toast;
    EXPECT_EQ(told, (QStringList{QStringLiteral("任务完成：熬过第一夜\n下一步：完成首次外出搜索"),
                                 QStringLiteral("任务完成：完成首次外出搜索\n下一步：升级厨房")}));
    EXPECT_EQ(rec::get_text(game.goals->current_snapshot(), "goal_id"),
              rec::get_text(chain[2], "goal_id"));
}

// With the chain done the button asks to look at today's list; the tap lands on the goal log
// card of today's page, scrolled into view below the task cards, from any tab and scroll.
TEST_F(GoalWalkTest, InFreeSurvivalTheButtonLandsOnTheGoalLogCard) {
    for (const char* key : {"completed_exploration", "kitchen_level", "bedroom_level",
                            "scanned_signal", "recruited_resident_count", "workshop_level",
                            "owned_perception_core", "completed_core_research"})
        game.goals->set_progress(QLatin1String(key), 2);
    game.goals->set_progress(QStringLiteral("absolute_day"), 7);
    game.inventory->add_item(QStringLiteral("clean_water"), 40);
    game.inventory->add_item(QStringLiteral("canned_food"), 40);
    game.tasks->assign_task(QStringLiteral("chen"), game_ids::TASK_GUARD);
    settle();
    ASSERT_EQ(named<KitButton>(QStringLiteral("PlayerGoalTracker"))->text(),
              QStringLiteral("下一步 · 查看今日待办  ›"));

    // The management tab as a player who has looked at it once has it, so its scroll can be set
    // before each start.
    main._build_tab_view(MainScreen::TAB_MANAGEMENT);
    QScrollArea* scroll = main.management_ui.management_scroll;
    QWidget* card = named(QStringLiteral("PlayerGoalLogPanel"));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(card, nullptr);
    const auto card_in_view = [&] {
        const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        return card->isVisible() && scroll->viewport()->rect().contains(shown);
    };
    struct Start {
        QString tab;
        QString section;
        int scroll;
    };
    for (const Start& start :
         {Start{MainScreen::TAB_SHELTER, QString(), 0},
          Start{MainScreen::TAB_MANAGEMENT, MainScreen::MANAGEMENT_SECTION_SURVIVAL, 0},
          Start{MainScreen::TAB_MANAGEMENT, MainScreen::MANAGEMENT_SECTION_OVERVIEW, 100000}}) {
        SCOPED_TRACE(start.tab.toStdString() + " " + start.section.toStdString());
        main.select_tab(start.tab);
        if (!start.section.isEmpty()) main._select_management_section(start.section);
        settle();
        scroll->verticalScrollBar()->setValue(start.scroll);
        settle();
        press(QStringLiteral("PlayerGoalTracker"));
        EXPECT_EQ(main.current_tab, MainScreen::TAB_MANAGEMENT);
        EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_OVERVIEW);
        EXPECT_TRUE(card_in_view()) << "card at " << card->mapTo(scroll->viewport(), QPoint(0, 0)).y()
                                    << " in a viewport of " << scroll->viewport()->height();
    }
    // It is below the task cards, so getting there took a scroll.
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

// The first goal's place is the gate line, far down the rations page.
TEST_F(GoalWalkTest, TheFirstGoalsRouteBringsTheGateLineIntoView) {
    // The route builds the management tab on its way there.
    main._go_to_current_goal();
    settle();
    QScrollArea* scroll = main.management_ui.management_scroll;
    QWidget* gate = main.management_ui.gate_status_label;
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(main.current_management_section, MainScreen::MANAGEMENT_SECTION_SURVIVAL);
    const QRect shown(gate->mapTo(scroll->viewport(), QPoint(0, 0)), gate->size());
    EXPECT_TRUE(gate->isVisible() && scroll->viewport()->rect().contains(shown))
        << "gate line at " << shown.y() << " in a viewport of " << scroll->viewport()->height();
}

}  // namespace
