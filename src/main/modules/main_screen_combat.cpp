/*
 * Carries a fight from its start to its settlement and the injury panel that follows. The two
 * begin functions choose the fighters and hand them to _start_combat, which records each fighter's
 * health before the combat screen takes over. When the fight ends, _on_combat_finished applies the
 * outcome to the expedition or the gate, shows the injuries against the recorded health, queues a
 * save and then starts a fight that was waiting. The recorded health and the queue of waiting
 * breaches are shared state on the main screen, so the report has to be written before another
 * fight can start.
 */
#include "main/modules/main_screen_combat.h"

#include "main/main_screen.h"

#include "combat/combat_manager.h"
#include "combat/combat_screen.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_stage_catalog.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "items/item_definition.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "research/research_manager.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "ui/kit_button.h"
#include "ui/kit_label.h"
#include "ui/layers.h"
#include "ui/pixel_font.h"
#include "ui/style_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>

namespace main_screen_combat {

namespace {

// A plain 0xRRGGBB value is enough here, because this QColor constructor ignores the alpha byte
// and makes the colour opaque.
const QColor RESULT_PANEL_FACE = QColor(0x141b1c);

// Gives null when the shell has no combat screen or holds a widget of another type, so callers
// test the result before using it.
CombatScreen* combat_screen(MainScreen& main) {
    return qobject_cast<CombatScreen*>(main.shell_ui.combat_screen);
}

QString resident_name(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// Rounds half away from zero, so 62.5 shows as 63. An infinite or NaN value becomes 0, because
// converting it to int has no defined result.
int rounded(double value) {
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

// Marks (or unmarks) the running party as outside the shelter on the task board.
void set_party_external(MainScreen& main, bool external) {
    // Walks active_explorer_ids, so it has to run before that list is cleared; on an empty list it
    // changes nothing on the board.
    ShelterWorld* world = main.world();
    if (!world || !main.active_explorer_ids) return;
    for (const QString& id : *main.active_explorer_ids)
        world->resident_tasks->set_resident_external(id, external);
}

// The expedition ends where it stands: nothing comes home, the party is back inside.
void break_off_expedition(MainScreen& main) {
    ExplorationSession* session =
        main.exploration_manager ? main.exploration_manager->current_session() : nullptr;
    // The session may already be finished by the time the fight is settled, so it is interrupted
    // only while it is still running.
    if (session && !session->is_finished) main.exploration_manager->interrupt_exploration();
    // The order matters: the marks on the task board are lifted for the ids in the list, and the
    // list is emptied afterwards. The other way round the residents would stay marked as outside.
    set_party_external(main, false);
    if (main.active_explorer_ids) main.active_explorer_ids->clear();
    main.active_explorer_id.clear();
    if (QWidget* search = main.shell_ui.search_view) search->hide();
    if (QWidget* explore = main.shell_ui.explore_view)
        explore->setVisible(main.current_tab == MainScreen::TAB_EXPLORE);
    main._refresh_post_map_views();
}

// Treats a finished session like no session at all, so callers need a single null test before they
// touch the expedition.
ExplorationSession* live_session(MainScreen& main) {
    ExplorationSession* session =
        main.exploration_manager ? main.exploration_manager->current_session() : nullptr;
    return session && !session->is_finished ? session : nullptr;
}

bool any_member_dying(MainScreen& main, const QStringList& ids) {
    // Residents without vitals are passed over, so an unknown id never counts as dying.
    for (const QString& id : ids)
        if (ResidentVitals* vitals = main.get_resident_vitals(id); vitals && vitals->is_dying)
            return true;
    return false;
}

void add_items_to_stockpile(MainScreen& main, const Record& items) {
    // A missing record is harmless: anything that is not an object adds nothing, so callers can
    // pass an optional part of a result straight in. Zero and negative quantities are dropped
    // below, which means this path can only add to the stockpile and never take from it.
    if (!main.inventory || !items.is_object()) return;
    for (const auto& [item_id, quantity] : items.items()) {
        const qint64 units = rec::to_int(quantity);
        if (units > 0) main.inventory->add_item(to_qstring(item_id), int(units));
    }
}

// Yields 0 when the item has no entry among the losses, so a message can quote the number without
// checking first.
int resource_loss(const Record& result, const char* item_id) {
    return int(rec::get_int(rec::get_record(result, "resource_losses"), item_id, 0));
}

void settle_exploration(MainScreen& main, const Record& result, const QString& outcome) {
    ExplorationSession* session = live_session(main);
    // A victory keeps the expedition going, but only if its session is still live. Every other
    // case falls through to the end of the function, where the trip is broken off.
    if (outcome == CombatManager::OUTCOME_VICTORY && session) {
        session->resolve_encounter();
        set_party_external(main, true);
        // The two kinds of spoils travel differently. Rewards go into the stockpile at once, while
        // return_loot is added to the session and still has to be carried home, so it is lost if
        // the trip ends early.
        add_items_to_stockpile(main, rec::get_record(result, "rewards"));
        const Record loot = rec::get_record(result, "return_loot");
        if (loot.is_object()) {
            for (const auto& [item_id, quantity] : loot.items()) {
                const QString id = to_qstring(item_id);
                const ItemDefinition* item =
                    main.item_catalog ? main.item_catalog->find_definition(id) : nullptr;
                // The session needs the item's weight for the load, and that comes from the
                // catalogue. An id the catalogue does not know is therefore left out.
                if (item) session->add_combat_loot(id, rec::to_int(quantity), item->weight);
            }
        }
        const QString enemy = main._combat_result_enemy_name(result);
        // A member left dying cannot stay out: the expedition ends as it does for one who falls
        // dying outside a fight, so no save ever holds a dying resident away.
        if (any_member_dying(main, session->resident_ids)) {
            break_off_expedition(main);
            main._show_toast(QStringLiteral("击退%1，但有队员濒死，本次探索已经中断").arg(enemy));
            return;
        }
        // The search view belongs to the explore tab; on another tab it stays hidden so that it
        // does not cover what the player is looking at.
        if (main.current_tab == MainScreen::TAB_EXPLORE) {
            if (QWidget* search = main.shell_ui.search_view) search->show();
        }
        // Carried loot decides the message. Without it, the text depends on the stage: after a
        // fight in the loot phase the party can pack up and return, otherwise the place can now be
        // searched.
        if (loot.is_object() && !loot.empty()) {
            main._show_toast(QStringLiteral("击败%1，感知核心已加入待返程战利品").arg(enemy));
        } else {
            const bool loot_phase = session->uses_staged_exploration() &&
                                    session->phase_id == ExplorationStageCatalog::PHASE_LOOT;
            main._show_toast(
                QStringLiteral("击退%1，获得少量战利品；%2")
                    .arg(enemy, loot_phase ? QStringLiteral("深入遭遇已经解决，可以整理物资返程")
                                           : QStringLiteral("现在可以搜索地点")));
        }
        return;
    }
    // Reached after a defeat or a retreat. The expedition is ended first, so the message appears
    // over the views as they are after the trip.
    break_off_expedition(main);
    main._show_toast(outcome == CombatManager::OUTCOME_DEFEAT
                         ? QStringLiteral("战斗失败，已撤离并放弃本次探索")
                         : QStringLiteral("已撤退并放弃本次探索"));
}

void settle_gate(MainScreen& main, const Record& result, const QString& outcome) {
    // At the gate nobody has to carry anything home, so both kinds of spoils go straight into the
    // stockpile.
    if (outcome == CombatManager::OUTCOME_VICTORY) {
        add_items_to_stockpile(main, rec::get_record(result, "rewards"));
        add_items_to_stockpile(main, rec::get_record(result, "return_loot"));
    }
    // The breach is settled whatever the outcome, and the record that comes back holds the losses
    // quoted below. Without a threat manager it stays an empty object and the message reports 0
    // water and 0 cans.
    Record settled = Record::object();
    if (main.threat_manager)
        settled = main.threat_manager->settle_breach_combat(outcome, main.inventory);
    if (outcome == CombatManager::OUTCOME_VICTORY)
        main._show_toast(QStringLiteral("击退入侵野兽，大门仍需维修"));
    else
        main._show_toast(QStringLiteral("防守失利，入侵者夺走净水%1、罐头%2")
                             .arg(resource_loss(settled, "clean_water"))
                             .arg(resource_loss(settled, "canned_food")));
}

// What waits once a fight has been settled: a breach reported during it, then an encounter the
// party met while the gate was being held.
void start_waiting_fight(MainScreen& main) {
    // The fight that just ended must be over before the next begins; if one is already running,
    // the queue is left as it is for the next settlement.
    if (main.combat_manager && main.combat_manager->is_active()) return;
    QList<Record>& waiting = main.combat_ui.pending_gate_breaches;
    // A breach that finds no defenders is settled inside _begin_gate_combat without a fight, so
    // the loop moves on to the next one. With two breaches waiting and nobody able to fight, both
    // are settled here in turn. As soon as a fight does start, the rest stay queued.
    while (!waiting.isEmpty()) {
        const Record breach = waiting.takeFirst();
        // The threat keeps only its latest result; the breach waiting its turn becomes it again
        // so that its own fight is the one settled.
        if (main.threat_manager) main.threat_manager->resume_breach(breach);
        main._begin_gate_combat();
        if (main.combat_manager && main.combat_manager->is_active()) return;
    }
    // Reached only when no breach led to a fight. An expedition whose encounter is still
    // unresolved gets its fight now.
    ExplorationSession* session = live_session(main);
    if (session && !session->encounter_resolved) main._begin_exploration_combat();
}

// Centred on the main screen, as tall as its text needs.
void place_result_panel(MainScreen& main) {
    QWidget* panel = main.combat_ui.post_combat_result_panel;
    if (!panel) return;
    // Leaves the side margin free on both sides and never exceeds the maximum width. A screen 1080
    // wide gives min(900, 1000) = 900 with x at 90; one 800 wide gives 720 with x at 40. The outer
    // max keeps a screen narrower than 80 from producing a negative width.
    const int w = std::max(
        0, std::min(POST_COMBAT_PANEL_MAX_WIDTH, main.width() - 2 * POST_COMBAT_PANEL_SIDE_MARGIN));
    QLayout* layout = panel->layout();
    // The summary wraps, so the height depends on the width chosen above. The layout is asked for
    // the height at exactly that width; the plain size hint serves only when the layout has no
    // such dependence.
    const int wanted = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(w)
                                                             : panel->sizeHint().height();
    const int h = std::min(wanted, main.height());
    panel->setGeometry((main.width() - w) / 2, (main.height() - h) / 2, w, h);
}

// Keeps the panel placed through every resize of the main screen and change of its text.
class ResultPanelAnchor : public QObject {
public:
    // The panel is the parent, so this object is deleted together with it. The filter sits on both
    // widgets because a resize comes from the main screen, while a change of text reaches the
    // panel as a layout request.
    ResultPanelAnchor(MainScreen& main, QWidget* panel) : QObject(panel), main_(&main) {
        main.installEventFilter(this);
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The two watched objects are told apart by address. A resize counts only on the main
        // screen: placing the panel resizes the panel itself, and answering that event would make
        // the placement trigger itself.
        const bool resized = watched == main_ && event->type() == QEvent::Resize;
        const bool changed = watched != main_ && (event->type() == QEvent::Show ||
                                                  event->type() == QEvent::LayoutRequest);
        if (main_ && (resized || changed)) place_result_panel(*main_);
        // The filter only observes. Returning true would swallow the event, and neither widget
        // would handle its own resize or layout.
        return false;
    }

private:
    QPointer<MainScreen> main_;
};

}  // namespace

void _begin_exploration_combat(MainScreen& main) {
    ExplorationSession* session = live_session(main);
    // Calling this again is harmless: with no live session, with an encounter already resolved or
    // with a fight running it does nothing. start_waiting_fight picks up an encounter that was
    // skipped because of a running fight.
    if (!session || session->encounter_resolved) return;
    if (main.combat_manager && main.combat_manager->is_active()) return;
    // The location may be missing from the session; its id then stands in for the display name in
    // the title.
    const QString location =
        session->location ? session->location->display_name : session->location_id();
    const QStringList party = session->resident_ids;
    if (main._start_combat(party, CONTEXT_EXPLORATION,
                           QStringLiteral("途中遭遇 · %1").arg(location)))
        return;
    // The encounter cannot be left open with nobody able to fight it, so a refused start ends the
    // whole trip.
    break_off_expedition(main);
    main._show_toast(QStringLiteral("探索人员无法战斗，本次探索已经中断"));
}

void _begin_gate_combat(MainScreen& main) {
    if (main.combat_manager && main.combat_manager->is_active()) {
        // A second breach in one calendar advance waits for the running fight to end.
        if (main.threat_manager &&
            rec::get_flag(main.threat_manager->last_result, "requires_combat"))
            main.combat_ui.pending_gate_breaches.append(main.threat_manager->last_result);
        return;
    }
    const Record posts = main._get_task_assignments();
    // Defenders are taken in the fixed order of RESIDENT_IDS until the fight is full, so the same
    // residents are chosen whenever more are fit than there are places. A resident who cannot act
    // or who is posted as away is passed over, and one without an entry among the posts counts as
    // idle and may defend.
    QStringList defenders;
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals || !vitals->can_act()) continue;
        if (rec::get_text(posts, to_std(id), game_ids::TASK_IDLE) == game_ids::TASK_AWAY)
            continue;
        defenders << id;
        if (defenders.size() == CombatManager::MAX_FIGHTERS) break;
    }
    if (main._start_combat(defenders, CONTEXT_GATE_BREACH, QStringLiteral("大门突破 · 庇护所防御")))
        return;
    // With an empty list _start_combat refuses, and the breach is settled as a defeat. It must be
    // settled here, because no fight will run whose end would do it.
    if (main.threat_manager)
        main.threat_manager->settle_breach_combat(CombatManager::OUTCOME_DEFEAT, main.inventory);
    main._show_toast(QStringLiteral("无人能够迎战，入侵者夺走了部分食水"));
}

bool _start_combat(MainScreen& main, const QStringList& resident_ids, const QString& context_id,
                   const QString& title) {
    // Returns false without changing any fight state when the party is empty or too large, or when
    // the combat manager is missing or declines. The callers rely on that: false means they must
    // settle the encounter or breach themselves.
    if (resident_ids.isEmpty() || resident_ids.size() > CombatManager::MAX_FIGHTERS) return false;
    if (!main.combat_manager) return false;
    ExplorationSession* session =
        main.exploration_manager ? main.exploration_manager->current_session() : nullptr;

    // Stands as the enemy whenever the context supplies none. An expedition takes its enemy from
    // the session, and a gate fight takes it from the threat manager's latest result, so that
    // result has to be the breach being fought.
    QString enemy_id = QStringLiteral("wasteland_dog");
    if (context_id == CONTEXT_EXPLORATION && session && !session->encounter_enemy_id.isEmpty())
        enemy_id = session->encounter_enemy_id;
    else if (context_id == CONTEXT_GATE_BREACH && main.threat_manager)
        enemy_id = rec::get_text(main.threat_manager->last_result, "combat_enemy_id",
                                 QStringLiteral("wasteland_dog"));
    const OptionalCombatEnemyDefinition enemy = main._combat_enemy_definition(enemy_id);

    // Gathered in a local and copied to the main screen only after the manager has accepted the
    // fight. A resident without vitals gets no entry and is later left out of the injury report.
    QMap<QString, double> start_health;
    QHash<QString, QString> abilities;
    for (const QString& id : resident_ids) {
        ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals) continue;
        start_health.insert(id, vitals->health);
        if (main.research_manager && main.research_manager->resident_has_danger_sense(vitals))
            abilities.insert(id, main.research_manager->config
                                     ? main.research_manager->config->danger_sense_ability_id
                                     : CombatManager::DANGER_SENSE_ABILITY_ID);
    }
    // A pointer into the threat manager's own configuration, not a copy, and null when there is
    // none.
    const ThreatConfig* threat_config = main.threat_manager && main.threat_manager->config
                                            ? &*main.threat_manager->config
                                            : nullptr;
    if (!main.combat_manager->start_combat(resident_ids, *main.resident_vitals, {enemy},
                                           main.inventory, main.mortality_manager,
                                           MainScreen::_calendar_absolute_day(main._get_calendar()),
                                           context_id, abilities, threat_config))
        return false;

