// The figures the explore, residents and goal views are drawn from, read straight off a new
// game on the real main screen: what each view would show in the states that change it, with
// no widget looked at.

#include "support/calendar_steps.h"
#include "support/main_screen_game.h"
#include "support/qt_print.h"
#include "support/test_paths.h"

#include "main/modules/main_screen_exploration.h"
#include "main/modules/main_screen_goals.h"
#include "main/modules/main_screen_residents.h"
#include "save/game_state_contract.h"
#include "time/calendar_manager.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Look = LocationPreviewFigures::StartLook;
using Pose = std::function<void(MainScreenGame&)>;

// The id must belong to a resident with a vitals record: the pointer is dereferenced without a
// check, and game.resident() gives null for residents without one. The returned reference is the
// live record, so a pose that writes through it changes what the next figures are built from.
ResidentVitals& vitals(MainScreenGame& game, const char* id) {
    return *game.resident(QString::fromLatin1(id));
}

// Relies on the supermarket being the first entry of the location list. The reference is writable,
// which the danger test uses to change the place's danger level in the running game.
LocationDefinition& supermarket(MainScreenGame& game) { return (*game.main.locations)[0]; }

// Goes out through the exported state and back in through restore_state, so the edited record has
// to be one that restoring accepts. Only the one place's entry is changed and the rest of the
// state returns as it was. A failed ASSERT leaves just this helper; the calling test carries on.
void refill_in(MainScreenGame& game, const char* location_id, qint64 days) {
    Record state = game.exploration->export_state();
    state["refresh_days_by_location"][location_id] = days;
    ASSERT_TRUE(game.exploration->restore_state(state, *game.main.locations));
}

// The explore tab picks its first place when first shown.
void open_explore(MainScreenGame& game) { game.main.select_tab(MainScreen::TAB_EXPLORE); }

// The selected party sets off for the selected place.
void leave(MainScreenGame& game) {
    // The start acts on the chosen place, and the tab chooses one when first shown, so the order
    // matters. Opening the tab here also lets this function serve as a pose on a game where the
    // tab was never opened.
    open_explore(game);
    game.main._start_exploration();
}

// Takes a path relative to the source directory. The empty check is needed because an empty path
// would leave just the directory itself, which exists, and a missing picture would then count as
// present.
bool shipped(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(test_paths::source_dir() + QLatin1Char('/') + path);
}

// ---- the explore tab's dock and cards ----

