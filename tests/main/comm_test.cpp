// The comm tab on a running game: the liaison card shown fresh on each opening, its requests
// reaching the recruitment manager with their toasts, the three ways a recruit joins (visitor,
// rescued signal, survivor met while searching) through to the morning rations and a reload, and
// the daily report texts. Screenshots of the comm tab and the workshop.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"

#include "building/room_level_state.h"
#include "recruitment/recruitment_config.h"
#include "shelter/liaison_panel.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void end_day(MainScreenGame& g) {
    advance_to_next_morning(*g.calendar);
}

// GoogleTest builds a new fixture for every test, so a changed inventory, pending record or tab
// never carries over into the next one.
class CommTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the game has to stay first: main binds to
    // it, and the panel's initialiser already calls into it to build the tab.
    MainScreenGame game;
    MainScreen& main = game.main;
    // The comm tab's view is made the first time it is needed; the tests hold its card.
    LiaisonPanel* panel = game.main._build_tab_view(MainScreen::TAB_COMM)
                              ? qobject_cast<LiaisonPanel*>(game.main.shell_ui.liaison_panel)
                              : nullptr;

    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests can use
    // the panel without checking it for null.
    void SetUp() override {
        main.show();
        ASSERT_NE(panel, nullptr);
    }
    // Plain sendPostedEvents leaves deleteLater requests waiting when no event loop is running, so
    // the second call asks for them by type. Without it, a widget replaced by a redraw could still
    // be found by name in the next lookup.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KitButton* button(const QString& name) { return game.child<KitButton>(name); }
    QString text(const char* name) {
        KitLabel* label = game.child<KitLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The assertions return from this helper alone; the calling test carries on after a failed
    // click. The enabled state is not checked here, so tests that care about it ask the button
    // themselves.
    void click(const QString& name) {
        KitButton* target = button(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        settle();
    }
    void open_comm() { click(QStringLiteral("CommTabButton")); }
    // Six beds, and water and food for everyone for days.
    void make_room() {
        // A new game has 2 of 2 beds taken, so nobody can join until the bedroom grows. The 40
        // units of each supply also cover the 6 water and 6 food that the refusal toast asks for.
        game.room_levels.room_levels.insert(game_ids::ROOM_BEDROOM, 3);
        game.inventory->add_item(QStringLiteral("clean_water"), 40);
        game.inventory->add_item(QStringLiteral("canned_food"), 40);
    }
    // The index must lie within the configured list, as at() does not tolerate one outside it.
    QString candidate(int index) const {
        return game.world.recruitment_config->candidate_ids().at(index);
    }
    // Writes the pending record straight into the manager, so the test chooses who comes and no
    // chance is involved. Nothing redraws the card here: a card that is already open keeps its old
    // state until the tab is opened again.
    void put_visitor_at_the_door(const QString& resident_id) {
        game.recruitment->pending_visitor =
            Record{{"resident_id", to_std(resident_id)},
                   {"display_name", to_std(ResidentRosterTables::display_name_of(resident_id))},
                   {"source_id", "visitor"},
                   {"absolute_day", MainScreen::_calendar_absolute_day(game.calendar)}};
    }
    // A join has to reach the residents, the task board and the recruitment list, so all three are
    // asked. The game is a parameter because the same check also runs on a second game loaded from
    // a save.
    void expect_in_the_game(MainScreenGame& g, const QString& id) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_NE(g.resident(id), nullptr);
        EXPECT_TRUE(g.tasks->has_resident(id));
        EXPECT_TRUE(g.tasks->is_resident_available(id));
        EXPECT_FALSE(g.tasks->is_resident_blocked(id));
        EXPECT_TRUE(g.recruitment->is_recruited(id));
    }
};