    // The map keeps the order the ids came in: QMap sorts, so the order is kept beside it.
    main.combat_start_health = start_health;
    // The injury report lists residents in this order, and the order also decides ties when the
    // treatment target is picked.
    main.combat_ui.post_combat_start_order = resident_ids;
    // The previous fight's report must not stay in front of the new one.
    if (QWidget* panel = main.combat_ui.post_combat_result_panel) panel->hide();

    QImage backdrop =
        main._load_runtime_texture(main_screen_management::MANAGEMENT_BACKDROP_TEXTURE_PATH);
    // An expedition fight is shown against its location's picture. Without a live session or a
    // known location the management backdrop loaded above remains.
    if (context_id == CONTEXT_EXPLORATION && session && !session->is_finished && session->location)
        backdrop = main._load_runtime_texture(session->location->image_path);
    // The screen is only the display: if it is missing, the fight still counts as started and the
    // function returns true.
    if (CombatScreen* screen = combat_screen(main)) {
        QMap<QString, QImage> textures;
        for (const QString& id : resident_ids)
            textures.insert(id, main._load_runtime_texture(
                                    ResidentRosterTables::COMBAT_RESIDENT_TEXTURES().value(id)));
        screen->present(main.combat_manager, main.inventory,
                        ResidentRosterTables::RESIDENT_NAMES().to_map(), textures, title, backdrop);
    }
    return true;
}