TEST(LocationPreviewFigures, ANewGameIsReadyToSendLinToTheSupermarket) {
    MainScreenGame game;
    open_explore(game);
    // The figures are a value taken at this moment. Later changes to the game do not reach it, so
    // the tests below ask for new figures after each change.
    const LocationPreviewFigures f = game.main._location_preview_figures();
    ASSERT_TRUE(f.has_location);
    EXPECT_EQ(f.title, QStringLiteral("社区小超市"));
    EXPECT_EQ(f.title_tooltip, supermarket(game).description);
    EXPECT_EQ(f.picture_path, supermarket(game).image_path);
    EXPECT_EQ(f.map_picture_path, main_screen_exploration::EXPLORATION_MAP_PATH);
    QStringList tiers;
    for (const LocationPreviewFigures::ResourceSlot& slot : f.resources) {
        // Tiers are gathered with their repeats and in slot order, so the comparison after the
        // loop also pins the number of slots: two main finds, one possible and one rare.
        tiers << qPrintable(slot.tier);
        EXPECT_TRUE(shipped(slot.icon_path)) << qPrintable(slot.icon_path);
        // The tooltip is rebuilt from the slot's own name and tier, so the check holds whichever
        // resources the place lists, as long as the three fields agree.
        EXPECT_EQ(slot.tooltip,
                  QStringLiteral("%1 · %2发现；实际数量进入地点后揭示").arg(slot.name, slot.tier));
    }
    EXPECT_EQ(tiers, (QStringList{"主要", "主要", "可能", "罕见"}));

    EXPECT_EQ(f.party_heading, QStringLiteral("出发队伍 · 1/4"));
    // The return time appears twice, alone here and inside the start button's text below, and both
    // have to read 11:12. The late departure in the next test leaves at 18:00 and returns at
    // 21:12, a trip of 3 hours 12 minutes, which fits a new game starting at 08:00.
    EXPECT_EQ(f.return_text, QStringLiteral("11:12"));
    EXPECT_EQ(f.weapon_text, QStringLiteral("武器 · 厨刀×1 · 遭遇后分配"));
    EXPECT_EQ(f.weapon_tone, ViewTone::Text);
    EXPECT_TRUE(f.can_start);
    EXPECT_EQ(f.start_text, QStringLiteral("出发 · 11:12"));
    // Ready goes with no feedback line and no rest offer. The blocked and warned looks, which do
    // show feedback, are covered by the table in the next test.
    EXPECT_EQ(f.start_look, Look::Ready);
    EXPECT_FALSE(f.feedback_shown);
    EXPECT_FALSE(f.rest_shown);
    EXPECT_FALSE(f.expedition_live);
    // Just the start of the line is compared, so whatever follows the distance and the word for
    // danger may change without breaking this.
    EXPECT_TRUE(f.state_text.startsWith(QStringLiteral("1.2 km · 危险")))
        << qPrintable(f.state_text);
    EXPECT_TRUE(f.state_tooltip.contains(QStringLiteral("每人消耗")))
        << qPrintable(f.state_tooltip);

    // Every place has a card, the chosen one lifted; only residents with vitals are offered,
    // the one in the party marked.
    EXPECT_EQ(f.location_cards.size(), game.main.locations->size());
    // Together with the size check this proves that exactly the supermarket is lifted: each other
    // card has to be unselected, and all of them stay enabled on a new game.
    for (auto it = f.location_cards.cbegin(); it != f.location_cards.cend(); ++it) {
        EXPECT_TRUE(it.value().enabled) << qPrintable(it.key());
        EXPECT_EQ(it.value().selected, it.key() == QLatin1String("supermarket"))
            << qPrintable(it.key());
    }
    QStringList offered;
    // Walks the fixed id list and not the card map, so the offered names come out in roster order,
    // lin before chen. An id without a card yields a default card.
    for (const QString& id : game_ids::RESIDENT_IDS)
        if (f.explorer_cards.value(id).shown) offered << qPrintable(id);
    EXPECT_EQ(offered, (QStringList{"lin", "chen"}));
    const LocationPreviewFigures::ExplorerCard lin = f.explorer_cards.value("lin");
    EXPECT_TRUE(lin.selected && lin.enabled);
    // Two line breaks mean three lines on the card: the name first, then a line that opens with
    // the health.
    EXPECT_EQ(lin.text.count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(lin.text.startsWith(QStringLiteral("林\n健康"))) << qPrintable(lin.text);
    EXPECT_FALSE(f.explorer_cards.value("chen").selected);
}

TEST(LocationPreviewFigures, TheDepartureRowSaysWhatStopsIt) {
    // Each row poses one new game and lists what the departure row must then say. The first four
    // rows block the start. The last one leaves it possible but warned: 18:00 on day 2 is minute
    // 1080, and adding the 192 minutes of the trip gives 1272, which is 21:12.
    const struct Case {
        const char* what;
        Pose pose;
        bool can_start;
        Look look;
        const char* start_text;
        const char* rest_text;  // null: no rest offered
    } cases[] = {
        {"an empty party", [](MainScreenGame& g) { g.main.selected_explorer_ids.clear(); }, false,
         Look::Blocked, "选择出发成员", nullptr},
        {"lin too tired", [](MainScreenGame& g) { vitals(g, "lin").energy = 10.0; }, false,
         Look::Blocked, "精力不足", "让林休息 6小时"},
        {"lin dying", [](MainScreenGame& g) { vitals(g, "lin").is_dying = true; }, false,
         Look::Blocked, "暂时无法出发", nullptr},
        {"the place searched out", [](MainScreenGame& g) { refill_in(g, "supermarket", 2); }, false,
         Look::Blocked, "暂时无法出发", nullptr},
        {"home after dark",
         [](MainScreenGame& g) { pose_clock(*g.main._get_calendar(), 2, 18 * 60); }, true,
         Look::Warning, "仍然出发 · 21:12", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each row keeps one pose, such as a dying lin, from leaking into the next.
        MainScreenGame game;
        // The tab comes before the pose so that a place is already chosen when the pose changes
        // the party, the vitals, the stock of the place or the clock.
        open_explore(game);
        c.pose(game);
        const LocationPreviewFigures f = game.main._location_preview_figures();
        EXPECT_EQ(f.can_start, c.can_start);
        EXPECT_EQ(f.start_look, c.look);
        EXPECT_EQ(f.start_text, QString::fromUtf8(c.start_text));
        // One pointer in the table decides four checks: with a rest text the offer is shown,
        // enabled and aimed at lin; without one it is hidden, disabled and has an empty text and
        // resident id. Being tired brings the offer, while dying does not.
        EXPECT_EQ(f.rest_shown, c.rest_text != nullptr);
        EXPECT_EQ(f.rest_enabled, c.rest_text != nullptr);
        EXPECT_EQ(f.rest_text, c.rest_text ? QString::fromUtf8(c.rest_text) : QString());
        EXPECT_EQ(f.rest_resident_id, c.rest_text ? QStringLiteral("lin") : QString());
        // A blocked start says why, on the label and the button; a warned one shows the warning.
        EXPECT_EQ(f.feedback_shown, !c.can_start || c.look == Look::Warning);
        // The warned row is left out here, since its start remains possible and its tooltip need
        // not equal the feedback.
        if (!c.can_start) {
            EXPECT_EQ(f.start_tooltip, f.feedback_text);
            // One line break means the reason is given in exactly two lines.
            EXPECT_EQ(f.feedback_text.count(QLatin1Char('\n')), 1) << qPrintable(f.feedback_text);
        }
    }
}

TEST(LocationPreviewFigures, CardsAndStateLineWhilePlacesRefillAndAPartyIsOut) {
    MainScreenGame game;
    open_explore(game);
    // Three days until the refill close the pharmacy's card alone; the supermarket, which is still
    // chosen, stays open.
    refill_in(game, "pharmacy", 3);
    LocationPreviewFigures f = game.main._location_preview_figures();
    EXPECT_FALSE(f.location_cards.value("pharmacy").enabled);
    EXPECT_TRUE(f.location_cards.value("supermarket").enabled);
    // The id is set directly because the pharmacy's card is disabled at this point. The figures
    // must still cope with a closed place being the chosen one, so selected and enabled are
    // independent of each other.
    game.main.selected_location_id = QStringLiteral("pharmacy");
    f = game.main._location_preview_figures();
    EXPECT_TRUE(f.location_cards.value("pharmacy").selected);
    // The refill notice replaces the whole distance and danger line, and the number is the 3 days
    // set above. The tooltip about what each person consumes goes away with it.
    EXPECT_EQ(f.state_text, QStringLiteral("搜空 · 3天后刷新"));
    EXPECT_TRUE(f.state_tooltip.isEmpty());

    // Chen dying is listed but can only be taken out of the party.
    game.main.selected_location_id = QStringLiteral("supermarket");
    // Chen is not in the party yet, so the card is shown but cannot be pressed. The same condition
    // gives an enabled card once chen has been added below.
    vitals(game, "chen").is_dying = true;
    f = game.main._location_preview_figures();
    LocationPreviewFigures::ExplorerCard chen = f.explorer_cards.value("chen");
    EXPECT_TRUE(chen.shown);
    EXPECT_FALSE(chen.enabled);
    // Section 1 is the second line of the card, the one under the name.
    EXPECT_EQ(chen.text.section(QLatin1Char('\n'), 1, 1), QStringLiteral("濒死 · 暂不可外出"));
    // Adds chen straight to the selection, since the disabled card offers no way in. Such a state
    // arises when a member starts dying after being picked, and the card must then stay enabled or
    // the member could never be taken out.
    game.main.selected_explorer_ids << QStringLiteral("chen");
    chen = game.main._location_preview_figures().explorer_cards.value("chen");
    EXPECT_TRUE(chen.enabled && chen.selected);
    EXPECT_TRUE(chen.tooltip.startsWith(QStringLiteral("当前已选中但无法出发，点击移出队伍")));
    // Both changes are undone before leaving: a dying member blocks the start, as the row for lin
    // above shows, and the party could then not set off.
    vitals(game, "chen").is_dying = false;
    game.main.selected_explorer_ids = {QStringLiteral("lin")};

    // Once the party is out nothing on the map or in the dock can be pressed.
    leave(game);
    // Proves that the party really left. Without this the checks below would be reading a dock
    // that is still waiting for a departure.
    ASSERT_NE(main_screen_exploration::unfinished_session(game.main), nullptr);
    f = game.main._location_preview_figures();
    EXPECT_TRUE(f.expedition_live);
    EXPECT_EQ(f.state_text, QStringLiteral("探索进行中 · 正在整理战利品"));
    // Covers the whole map, including the pharmacy, which was closed already, and the supermarket,
    // which was open until the party left.
    for (auto it = f.location_cards.cbegin(); it != f.location_cards.cend(); ++it)
        EXPECT_FALSE(it.value().enabled) << qPrintable(it.key());
    for (auto it = f.explorer_cards.cbegin(); it != f.explorer_cards.cend(); ++it)
        EXPECT_FALSE(it.value().enabled) << qPrintable(it.key());
    EXPECT_FALSE(f.can_start);
    EXPECT_FALSE(f.rest_enabled);
}

TEST(LocationPreviewFigures, DangerAndAnEmptyArmouryTurnTheirLinesRed) {
    MainScreenGame game;
    open_explore(game);
    // Danger 2 keeps the plain tone, 3 turns to a warning, and 4 and 5 share the danger tone, so
    // the two steps lie between 2 and 3 and between 3 and 4.
    for (const auto& [danger, tone] :
         {std::pair{2, ViewTone::Text}, std::pair{3, ViewTone::Warning},
          std::pair{4, ViewTone::Danger}, std::pair{5, ViewTone::Danger}}) {
        // Writes into the location definition itself, and the figures are asked for again on the
        // next line, so the tone has to follow the current value.
        supermarket(game).danger = danger;
        EXPECT_EQ(game.main._location_preview_figures().risk_tone, tone) << danger;
    }
    // Taking the one knife is enough to leave the party unarmed. The crowbar that a new game also
    // has in stock does not count as a weapon in this line.
    game.inventory->remove_item(QStringLiteral("kitchen_knife"), 1);
    const LocationPreviewFigures f = game.main._location_preview_figures();
    EXPECT_EQ(f.weapon_text, QStringLiteral("武器 · 徒手出发"));
    EXPECT_EQ(f.weapon_tone, ViewTone::Danger);

    // Without a place chosen there is nothing to show.
    game.main.selected_location_id = QStringLiteral("nowhere");
    EXPECT_FALSE(game.main._location_preview_figures().has_location);
}

// ---- the residents tab ----

TEST(StatusFrameFigures, TheRosterShowsWhoHasVitalsAndThePickListNamesEveryone) {
    MainScreenGame game;
    StatusFrameFigures f = game.main._status_frame_figures();
    // The roster has a card for each resident id, with a flag for whether it is shown, so the two
    // lists are gathered apart: the full order and the visible part.
    QStringList roster, shown;
    for (const StatusFrameFigures::RosterCard& card : f.roster) {
        roster << qPrintable(card.resident_id);
        if (card.shown) shown << qPrintable(card.resident_id);
    }
    EXPECT_EQ(roster, GameStateContract::RESIDENT_IDS);
    EXPECT_EQ(shown, (QStringList{"lin", "chen"}));
    QStringList picks;
    for (const StatusFrameFigures::PickEntry& entry : f.picks)
        picks << entry.resident_id + QLatin1Char(':') + entry.name;
    // The pick list holds just the residents with vitals, two of them here, and its order differs
    // from the roster's: chen stands before lin.
    EXPECT_EQ(picks, (QStringList{QStringLiteral("chen:陈"), QStringLiteral("lin:林")}));
    QStringList buttons;
    // The overview buttons are put before the filter buttons, so the expected list is two overview
    // ids followed by three filter ids.
    for (const ViewChoice& choice : f.overviews + f.filters) buttons << qPrintable(choice.id);
    EXPECT_EQ(buttons,
              (QStringList{MainScreen::STATUS_OVERVIEW_ROSTER, MainScreen::STATUS_OVERVIEW_ROLES,
                           MainScreen::RESIDENT_FILTER_ALL, MainScreen::RESIDENT_FILTER_ATTENTION,
                           MainScreen::RESIDENT_FILTER_ACTIONABLE}));

    // A recruit joins both.
    game.main._ensure_resident_runtime(QStringLiteral("yun"), true);
    f = game.main._status_frame_figures();
    // Emptied first, as the loop appends and would otherwise list lin and chen twice.
    shown.clear();
    for (const StatusFrameFigures::RosterCard& card : f.roster)
        if (card.shown) shown << qPrintable(card.resident_id);
    EXPECT_EQ(shown, (QStringList{"lin", "chen", "yun"}));
    EXPECT_EQ(f.picks.size(), 3);
}

TEST(DetailPageFigures, EveryQuickPostIsAPostWithShippedArt) {
    MainScreenGame game;
    const DetailPageFigures f = game.main._detail_page_figures();
    QStringList sections, vital_ids, posts;
    for (const ViewChoice& section : f.sections) sections << qPrintable(section.id);
    for (const DetailPageFigures::VitalRow& row : f.vitals) vital_ids << qPrintable(row.vital_id);
    // All three lists are compared in order and in full, so adding, dropping or moving a section,
    // a vital or a post means changing this test as well.
    EXPECT_EQ(sections,
              (QStringList{MainScreen::STATUS_SECTION_PROFILE, MainScreen::STATUS_SECTION_TASKS,
                           MainScreen::STATUS_SECTION_ARCHIVE}));
    EXPECT_EQ(vital_ids, (QStringList{"hydration", "satiety", "energy", "health"}));
    for (const DetailPageFigures::QuickPost& post : f.posts) {
        posts << qPrintable(post.task_id);
        // A quick post has to carry an id from the game's task list, since a button with an
        // unknown id would have no task to assign.
        EXPECT_TRUE(game_ids::TASK_IDS.contains(post.task_id)) << qPrintable(post.task_id);
        EXPECT_TRUE(shipped(post.icon_path))
            << qPrintable(post.task_id + QLatin1Char(' ') + post.icon_path);
        EXPECT_FALSE(post.text.isEmpty());
    }
    EXPECT_EQ(posts, (QStringList{game_ids::TASK_IDLE, game_ids::TASK_REST, game_ids::TASK_GUARD,
                                  game_ids::TASK_COOK, game_ids::TASK_REPAIR}));
}

TEST(ResidentDetailFigures, ThePostAndConditionLinesFollowTheResidentsState) {
    // A null assignment means the expected text is taken from the task board in the loop below.
    // The tone and the shown flag vary separately: a thirsty lin has a condition line in the muted
    // tone, while dying and dead use the danger tone. Both of those close the posts, but only
    // death closes the supplies.
    const struct Case {
        const char* what;
        const char* resident;
        Pose pose;
        const char* assignment;
        bool condition_shown;
        ViewTone tone;
        bool posts_enabled;
        bool supplies_closed;
    } cases[] = {
        {"lin at home", "lin", [](MainScreenGame&) {}, nullptr, false, ViewTone::Muted, true,
         false},
        {"lin thirsty", "lin", [](MainScreenGame& g) { vitals(g, "lin").hydration = 10.0; },
         nullptr, true, ViewTone::Muted, true, false},
        {"lin out exploring", "lin", leave, "外出探索  ·  外出地点", false, ViewTone::Muted, true,
         false},
        {"chen dying", "chen", [](MainScreenGame& g) { vitals(g, "chen").is_dying = true; },
         "濒死待救  ·  卧室", true, ViewTone::Danger, false, false},
        {"chen dead", "chen", [](MainScreenGame& g) { vitals(g, "chen").is_dead = true; },
         "已死亡  ·  纪念记录", true, ViewTone::Danger, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainScreenGame game;
        c.pose(game);
        // Chosen after the pose and set directly, so the page shows the row's resident whatever
        // the pose did to the screen.
        game.main.selected_status_resident_id = QString::fromLatin1(c.resident);
        const ResidentDetailFigures f = game.main._resident_detail_figures();
        ASSERT_TRUE(f.available);
        EXPECT_EQ(f.resident_id, QString::fromLatin1(c.resident));
        // Name and portrait are compared with the shared roster tables and not with literals, so a
        // renamed resident or a new picture needs no change here.
        EXPECT_EQ(f.name, ResidentRosterTables::display_name_of(f.resident_id));
        EXPECT_EQ(f.portrait_path,
                  ResidentRosterTables::RESIDENT_CARD_TEXTURES().value(f.resident_id));
        if (c.assignment) {
            EXPECT_EQ(f.assignment_text, QString::fromUtf8(c.assignment));
        } else {
            // At home the post is the task board's, in its room.
            const ResidentPost* post = game.tasks->get_resident(f.resident_id);
            ASSERT_NE(post, nullptr);
            // Checks the task label and the separator and leaves the room name after them open.
            EXPECT_TRUE(f.assignment_text.startsWith(post->task_label + QStringLiteral("  ·  ")))
                << qPrintable(f.assignment_text);
        }
        EXPECT_EQ(f.condition_shown, c.condition_shown);
        // Compared in each row, including those where the condition line is hidden, so the text is
        // filled in even when it is not displayed.
        EXPECT_EQ(f.condition_text, game.main._resident_condition_detail(f.resident_id));
        EXPECT_EQ(f.condition_tone, c.tone);
        EXPECT_EQ(f.posts_enabled, c.posts_enabled);
        EXPECT_EQ(f.supplies_closed, c.supplies_closed);
        // The post id stays the one in the assignment record even for a resident who is out, dying
        // or dead; only the visible text changes. A resident with no entry is expected to count as
        // idle.
        EXPECT_EQ(f.post_id, rec::get_text(game.task_assignments(), to_std(f.resident_id),
                                           game_ids::TASK_IDLE));
    }
}

TEST(ResidentDetailFigures, ProfileSummaryAndTheEffectLinesOrder) {
    MainScreenGame game;
    MainScreen& main = game.main;
    main.selected_status_resident_id = QStringLiteral("chen");
    // These writes go into the running game's metadata, so role, specialty and age on the page
    // must come from there and not from a fixed table.
    game.metadata["chen"]["role"] = "守卫";
    game.metadata["chen"]["specialty"] = "夜巡";
    game.metadata["chen"]["age"] = 41;
    ResidentDetailFigures f = main._resident_detail_figures();
    EXPECT_EQ(f.role_text, QStringLiteral("守卫 · 夜巡"));
    // The archive text is checked at its beginning and its end, which leaves the part between the
    // specialty and the daily consumption free.
    EXPECT_TRUE(f.archive_text.startsWith(QStringLiteral("41岁 · 守卫\n专长：夜巡\n")))
        << qPrintable(f.archive_text);
    EXPECT_TRUE(f.archive_text.endsWith(QStringLiteral("\n每日消耗：水 2 · 食物 2")));
    // The two on the register are lin and chen, the residents who have vitals on a new game.
    EXPECT_EQ(f.summary_text, QStringLiteral("在册 2人 · 返回总览可切换居民"));
    EXPECT_TRUE(f.summary_tooltip.startsWith(QStringLiteral("全员分工 · 陈：待命 | 林：")))
        << qPrintable(f.summary_tooltip);

    // On the first day chen's idle post carries the watch advice; a recommendation the player
    // asked for comes first, and the second day has no first-day question.
    const QString advice =
        QStringLiteral("推荐陈负责入口值守 · 当前待命 · +22防御；夜间每小时消耗3点精力");
    EXPECT_EQ(f.effect_text, advice);
    // The advice above still applies at this moment, so this proves that a requested
    // recommendation is put ahead of it.
    main.recommended_status_task_id = game_ids::TASK_COOK;
    EXPECT_EQ(main._resident_detail_figures().effect_text,
              QStringLiteral("推荐陈负责厨房做饭 · %1 · 点击岗位确认")
                  .arg(main_screen_residents::TASK_EFFECTS().value(game_ids::TASK_COOK)));
    // Both steps are needed to reach the plain line about the current post: a recommendation left
    // in place would still win, and on the first day the watch advice would.
    main.recommended_status_task_id.clear();
    pose_clock(*main._get_calendar(), 2, 8 * 60);
    EXPECT_EQ(main._resident_detail_figures().effect_text,
              QStringLiteral("当前岗位收益 · %1")
                  .arg(main_screen_residents::TASK_EFFECTS().value(game_ids::TASK_IDLE)));

    // Somebody without vitals has no page.
    main.selected_status_resident_id = QStringLiteral("yun");
    EXPECT_FALSE(main._resident_detail_figures().available);
}

// ---- the goal centre ----

TEST(GoalCenterFrameFigures, TheCentreIsBuiltOnShippedArtWithItsOneSection) {
    MainScreenGame game;
    const GoalCenterFrameFigures f = game.main._goal_center_frame_figures();
    // The art has to exist in the source tree, not merely be named.
    EXPECT_TRUE(shipped(f.art_path)) << qPrintable(f.art_path);
    EXPECT_EQ(f.section_id, MainScreen::GOAL_CENTER_SECTION_SURVIVAL);
    // The six texts only have to be present; their wording is not fixed here.
    for (const QString& text :
         {f.title, f.note, f.close_text, f.action_text, f.chapters_heading, f.route_heading})
        EXPECT_FALSE(text.isEmpty());
}

}  // namespace