TEST_F(CommTest, GameStartShowsTheIdleReceiverWhenTheTabOpensAndHidesItOnLeaving) {
    EXPECT_FALSE(panel->isVisible());
    open_comm();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_COMM);
    EXPECT_TRUE(panel->isVisible());
    const int candidates = game.world.recruitment_config->candidate_ids().size();
    const int pressure = game.threat->pressure;
    EXPECT_EQ(text("LiaisonTitle"), QStringLiteral("通讯 · 接线待命"));
    EXPECT_EQ(text("LiaisonMeta"), QStringLiteral("已招募 0 / %1 · 床位 2 / 2").arg(candidates));
    // The preview is expected as a plain sum, while the scan itself stops at 100. The two agree as
    // long as the starting pressure is at most 92.
    EXPECT_EQ(text("LiaisonCarry"),
              QStringLiteral("威胁压力：%1 → %2（本次 +8）").arg(pressure).arg(pressure + 8));

    click(QStringLiteral("ShelterTabButton"));
    EXPECT_FALSE(panel->isVisible());
    // isVisible() is also false when just a parent is hidden; isHidden() shows that the panel
    // itself was hidden.
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(CommTest, TheWindowsOwnShowAndHideDoNotReopenTheCard) {
    open_comm();
    put_visitor_at_the_door(candidate(0));  // changed behind the card's back
    main.hide();
    main.show();
    settle();
    // Still idle although a visitor is now pending: the stale state is the proof that hiding and
    // showing the window did not redraw the card.
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    // The next opening of the tab draws fresh.
    click(QStringLiteral("ShelterTabButton"));
    open_comm();
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_VISITOR);
}

TEST_F(CommTest, CloseGoesBackToTheShelterOnlyFromTheCommTab) {
    open_comm();
    click(QStringLiteral("LiaisonCloseButton"));
    EXPECT_EQ(main.current_tab, MainScreen::TAB_SHELTER);
    EXPECT_FALSE(panel->isVisible());
    main.select_tab(MainScreen::TAB_STATUS);
    // The signal is emitted by hand while another tab is showing. The handler has to look at the
    // current tab, or a late close would throw the player back to the shelter.
    emit panel->closed();
    EXPECT_EQ(main.current_tab, MainScreen::TAB_STATUS);
}

TEST_F(CommTest, AScanAddsItsPressureSetsTheGoalFactAndTheSignalCanBeDeferredOrAbandoned) {
    open_comm();
    const int before = game.threat->pressure;
    game.clear_logs();
    click(QStringLiteral("LiaisonPrimaryButton"));  // 搜索频段
    ASSERT_FALSE(game.recruitment->pending_signal.empty());
    // The rise is capped: from 50 it gives 58, from 96 it gives 100 and not 104.
    EXPECT_EQ(game.threat->pressure, std::min(100, before + 8));
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("scanned_signal")), 1);
    const Record signal = game.recruitment->pending_signal;
    // Collected while the signal is still pending, so that the expected toast can name the same
    // place.
    const QString place = rec::get_text(main._collect_liaison_snapshot(), "_location_label");
    EXPECT_EQ(game.toasts, QStringList{QStringLiteral("无线电收到%1的求救信号：%2")
                                           .arg(rec::get_text(signal, "display_name"), place)});
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL);
    // A scan alone does not save the game; an accepted recruit does, as a later test checks.
    EXPECT_TRUE(game.auto_saves.isEmpty());

    game.clear_logs();
    click(QStringLiteral("LiaisonSecondaryButton"));  // 暂不处理
    EXPECT_EQ(game.toasts, QStringList{"求救信号保留在面板，明日再来时仍然存在"});
    // Compares the whole record, so deferring may not alter a single field of it.
    EXPECT_EQ(game.recruitment->pending_signal, signal);

    game.clear_logs();
    click(QStringLiteral("LiaisonCancelButton"));  // 放弃信号
    EXPECT_TRUE(game.recruitment->pending_signal.empty());
    EXPECT_EQ(game.toasts, QStringList{"已放弃该求救信号，联络站进入 2 日冷却"});
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);

    game.clear_logs();
    main._abandon_recruitment_signal();
    EXPECT_EQ(game.toasts, QStringList{"当前没有待处理的求救信号"});
    game.clear_logs();
    // A scan was already made today, yet the cooldown toast is the one expected: the cooldown
    // takes precedence over the once-a-day rule.
    main._scan_recruitment_signal();
    EXPECT_EQ(game.toasts, QStringList{"联络站冷却中，明日再来"});
}