void _on_combat_finished(MainScreen& main, const Record& result) {
    const MainScreen::RedrawBurst burst(main);  // the spoils, the wounds, the posts: one redraw
    // The order below is binding. Settlement comes first, so that the report and the save see its
    // effects. The report comes before start_waiting_fight, because a new fight overwrites the
    // starting health the report compares with.
    if (CombatScreen* screen = combat_screen(main)) screen->dismiss();
    const QString outcome = rec::get_text(result, "outcome");
    // A retreat raises the threat pressure in either context, before the expedition or gate is
    // settled. The amount comes from the configuration, or is 20 without one; a configured 0
    // switches the cost off.
    if (outcome == CombatManager::OUTCOME_RETREAT && main.threat_manager) {
        const int cost =
            main.threat_manager->config ? main.threat_manager->config->retreat_pressure_cost : 20;
        if (cost > 0) {
            const WeatherDefinitionPtr weather = main._current_weather_definition();
            main.threat_manager->add_pressure(
                cost, weather.get(), MainScreen::_calendar_absolute_day(main._get_calendar()));
        }
    }
    const QString context = rec::get_text(result, "context_id");
    if (context == CONTEXT_EXPLORATION)
        settle_exploration(main, result, outcome);
    else if (context == CONTEXT_GATE_BREACH)
        settle_gate(main, result, outcome);
    main._show_post_combat_result(result);
    main._queue_auto_save(QStringLiteral("combat_finished"));
    start_waiting_fight(main);
#ifdef __GLIBC__
    // The fight's cards and pictures are freed at the end of the frame; their pages go back to
    // the system then, rather than staying resident until the next day's transition.
    QTimer::singleShot(0, &main, [] { malloc_trim(0); });
#endif
}

void _show_post_combat_result(MainScreen& main, const Record& result) {
    CombatUi& ui = main.combat_ui;
    const QString outcome = rec::get_text(result, "outcome");
    QString heading = QStringLiteral("战斗结束 · 伤势结算");
    if (outcome == CombatManager::OUTCOME_VICTORY)
        heading = QStringLiteral("战斗胜利 · 伤势结算");
    else if (outcome == CombatManager::OUTCOME_RETREAT)
        heading = QStringLiteral("已经撤退 · 伤势结算");
    else if (outcome == CombatManager::OUTCOME_DEFEAT)
        heading = QStringLiteral("战斗失败 · 伤势结算");

    // Cleared first, so that a fight without injuries leaves no target from an earlier one behind.
    main.post_combat_treatment_resident_id.clear();
    QStringList order = ui.post_combat_start_order;
    // Adds anyone who has a starting health but is missing from the saved order. They come last,
    // sorted by id as the map's keys are.
    for (const QString& id : main.combat_start_health.keys())
        if (!order.contains(id)) order << id;
    QStringList lines;
    // Starts above 100 so that the first injured resident can take the place. With injured
    // residents at 40, 25 and 25, the target becomes the first of the two at 25, because the
    // comparison below is strict.
    double lowest = 101.0;
    for (const QString& id : order) {
        if (!main.combat_start_health.contains(id)) continue;
        ResidentVitals* vitals = main.get_resident_vitals(id);
        if (!vitals) continue;
        const double before = main.combat_start_health.value(id);
        const double after = vitals->health;
        // Health gained during the fight counts as no damage rather than as a negative loss.
        const double damage = std::max(0.0, before - after);
        // Unhurt residents are not listed, but a dying one is, even if the fight itself took no
        // health.
        if (damage <= 0.0 && !vitals->is_dying) continue;
        // The three numbers are rounded separately, so they may differ by one. From 80.4 to 62.6
        // the line reads 80 → 63 with a loss of 18, since 17.8 rounds up.
        lines << QStringLiteral("%1 · 健康 %2 → %3（-%4）%5")
                     .arg(resident_name(id))
                     .arg(rounded(before))
                     .arg(rounded(after))
                     .arg(rounded(damage))
                     .arg(vitals->is_dying ? QStringLiteral(" · 濒死") : QString());
        if (after < lowest) {
            lowest = after;
            main.post_combat_treatment_resident_id = id;
        }
    }
    if (ui.post_combat_result_title) ui.post_combat_result_title->setText(heading);
    if (lines.isEmpty()) {
        if (ui.post_combat_result_summary)
            ui.post_combat_result_summary->setText(
                QStringLiteral("全队没有新增伤势。可以继续当前行动。"));
        if (ui.post_combat_treatment_button) ui.post_combat_treatment_button->hide();
    } else {
        if (ui.post_combat_result_summary)
            ui.post_combat_result_summary->setText(
                lines.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                QStringLiteral(
                    "点击治疗会打开伤势最重居民的医疗物品；没有可用物品时会说明缺少什么。"));
        if (ui.post_combat_treatment_button) {
            ui.post_combat_treatment_button->setText(QStringLiteral("治疗%1").arg(
                resident_name(main.post_combat_treatment_resident_id)));
            ui.post_combat_treatment_button->show();
        }
    }
    if (ui.post_combat_result_panel) {
        ui.post_combat_result_panel->show();
        place_result_panel(main);
        restack_children(&main);
    }
    // The snapshot belongs to one fight and is used up here. A second call without a new fight
    // would find nobody to compare and report no injuries.
    main.combat_start_health.clear();
    ui.post_combat_start_order.clear();
}