// The calls are arranged so that several refusals apply at once, which pins their order. The third
// scan meets both a pending signal and today's finished scan, and reports the scan. The fourth
// meets those two and a full list of recruits, and reports the full list.
TEST_F(CommTest, ScanRefusalsEachHaveTheirToast) {
    put_visitor_at_the_door(candidate(0));
    main._scan_recruitment_signal();
    // With the visitor gone the next scan succeeds, which uses up today's scan for the call after
    // it.
    game.recruitment->pending_visitor = Record::object();
    main._scan_recruitment_signal();
    main._scan_recruitment_signal();
    const QStringList everyone = game.world.recruitment_config->candidate_ids();
    game.recruitment->recruited_ids = everyone;
    main._scan_recruitment_signal();
    // Counted before the success toasts are filtered out, since the filter would otherwise hide a
    // second successful scan. The success text varies with the survivor and the place, so it is
    // left out of the exact comparison below.
    EXPECT_EQ(game.toasts.filter(QStringLiteral("无线电收到")).size(), 1);
    game.toasts.removeIf(
        [](const QString& t) { return t.startsWith(QStringLiteral("无线电收到")); });
    EXPECT_EQ(game.toasts, (QStringList{"当前已有来访或求救事件，请先处理", "今天已经搜索过频段",
                                        "候选居民已全部招募"}));
}

TEST_F(CommTest, VisitorWithFullBedsOrNoBandageCannotBeTakenInOrHelped) {
    // Takes away whatever stock the new game starts with, so the test does not depend on that
    // number.
    game.inventory->remove_item(QStringLiteral("bandage"),
                                game.inventory->get_quantity(QStringLiteral("bandage")));
    put_visitor_at_the_door(candidate(0));
    open_comm();
    KitButton* accept = button(QStringLiteral("LiaisonPrimaryButton"));
    EXPECT_EQ(accept->text(), QStringLiteral("接纳"));
    EXPECT_FALSE(accept->isEnabled());
    EXPECT_EQ(accept->toolTip(), LiaisonPanel::ACCEPT_BLOCKED_TOOLTIP);
    EXPECT_EQ(button(QStringLiteral("LiaisonSecondaryButton"))->text(),
              QStringLiteral("给绷带帮助"));
    EXPECT_FALSE(button(QStringLiteral("LiaisonSecondaryButton"))->isEnabled());

    // Asked for anyway, each is refused with its toast.
    game.clear_logs();
    // Calls the handlers directly, past the disabled buttons: the conditions must hold in the
    // handlers too, not just in the look of the card.
    main._accept_visitor();
    main._help_visitor();
    EXPECT_EQ(game.toasts, (QStringList{"接纳条件不足：先扩建卧室空出床位，并准备净水6份和食物6份",
                                        "需要1份绷带才能提供临时帮助"}));

    game.clear_logs();
    click(QStringLiteral("LiaisonCancelButton"));  // 拒绝
    EXPECT_TRUE(game.recruitment->pending_visitor.empty());
    // value(0) yields an empty string for an empty list, so a missing toast fails the comparison
    // instead of stopping the run.
    EXPECT_EQ(game.toasts.value(0), QStringLiteral("你拒绝了%1的来访，对方短期内不会再次上门")
                                        .arg(ResidentRosterTables::display_name_of(candidate(0))));
    game.clear_logs();
    main._refuse_visitor();  // nobody at the door: silent
    EXPECT_TRUE(game.toasts.isEmpty());
}

TEST_F(CommTest, AnAcceptedVisitorJoinsAfterTheOutcomeToastWithOneSave) {
    make_room();
    const QString id = candidate(0);
    put_visitor_at_the_door(id);
    open_comm();
    game.clear_logs();
    click(QStringLiteral("LiaisonPrimaryButton"));
    // List equality checks the order as well: the visit is reported as settled before the newcomer
    // is announced.
    EXPECT_EQ(game.toasts,
              (QStringList{"来访事件已经处理",
                           QStringLiteral("%1通过随机来访加入庇护所，已纳入配给、任务和战斗")
                               .arg(ResidentRosterTables::display_name_of(id))}));
    // Counts saves made for this reason, so a join that announced itself twice would show up as 2.
    EXPECT_EQ(game.auto_saves.count(QStringLiteral("resident_recruited")), 1);
    EXPECT_EQ(main.selected_status_resident_id, id);
    expect_in_the_game(game, id);
    const ResidentVitals* vitals = game.resident(id);
    EXPECT_DOUBLE_EQ(vitals->hydration, 65);
    EXPECT_DOUBLE_EQ(vitals->satiety, 60);
    EXPECT_DOUBLE_EQ(vitals->energy, 70);
    EXPECT_DOUBLE_EQ(vitals->health, 72);
    EXPECT_EQ(game.goals->progress_by_key.value(QStringLiteral("recruited_resident_count")), 1);
    // The open card follows: the next visit is not here yet.
    EXPECT_EQ(panel->state(), LiaisonPanel::STATE_IDLE);
    // The first five characters are the three of the word, a space and the digit, which keeps the
    // check independent of the candidate total and the beds.
    EXPECT_EQ(text("LiaisonMeta").left(5), QStringLiteral("已招募 1"));
}

TEST_F(CommTest, RescueFallsBackToTheSelectedThenTheFirstEligibleResident) {
    make_room();
    main._scan_recruitment_signal();
    ASSERT_FALSE(game.recruitment->pending_signal.empty());
    // The preferred rescuer is dying; the selected one (lin) is on the expedition.
    game.resident(QStringLiteral("chen"))->change_health(-1000.0);
    ASSERT_TRUE(game.resident(QStringLiteral("chen"))->is_dying);
    game.away_ids = {QStringLiteral("lin")};
    game.clear_logs();
    // With chen dying and lin away no rescuer remains, so the request is refused and the signal
    // must survive for another try.
    main._rescue_recruitment_signal_with(QStringLiteral("chen"));
    EXPECT_EQ(game.toasts,
              QStringList{"营救条件不足：需要空床位，以及一名可行动且至少有18精力的居民"});
    EXPECT_FALSE(game.recruitment->pending_signal.empty());

    // Back home, lin is the selected resident and goes.
    game.away_ids.clear();
    // Read before the rescue, because the trip takes its 18 energy from lin as soon as it is
    // ordered.
    const double energy = game.resident(QStringLiteral("lin"))->energy;
    const QString id = rec::get_text(game.recruitment->pending_signal, "resident_id");
    // The same unfit rescuer is named again; what changed is that lin can now stand in.
    main._rescue_recruitment_signal_with(QStringLiteral("chen"));
    EXPECT_TRUE(game.recruitment->pending_signal.empty());
    EXPECT_DOUBLE_EQ(game.resident(QStringLiteral("lin"))->energy, energy - 18);
    // The refusal toast from the first attempt is still in the list, so only the last entry is
    // compared.
    EXPECT_EQ(game.toasts.last(),
              QStringLiteral("%1通过无线电营救加入庇护所，已纳入配给、任务和战斗")
                  .arg(ResidentRosterTables::display_name_of(id)));
}

TEST_F(CommTest, RescuerEnergyIsShownRoundedAndComparedUnrounded) {
    make_room();
    main._scan_recruitment_signal();
    ResidentVitals* chen = game.resident(QStringLiteral("chen"));
    // change_energy takes a difference, so subtracting the current value lands on 17.6. That is
    // shown as 18 but is still below the 18 a rescue needs; the exact 18.0 further down is enough.
    chen->change_energy(17.6 - chen->energy);
    // Collects a new snapshot on every call, so changes to energy or absence made between calls
    // are seen. Someone who is not listed comes back as an empty record.
    const auto option = [&](const char* id) {
        for (const Record& entry : rec::get_list(main._collect_liaison_snapshot(), "_rescuers"))
            if (rec::get_text(entry, "resident_id") == QLatin1String(id)) return entry;
        return Record::object();
    };
    EXPECT_EQ(rec::get_int(option("chen"), "energy"), 18);
    EXPECT_FALSE(rec::get_flag(option("chen"), "eligible"));
    chen->change_energy(18.0 - chen->energy);
    EXPECT_TRUE(rec::get_flag(option("chen"), "eligible"));
    game.away_ids = {QStringLiteral("lin")};
    EXPECT_FALSE(rec::get_flag(option("lin"), "eligible"));
    // A false flag could also come from an empty record, so this makes sure lin is listed as unfit
    // and not simply left out.
    EXPECT_FALSE(rec::find(option("lin"), "eligible") == nullptr);
}