void _open_post_combat_treatment(MainScreen& main) {
    const QString target = main.post_combat_treatment_resident_id;
    // The target is empty when the last report listed nobody, and then there is no page to open.
    if (target.isEmpty()) return;
    if (QWidget* panel = main.combat_ui.post_combat_result_panel) panel->hide();
    // That resident's page with the health supplies, whichever view the tab was left on.
    main._open_resident_issue(target, QStringLiteral("health"));
}

void _build_post_combat_result_panel(MainScreen& main) {
    CombatUi& ui = main.combat_ui;
    // Built once; a later call finds the panel and returns, so no second panel or second set of
    // connections appears.
    if (ui.post_combat_result_panel) return;
    StyleBox face = main._panel_style(RESULT_PANEL_FACE, MainScreen::COLOR_BRASS, 10, 10, 10, 10);
    face.border_width = QMargins(2, 2, 2, 2);
    auto* panel = new StylePanel(face, &main);
    panel->setObjectName(QStringLiteral("PostCombatResultPanel"));
    set_draw_layer(panel, main_screen_shell::LAYER_POST_COMBAT);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(22);

    ui.post_combat_result_title = main._section_label(QStringLiteral("战斗结算"));
    ui.post_combat_result_title->setObjectName(QStringLiteral("PostCombatResultTitle"));
    ui.post_combat_result_title->set_color(MainScreen::COLOR_BRASS);
    column->addWidget(ui.post_combat_result_title);

    ui.post_combat_result_summary = main._body_label(QString());
    ui.post_combat_result_summary->setObjectName(QStringLiteral("PostCombatResultSummary"));
    // Long injury lines break inside the panel instead of widening it, and place_result_panel then
    // makes room for the extra lines.
    ui.post_combat_result_summary->setWordWrap(true);
    column->addWidget(ui.post_combat_result_summary);

    auto* row = new QHBoxLayout();
    row->setSpacing(18);
    KitButton* carry_on =
        main._button(QStringLiteral("继续行动"), QStringLiteral("PostCombatContinueButton"));
    ui.post_combat_treatment_button =
        main._button(QStringLiteral("查看治疗"), QStringLiteral("PostCombatTreatmentButton"));
    // Equal stretch gives both buttons half the row. When the treatment button is hidden after a
    // fight without injuries, the layout skips it and this one fills the row.
    row->addWidget(carry_on, 1);
    row->addWidget(ui.post_combat_treatment_button, 1);
    column->addLayout(row);

    // The panel is the context object of both connections, so they end with it and no click can
    // reach a deleted panel.
    QObject::connect(carry_on, &QAbstractButton::clicked, panel, [panel] { panel->hide(); });
    // The guarded pointer turns null when the main screen is destroyed, which the handler checks
    // before calling into it.
    QPointer<MainScreen> owner(&main);
    QObject::connect(ui.post_combat_treatment_button, &QAbstractButton::clicked, panel, [owner] {
        if (owner) owner->_open_post_combat_treatment();
    });

    // Has to be set before the placement below, because place_result_panel finds the panel through
    // this field and does nothing while it is null.
    ui.post_combat_result_panel = panel;
    panel->hide();
    new ResultPanelAnchor(main, panel);
    place_result_panel(main);
    restack_children(&main);
}

OptionalCombatEnemyDefinition _combat_enemy_definition(MainScreen& main, const QString& enemy_id) {
    Q_UNUSED(main);
    // The result is optional, so callers have to test it before reading a field.
    return CombatEnemyDefinition::load(COMBAT_ENEMY_PATHS.value(enemy_id, WASTELAND_DOG_PATH));
}

QString _combat_result_enemy_name(MainScreen& main, const Record& result) {
    const QStringList ids = rec::get_string_list(result, "enemy_ids");
    // Names the fight after its first enemy alone. A result without enemies gets a general word,
    // and a definition that is missing or has no display name leaves the raw id as the name.
    if (ids.isEmpty()) return QStringLiteral("敌人");
    const QString& first = ids.first();
    const OptionalCombatEnemyDefinition definition = main._combat_enemy_definition(first);
    return definition && !definition->display_name.isEmpty() ? definition->display_name : first;
}

QString _threat_result_text(MainScreen& main, const Record& result) {
    Q_UNUSED(main);
    // An empty record means no attack has happened yet, and no time or damage is read from it.
    if (!result.is_object() || result.empty()) return QStringLiteral("最近威胁：尚未发生袭击");
    const qint64 minute = rec::get_int(result, "event_minute", 0);
    const QString outcome = rec::get_text(result, "outcome");
    QString label = QStringLiteral("未知结果");
    if (outcome == ThreatManager::OUTCOME_FULL)
        label = QStringLiteral("完整抵挡");
    else if (outcome == ThreatManager::OUTCOME_STRAINED)
        label = QStringLiteral("勉强抵挡");
    else if (outcome == ThreatManager::OUTCOME_BREACH)
        label = QStringLiteral("防线突破");
    // Turns the minute of the day into a clock time with two digits on each side: minute 1325
    // gives 1325 / 60 = 22 and 1325 % 60 = 5, shown as 22:05.
    QString text = QStringLiteral("最近威胁：%1:%2 野兽试探 · %3 · 大门 -%4")
                       .arg(minute / 60, 2, 10, QLatin1Char('0'))
                       .arg(minute % 60, 2, 10, QLatin1Char('0'))
                       .arg(label)
                       .arg(rec::get_int(result, "gate_damage", 0));
    if (outcome == ThreatManager::OUTCOME_BREACH) {
        // The flag is tested first because a breach still waiting for its fight has no final
        // losses to report. After that a won fight means no losses, and anything else lists the
        // water and cans taken.
        if (rec::get_flag(result, "requires_combat"))
            text += QStringLiteral(" · 入侵战斗正在进行");
        else if (rec::get_text(result, "combat_outcome") == CombatManager::OUTCOME_VICTORY)
            text += QStringLiteral(" · 已击退入侵者，无额外物资损失");
        else
            text += QStringLiteral(" · 损失净水%1、罐头%2")
                        .arg(resource_loss(result, "clean_water"))
                        .arg(resource_loss(result, "canned_food"));
    }
    return text;
}

}  // namespace main_screen_combat

// Expands the header's method list a second time, so a new entry there needs a function of the
// same name and parameters here, with the main screen as an extra first parameter. It stands
// outside the namespace, which the macro names instead.
#define QV_MODULE_NAMESPACE main_screen_combat
QV_MAIN_SCREEN_COMBAT_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