// Three recruits by the three routes: each on the board, fed at the next 05:00, and back after
// a save and a load.
TEST_F(CommTest, ThreeRecruitsByTheirThreeRoutesEatAtFiveAndSurviveASaveAndLoad) {
    make_room();
    open_comm();

    // A visitor.
    const QString visitor = candidate(0);
    put_visitor_at_the_door(visitor);
    // The card was already open and idle when the visitor was written in, so the tab is left and
    // reopened to make it draw the visit.
    click(QStringLiteral("ShelterTabButton"));
    open_comm();
    click(QStringLiteral("LiaisonPrimaryButton"));
    expect_in_the_game(game, visitor);

    // A scanned signal's survivor, sent for with the card's picked rescuer.
    click(QStringLiteral("LiaisonPrimaryButton"));  // 搜索频段
    // The primary button changes its meaning with the state: accept, scan or rescue. Stopping here
    // keeps the next click from being taken for something else.
    ASSERT_EQ(panel->state(), LiaisonPanel::STATE_SIGNAL);
    const QString rescued = rec::get_text(game.recruitment->pending_signal, "resident_id");
    click(QStringLiteral("LiaisonPrimaryButton"));  // 派人营救
    expect_in_the_game(game, rescued);

    // A survivor met while searching: the exploration hands the meeting to the recruitment
    // manager, and the card answers it like a visitor at the door.
    const QString place = game.world.recruitment_config->signal_location_ids.value(0);
    // One call may turn up nobody, so up to 20 are made. The loop ends at the first meeting,
    // leaving one visitor pending for the card.
    bool met = false;
    for (int i = 0; i < 20 && !met; ++i)
        met = game.recruitment->discover_search_candidate(
            place, MainScreen::_calendar_absolute_day(game.calendar));
    ASSERT_TRUE(met);
    const QString searched = rec::get_text(game.recruitment->pending_visitor, "resident_id");
    game.clear_logs();
    click(QStringLiteral("LiaisonPrimaryButton"));  // 接纳
    EXPECT_EQ(game.toasts.last(), QStringLiteral("%1通过外出搜索加入庇护所，已纳入配给、任务和战斗")
                                      .arg(ResidentRosterTables::display_name_of(searched)));
    expect_in_the_game(game, searched);

    const QStringList recruits = {visitor, rescued, searched};
    // Three recruits and the two starting residents fit the six beds, and the morning settlement
    // has to list the newcomers in its report.
    end_day(game);
    const Record report = game.daily_survival->last_report;
    const Record residents = rec::get_record(report, "residents");
    for (const QString& id : recruits)
        EXPECT_NE(rec::find(residents, to_std(id)), nullptr) << id.toStdString();
    EXPECT_EQ(text("LiaisonMeta").left(5), QStringLiteral("已招募 3"));

    ASSERT_TRUE(main.save_game_now(QStringLiteral("test")));
    QFile saved(game.save_path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // A second game in its own data folder loads that file.
    MainScreenGame loaded;
    // Opening a file for writing creates the file but not its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(loaded.save_path()).path());
    QFile target(loaded.save_path());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(bytes);
    // Closing flushes the buffered bytes to disk; loading before that could read a shortened save.
    target.close();
    ASSERT_TRUE(loaded.main._load_game());
    for (const QString& id : recruits) {
        expect_in_the_game(loaded, id);
        // The first game has not moved on since the save, so its live value is the reference. The
        // tolerance leaves room for rounding in the file, not for a lost or repeated meal.
        EXPECT_NEAR(loaded.resident(id)->satiety, game.resident(id)->satiety, 1e-9);
    }
}

TEST(DailyReportTexts, DayConsumptionAndTheCookingNote) {
    MainScreenGame g;
    Record report{{"absolute_day", 5},
                  {"food_units_saved", 0},
                  {"consumed", {{"water", {{"clean_water", 4}}}, {"food", Record::object()}}},
                  {"remaining", {{"water", 7}, {"food", 3}}}};
    // An empty food record counts as 0, and with nothing saved by cooking the note is left out
    // entirely.
    EXPECT_EQ(g.main._daily_report_text(report),
              QStringLiteral("最近结算 · 第5天 · 总消耗：饮水 4 份 / 食物 0 份"));
    report["food_units_saved"] = 1;
    EXPECT_EQ(g.main._daily_report_text(report),
              QStringLiteral("最近结算 · 第5天 · 总消耗：饮水 4 份 / 食物 0 份 · 做饭节省 1 份"));
    // Units are summed over the different items: 2 cans and 1 dried meat read as food 3.
    report["consumed"]["food"] = Record{{"canned_food", 2}, {"dried_meat", 1}};
    EXPECT_EQ(g.main._daily_report_inventory_text(report),
              QStringLiteral("消耗饮水 4、食物 3；剩余饮水 7、食物 3"));
    // An empty report must still produce text, with the day and the amounts falling back to 0.
    EXPECT_EQ(g.main._daily_report_text(Record::object()),
              QStringLiteral("最近结算 · 第0天 · 总消耗：饮水 0 份 / 食物 0 份"));
    EXPECT_EQ(g.main._daily_report_inventory_text(Record::object()),
              QStringLiteral("消耗饮水 0、食物 0；剩余饮水 0、食物 0"));
}

// Shots of the comm tab in each state and of the workshop, portrait and wide, large text off
// and on.
TEST(DevelopmentScreenshots, CommTabAndWorkshop) {
    // Without an output folder in the environment the test is reported as skipped, not failed.
    if (qEnvironmentVariable("QUORVANE_TEST_OUTPUT").isEmpty())
        GTEST_SKIP() << "QUORVANE_TEST_OUTPUT is not set";
    for (const bool large : {false, true}) {
        MainScreenGame::Options options;
        options.large_text = large;
        MainScreenGame g(ShelterWorld::NEW_GAME_WEATHER_SEED, options);
        const QString suffix = large ? QStringLiteral("_large") : QString();
        const auto shoot = [&](const QString& name) {
            g.step(2.0);  // past the last toast
            // Handling one batch of events can post another, such as a layout after a redraw, so
            // several rounds run before the picture is taken.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            g.grab(QStringLiteral("development_%1%2").arg(name, suffix));
            g.grab(QStringLiteral("development_%1_wide%2").arg(name, suffix), QSize(1920, 1080));
            // Returns to portrait after the wide shot, so the next state starts from the usual
            // size.
            g.main.resize(1080, 1920);
        };
        g.main.show();
        g.main.select_tab(MainScreen::TAB_COMM);
        shoot(QStringLiteral("comm_idle"));
        // A real candidate's record, as a visitor at the door.
        const QString place = g.world.recruitment_config->signal_location_ids.value(0);
        for (int i = 0; i < 20 && g.recruitment->pending_visitor.empty(); ++i)
            g.recruitment->discover_search_candidate(place, 1);
        // The record came from a search meeting, so its source is rewritten to make the card show
        // an ordinary visit.
        g.recruitment->pending_visitor["source_id"] = "visitor";
        // The fields were changed directly while the card was open, so it has to be told to
        // redraw.
        g.main._refresh_recruitment_panel();
        shoot(QStringLiteral("comm_visitor"));
        // A scan is refused while a visitor is waiting, so the door is cleared first.
        g.recruitment->pending_visitor = Record::object();
        g.main._scan_recruitment_signal();
        shoot(QStringLiteral("comm_signal"));
        const Record signal = g.recruitment->pending_signal;
        // The signal is set aside while the list is filled, so the card can show that everyone has
        // been recruited; both are put back before the workshop shots.
        g.recruitment->pending_signal = Record::object();
        g.recruitment->recruited_ids = g.world.recruitment_config->candidate_ids();
        g.main._refresh_recruitment_panel();
        shoot(QStringLiteral("comm_completed"));
        g.recruitment->recruited_ids.clear();
        g.recruitment->pending_signal = signal;

        g.main._open_workshop(game_ids::ROOM_KITCHEN);
        shoot(QStringLiteral("workshop_kitchen"));
        // Damages the gate before the hall is opened, so that the shot is taken with a gate that
        // is not intact.
        g.gate->apply_damage(20);
        g.main._open_workshop(game_ids::ROOM_HALL);
        shoot(QStringLiteral("workshop_hall"));
        g.room_levels.room_levels.insert(game_ids::ROOM_WORKSHOP, 2);
        g.main._open_workshop(game_ids::ROOM_WORKSHOP);
        shoot(QStringLiteral("workshop_research"));
    }
}

}  // namespace
