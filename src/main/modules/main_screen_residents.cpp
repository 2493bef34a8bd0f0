/*
 * Turns residents' vitals and posts into issues, roster rows, recommendations and toasts, and
 * carries out post changes, sleep and the reactions to near-death, rescue and death. The functions
 * keep nothing of their own but constant tables; selection, pending builder ids and the running
 * party live in MainScreen, through which they also call one another. _resident_issue_for_vitals
 * is the shared base for ranking, condition texts and the treatment route, while
 * _get_task_assignments supplies the posts. Building staff takes two stages:
 * _route_to_builder_assignment stores the project and proposes a resident, then
 * _assign_selected_status_task consumes the stored project once somebody takes the repair post.
 */
#include "main/modules/main_screen_residents.h"

#include "main/main_screen.h"

#include "combat/combat_manager.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "main/resident_roster_tables.h"
#include "main/shelter_world.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_screen.h"
#include "survival/resident_mortality_manager.h"

#include "building/shelter_progression_manager.h"
#include "items/inventory_manager.h"
#include "save/game_state_contract.h"
#include "survival/daily_survival_manager.h"
#include "time/calendar_manager.h"

#include <QComboBox>
#include <QWidget>

#include <cmath>

namespace main_screen_residents {

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid for callers to keep. The id list in game_ids is likewise read at that
// first call, not while this unit's globals are initialised.
const IdTable<QString>& VITAL_ICON_PATHS() {
    static const IdTable<QString> table(
        game_ids::VITAL_IDS,
        {{QStringLiteral("hydration"), QStringLiteral("assets/game/items/item_clean_water_v1.png")},
         {QStringLiteral("satiety"), QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {QStringLiteral("energy"), QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {QStringLiteral("health"),
          QStringLiteral("assets/game/items/item_first_aid_kit_v1.png")}});
    return table;
}

const IdTable<QString>& TASK_CARD_TEXTURES() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{game_ids::TASK_IDLE, QStringLiteral("assets/game/items/item_crowbar_v1.png")},
         {game_ids::TASK_REST, QStringLiteral("assets/game/items/item_energy_bar_v1.png")},
         {game_ids::TASK_GUARD, QStringLiteral("assets/game/items/item_pistol_v1.png")},
         {game_ids::TASK_COOK, QStringLiteral("assets/game/items/item_canned_food_v1.png")},
         {game_ids::TASK_REPAIR, QStringLiteral("assets/game/items/item_toolbox_v1.png")}});
    return table;
}

// Player-facing text only: the numbers in these strings are typed by hand and no code here
// computes with them, so a change to the task rules has to be repeated in the wording.
const IdTable<QString>& TASK_EFFECTS() {
    static const IdTable<QString> table(
        game_ids::TASK_IDS,
        {{game_ids::TASK_IDLE, QStringLiteral("大厅待命 · 不产生消耗外的额外效果，可随时转岗")},
         {game_ids::TASK_REST, QStringLiteral("卧室休息 · 每小时恢复4点精力")},
         {game_ids::TASK_GUARD, QStringLiteral("大厅值守 · +22防御；夜间每小时消耗3点精力")},
         {game_ids::TASK_COOK, QStringLiteral("厨房做饭 · 每日食物消耗减少1份（最多1人有效）")},
         {game_ids::TASK_REPAIR,
          QStringLiteral("工坊建设升级 · 至少1人就位后才能完成庇护所升级")},
         {game_ids::TASK_ORGANIZE,
          QStringLiteral("仓库整理 · 显示在仓库，负责物资盘点与后续调度")}});
    return table;
}

namespace {

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// The fallback decides how a resident missing from the map is treated. By default they count as
// idle and may be given work; callers that must not pick such a resident pass an empty string or
// TASK_AWAY instead.
QString post_of(const Record& assignments, const QString& resident_id,
                const QString& fallback = game_ids::TASK_IDLE) {
    return rec::get_text(assignments, to_std(resident_id), fallback);
}

// The party list is held by pointer, and a null one reads as nobody being out.
bool is_exploring(MainScreen& main, const QString& resident_id) {
    return main.active_explorer_ids && main.active_explorer_ids->contains(resident_id);
}

// Without a progression manager nobody counts as building, so the checks that lock a worker to a
// site simply pass.
bool is_building(MainScreen& main, const QString& resident_id) {
    return main.shelter_progression_manager &&
           main.shelter_progression_manager->is_resident_building(resident_id);
}

// The board follows the mortality rules: the dying rest and are held, the dead are held and
// hidden, everyone else is free.
void sync_board(MainScreen& main) {
    if (main.world() && main.mortality_manager)
        main.mortality_manager->sync_task_restrictions(main.world()->resident_tasks);
}

// The board the posts live on: the shelter view's, or the world's own without one.
ResidentTaskController* task_board(MainScreen& main) {
    return main.world() ? main.world()->resident_tasks : nullptr;
}

// Through the shelter view when there is one, so it turns to the post's room with the resident.
bool assign_post(MainScreen& main, const QString& resident_id, const QString& task_id) {
    // The shelter view's answer is final: a refusal there is not retried on the board, which is
    // used directly only when no view exists.
    if (main.shelter_screen) return main.shelter_screen->assign_resident_task(resident_id, task_id);
    ResidentTaskController* board = task_board(main);
    return board != nullptr && board->assign_task(resident_id, task_id);
}

const QHash<QString, QString>& VITAL_NAMES() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("health"), QStringLiteral("健康")},
        {QStringLiteral("hydration"), QStringLiteral("水分")},
        {QStringLiteral("satiety"), QStringLiteral("饱食")},
        {QStringLiteral("energy"), QStringLiteral("精力")}};
    return names;
}

QString roster_task_name(const QString& task_id) {
    static const QHash<QString, QString> names = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设施工")},
        {game_ids::TASK_AWAY, QStringLiteral("外出")}};
    return names.value(task_id, QStringLiteral("待命"));
}

// An id outside the table comes back unchanged, so the toast shows the raw id and not a blank.
QString quick_post_name(const QString& task_id) {
    static const QHash<QString, QString> names = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("入口值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("建设施工")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理仓库")}};
    return names.value(task_id, task_id);
}

// The record shape shared by the issue functions: vital_id for logic, type_label for display,
// value for comparing. priority_issue adds resident_id on top, so records straight from
// _resident_issue_for_vitals do not carry it.
Record issue(const QString& vital_id, const QString& label, double value) {
    Record r = Record::object();
    r["vital_id"] = to_std(vital_id);
    r["type_label"] = to_std(label);
    r["value"] = value;
    return r;
}

// Walks the residents in id order; the first dying one ends the walk, else the lowest value
// wins and the earlier resident keeps a tie.
Record priority_issue(MainScreen& main, bool health_only) {
    Record best = Record::object();
    for (const QString& id : main._resident_ids()) {
        Record found = main._resident_issue_for_vitals(main.get_resident_vitals(id));
        // Empty covers missing vitals, the dead and those with nothing under the threshold, so
        // none of them can become the priority.
        if (found.empty()) continue;
        // A dying resident passes this filter because their issue is filed under health. Otherwise
        // health counts only when it is the resident's chosen issue: with health 30 and hydration
        // 20 the issue is hydration, and the resident is skipped here.
        if (health_only && rec::get_text(found, "vital_id") != QLatin1String("health")) continue;
        found["resident_id"] = to_std(id);
        // No null test is needed, since a non-empty issue is produced only from non-null vitals.
        // The early return lets a dying resident win over lower numbers seen before, for example
        // someone with hydration 2.
        if (main.get_resident_vitals(id)->is_dying) return found;
        // The strict comparison keeps the earlier resident on a tie: with values 20, 15 and 15 the
        // second one stays.
        if (best.empty() || rec::get_real(found, "value") < rec::get_real(best, "value"))
            best = found;
    }
    return best;
}

}  // namespace

// ---- assessment ----

Record _resident_issue_for_vitals(MainScreen& main, const ResidentVitals* vitals) {
    Q_UNUSED(main);
    if (vitals == nullptr || vitals->is_dead) return Record::object();
    // Dying comes before the scan, otherwise a hydration lower than health would hide it behind a
    // thirst label.
    if (vitals->is_dying)
        return issue(QStringLiteral("health"), QStringLiteral("濒死"), vitals->health);
    // The row order settles ties: health, hydration, satiety, energy.
    const struct {
        const char* id;
        const char* label;
        double value;
    } scan[] = {{"health", "重伤", vitals->health},
                {"hydration", "缺水", vitals->hydration},
                {"satiety", "饥饿", vitals->satiety},
                {"energy", "低精力", vitals->energy}};
    int chosen = -1;
    for (int i = 0; i < 4; ++i) {
        // A value exactly on the threshold is still normal.
        if (scan[i].value >= MainScreen::ABNORMAL_VITAL_THRESHOLD) continue;
        // Strictly lower wins, so if hydration and satiety are both 20 and under the threshold,
        // hydration is reported because it was met first.
        if (chosen < 0 || scan[i].value < scan[chosen].value) chosen = i;
    }
    if (chosen < 0) return Record::object();
    // The ids are plain ASCII, but the labels are Chinese and must be decoded as UTF-8; reading
    // them as Latin-1 would garble them.
    return issue(QString::fromLatin1(scan[chosen].id), QString::fromUtf8(scan[chosen].label),
                 scan[chosen].value);
}

Record _priority_resident_issue(MainScreen& main) { return priority_issue(main, false); }

Record _priority_health_issue(MainScreen& main) { return priority_issue(main, true); }

// Estimates whether stock covers the residents' needs at normal rations. An empty record means no
// shortage, or no ration manager to ask; otherwise the gaps are in units per supply.
Record _next_supply_shortage(MainScreen& main) {
    DailySurvivalManager* rations = main.daily_survival_manager;
    if (rations == nullptr) return Record::object();
    // A shortage already waiting for a decision skips the estimate. Its gaps are filled with 0, so
    // readers must look at the pending flag first and not take zero gaps for full stores.
    if (rations->has_pending_shortage()) {
        Record r = Record::object();
        r["pending"] = true;
        r["water_gap"] = 0;
        r["food_gap"] = 0;
        return r;
    }
    // The forecast assumes the normal ration for the living, whatever policy may be chosen later.
    // The dead are left out so that they add no demand.
    Record policies = Record::object();
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && !vitals->is_dead)
            policies[to_std(id)] = to_std(DailySurvivalManager::POLICY_NORMAL);
    }
    // Weather scales water alone; the food call below passes a neutral 1.0 and instead takes the
    // cooks' units and the kitchen's passive reduction into account.
    const int water_need = rations->required_units(QStringLiteral("water"), policies,
                                                   main._weather_water_consumption_multiplier());
    const Record assignments = main._get_task_assignments();
    const int food_need = rations->required_units(QStringLiteral("food"), policies, 1.0,
                                                  main._effective_kitchen_cook_units(assignments),
                                                  main._kitchen_passive_food_reduction());
    // Clamped so that a surplus does not appear as a negative gap: needing 6 with 4 in stock gives
    // 2, needing 3 with 5 in stock gives 0.
    const int water_gap =
        std::max(0, water_need - rations->available_units(QStringLiteral("water"), main.inventory));
    const int food_gap =
        std::max(0, food_need - rations->available_units(QStringLiteral("food"), main.inventory));
    if (water_gap == 0 && food_gap == 0) return Record::object();
    Record r = Record::object();
    r["pending"] = false;
    r["water_gap"] = water_gap;
    r["food_gap"] = food_gap;
    return r;
}

QString _resident_condition_short(MainScreen& main, const QString& resident_id) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    if (vitals == nullptr) return QStringLiteral("未知");
    // Death has to be tested before the issue lookup, which returns an empty record for the dead
    // and would make them read as being in good condition.
    if (vitals->is_dead) return QStringLiteral("已死亡");
    if (vitals->is_dying) return QStringLiteral("濒死");
    const Record found = main._resident_issue_for_vitals(vitals);
    return found.empty() ? QStringLiteral("良好") : rec::get_text(found, "type_label");
}

QString _resident_condition_detail(MainScreen& main, const QString& resident_id) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    const QString name = name_of(resident_id);
    if (vitals == nullptr) return QStringLiteral("居民状态不可用");
    if (vitals->is_dead) return QStringLiteral("%1已永久死亡 · 纪念记录").arg(name);
    // The dying text is built here and not from the issue record, because it needs the deadline
    // and the cause, which the record lacks.
    if (vitals->is_dying) {
        const qint64 today = MainScreen::_calendar_absolute_day(main._get_calendar());
        const qint64 deadline = vitals->dying_deadline_absolute_day;
        // Whole days still to come after today. With a deadline on day 12, day 10 gives 2 and day
        // 12 gives 0, which selects the last-day wording. A deadline already passed is held at 0,
        // so no negative count is shown.
        const qint64 left = std::max<qint64>(0, deadline - today);
        const QString deadline_text =
            left == 0 ? QStringLiteral("今天是最后救治日（第%1天结束）").arg(deadline)
                      : QStringLiteral("还有%1个完整日（第%2天结束）").arg(left).arg(deadline);
        return QStringLiteral("%1濒死 · %2 · 仅急救包可以救回 · 原因：%3")
            .arg(name, deadline_text,
                 ResidentMortalityManager::cause_display_name(vitals->dying_cause_id));
    }
    const Record found = main._resident_issue_for_vitals(vitals);
    if (found.empty()) return QStringLiteral("%1状态良好；健康归零后会进入两日濒死期。").arg(name);
    // Keyed by the same four vital ids that the scan in _resident_issue_for_vitals can return; a
    // new vital there needs an entry here and in VITAL_NAMES, or the text gets a blank.
    static const QHash<QString, QString> advice = {
        {QStringLiteral("health"),
         QStringLiteral("食水均不低于 50 时，休息每小时恢复 1 健康；重伤可使用医疗物品")},
        {QStringLiteral("hydration"), QStringLiteral("立即补充净水或其它可饮用物资")},
        {QStringLiteral("satiety"), QStringLiteral("立即补充罐头或其它食物")},
        {QStringLiteral("energy"), QStringLiteral("使用能量补给，或安排休息恢复精力")}};
    const QString vital_id = rec::get_text(found, "vital_id");
    // The three-argument call fills %1 to %3 in one pass, leaving %4 for the value rounded to a
    // whole number, such as 29.6 shown as 30, and %5 for the advice. The order of the chained
    // calls therefore matters.
    return QStringLiteral("%1%2 · %3 %4/100 · %5")
        .arg(name, rec::get_text(found, "type_label"), VITAL_NAMES().value(vital_id))
        .arg(qRound64(rec::get_real(found, "value")))
        .arg(advice.value(vital_id));
}

// Follows the fixed order of RESIDENT_IDS. Ids without vitals are skipped like the dead, while
// dying residents still count as living.
QStringList _living_resident_ids(MainScreen& main) {
    QStringList ids;
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && !vitals->is_dead) ids << id;
    }
    return ids;
}

// Tells whether the resident can be given something to do now: able to act, not with the
// expedition, not tied to a construction site and not posted away. The caller passes the post map,
// so one map can serve many residents.
bool _resident_is_actionable(MainScreen& main, const QString& resident_id,
                             const Record& assignments) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    if (vitals == nullptr || !vitals->can_act()) return false;
    if (is_exploring(main, resident_id) || is_building(main, resident_id)) return false;
    return post_of(assignments, resident_id) != game_ids::TASK_AWAY;
}

// Smaller numbers mark the more pressing cases: 0 dying, 1 health, 2 water or food, 3 energy, 4
// idle, 5 at work, 6 out, and 99 without vitals. Issues are weighed before posts, so a cook with
// low hydration ranks 2, not 5.
int _resident_roster_rank(MainScreen& main, const QString& resident_id, const Record& assignments) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    if (vitals == nullptr) return 99;
    if (vitals->is_dying) return 0;
    const QString vital = rec::get_text(main._resident_issue_for_vitals(vitals), "vital_id");
    if (vital == QLatin1String("health")) return 1;
    if (vital == QLatin1String("hydration") || vital == QLatin1String("satiety")) return 2;
    if (vital == QLatin1String("energy")) return 3;
    const QString post = post_of(assignments, resident_id);
    if (post == game_ids::TASK_IDLE) return 4;
    if (is_exploring(main, resident_id) || post == game_ids::TASK_AWAY) return 6;
    return 5;
}

// Builds one roster row. task_id keeps the post as the map has it, while room and task are display
// texts that may be overridden below, so logic should read task_id and not the texts.
Record _resident_roster_snapshot(MainScreen& main, const QString& resident_id,
                                 const Record& assignments) {
    const QString post = post_of(assignments, resident_id);
    QString room = QStringLiteral("大厅");
    // The away post is outside the shelter and has no room to look up; the hall default stands
    // until the branch below replaces it. The board pointer serves only as a check here, as the
    // lookup itself is static.
    if (task_board(main) && post != game_ids::TASK_AWAY)
        room = main._room_display_name(ResidentTaskController::get_task_room(post));
    QString task = roster_task_name(post);
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    // Being out is tested before dying, so a party member who is dying is still listed in the
    // ruins until they are released from the party.
    if (is_exploring(main, resident_id) || post == game_ids::TASK_AWAY) {
        room = QStringLiteral("废城");
        task = QStringLiteral("外出");
    } else if (vitals && vitals->is_dying) {
        room = QStringLiteral("卧室");
        task = QStringLiteral("待救");
    }
    Record r = Record::object();
    r["task_id"] = to_std(post);
    r["room"] = to_std(room);
    r["task"] = to_std(task);
    r["issue"] = main._resident_issue_for_vitals(vitals);
    return r;
}

// An empty task_id means that there is a label to show but nothing to assign;
// _assign_resident_recommended_task relies on this to refuse. The tests run from hard locks
// through recovery to skills, and the first match decides.
Record _recommended_roster_assignment(MainScreen& main, const QString& resident_id,
                                      const ResidentVitals* vitals) {
    const auto make = [](const QString& task, const char* label) {
        Record r = Record::object();
        r["task_id"] = to_std(task);
        r["label"] = label;
        return r;
    };
    if (vitals == nullptr || vitals->is_dead) return make("", "卧室休息");
    if (vitals->is_dying) return make("", "卧室待救");
    if (is_exploring(main, resident_id)) return make("", "继续外出");
    if (is_building(main, resident_id)) return make("", "完成施工");
    // Recovery goes before skill. A cook with energy 44 is sent to rest, while one with energy and
    // health both at exactly 45 goes on to the kitchen.
    if (vitals->energy < 45.0 || vitals->health < 45.0) return make(game_ids::TASK_REST, "卧室休息");
    const Record profile = main.resident_metadata
                               ? rec::get_record(*main.resident_metadata, to_std(resident_id))
                               : Record::object();
    const QString role = rec::get_text(profile, "role");
    const QString specialty = rec::get_text(profile, "specialty");
    // Matches by substring, so a longer title or specialty containing one of the words is enough.
    const auto any_of = [](const QString& text, std::initializer_list<const char*> words) {
        for (const char* word : words)
            if (text.contains(QString::fromUtf8(word))) return true;
        return false;
    };
    // Skill groups are tried in the order cook, guard, repair, so somebody whose profile fits
    // several gets the earliest. A guard title combined with an engineering specialty yields guard
    // duty.
    if (any_of(specialty, {"烹饪", "食物"}) || role == QStringLiteral("厨师"))
        return make(game_ids::TASK_COOK, "厨房做饭");
    if (any_of(role, {"守卫", "防线", "神射"}) || any_of(specialty, {"警戒"}))
        return make(game_ids::TASK_GUARD, "大厅值守");
    if (any_of(specialty, {"维修", "工程", "机械", "设施", "程序"}) ||
        any_of(role, {"技师", "工程师"}))
        return make(game_ids::TASK_REPAIR, "工坊施工");
    // Reached when no keyword matches, including when there is no metadata at all and both texts
    // are empty.
    return make(game_ids::TASK_GUARD, "大厅值守");
}

// Any id not in the list gets the masculine pronoun, so a new female resident must be added here.
QString _resident_pronoun(MainScreen& main, const QString& resident_id) {
    Q_UNUSED(main);
    static const QStringList women = {
        QStringLiteral("lin"),      QStringLiteral("yun"),     QStringLiteral("suri"),
        QStringLiteral("yecheng"),  QStringLiteral("luowei"),  QStringLiteral("mia"),
        QStringLiteral("shenyao"),  QStringLiteral("qiaoan"),  QStringLiteral("naluo"),
        QStringLiteral("yeshu"),    QStringLiteral("vierona"), QStringLiteral("xuetang"),
        QStringLiteral("chengbai"), QStringLiteral("suying")};
    return women.contains(resident_id) ? QStringLiteral("她") : QStringLiteral("他");
}

// Picks one line per resident from a list without randomness, so the text does not flicker between
// redraws. Changing the number or order of templates can change which line a resident gets.
QString _pick_monologue(MainScreen& main, const QString& resident_id, const QStringList& templates,
                        const QString& pronoun) {
    Q_UNUSED(main);
    // An empty list must leave here, since the remainder below would otherwise divide by zero.
    if (templates.isEmpty()) return QString();
    // FNV-1a over the id's UTF-16 units: the same on every run and platform.
    quint32 hash = 2166136261u;
    for (const QChar c : resident_id) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    // The remainder is taken unsigned, so the index stays within the list. With two templates only
    // the hash's parity counts: the start value and the multiplier are odd, so each odd character
    // flips it. "chen" has two odd characters, the hash ends odd and index 1 is used.
    const QString line = templates.at(int(hash % quint32(templates.size())));
    // Substitutes every %s, which matters for templates that mention the person twice; this is
    // plain text replacement, not printf formatting.
    return line.contains(QStringLiteral("%s"))
               ? QString(line).replace(QStringLiteral("%s"), pronoun)
               : line;
}

// The first matching condition supplies the line, so bodily state outranks the post: with health
// 50 and hydration 10 the old-wound line appears, because health under 55 is tested before thirst.
QString _resident_monologue(MainScreen& main, const QString& resident_id,
                            const ResidentVitals* vitals, const QString& task_id) {
    const QString pronoun = main._resident_pronoun(resident_id);
    const auto pick = [&](const QStringList& lines) {
        return main._pick_monologue(resident_id, lines, pronoun);
    };
    if (vitals == nullptr) return QStringLiteral("这个人已经不在庇护所里了。");
    if (vitals->is_dying)
        return pick({QStringLiteral("%s躺在卧室里，呼吸越来越浅，只有急救包能把%s拉回来。"),
                     QStringLiteral("%s的手冰凉，嘴里还在念着没做完的事。")});
    if (vitals->is_dead) return QStringLiteral("名字留在了纪念记录里，大家不会忘记。");
    // Tested before the wound and hunger lines, so somebody outside is described as travelling
    // however weak they are.
    if (is_exploring(main, resident_id) || task_id == game_ids::TASK_AWAY)
        return pick({QStringLiteral("%s正在废城里穿行，背包还空着一半。"),
                     QStringLiteral("出门前%s说，天黑之前一定回来。")});
    if (vitals->health < 35.0)
        return pick({QStringLiteral("%s咬着牙不出声，伤口一直在渗血。"),
                     QStringLiteral("%s说没事，可走路都要扶着墙。")});
    if (vitals->health < 55.0)
        return pick({QStringLiteral("%s身上的旧伤还在隐隐作痛。"),
                     QStringLiteral("%s干活时总会停下来揉一揉伤处。")});
    if (vitals->hydration < 35.0)
        return pick({QStringLiteral("%s的嘴唇干裂，说话都沙哑了。"),
                     QStringLiteral("%s一直盯着空水壶发呆。")});
    if (vitals->satiety < 35.0)
        return pick({QStringLiteral("%s的肚子叫了一整个上午。"),
                     QStringLiteral("%s把最后一块饼干掰成了两半。")});
    if (vitals->energy < 30.0)
        return pick({QStringLiteral("%s靠着墙就快睡着了。"),
                     QStringLiteral("%s的眼睛里全是血丝，该好好睡一觉了。")});
    if (task_id == game_ids::TASK_IDLE)
        return pick({QStringLiteral("%s在大厅里来回踱步，等着有人派活。"),
                     QStringLiteral("%s擦着手里的工具，随时可以出发。"),
                     QStringLiteral("%s望着门外的雾，不知道在想什么。")});
    if (task_id == game_ids::TASK_REST)
        return pick({QStringLiteral("%s蜷在床上，睡得很沉。"),
                     QStringLiteral("%s闭着眼，把力气一点点攒回来。"),
                     QStringLiteral("卧室很安静，%s总算能歇一会儿。")});
    if (task_id == game_ids::TASK_GUARD)
        return pick({QStringLiteral("%s守在门后，耳朵贴着铁皮听动静。"),
                     QStringLiteral("%s把撬棍靠在手边，一夜都没合眼。"),
                     QStringLiteral("门外稍有响动，%s就会站起来。")});
    if (task_id == game_ids::TASK_COOK)
        return pick({QStringLiteral("%s把罐头和野菜煮成了一锅热汤。"),
                     QStringLiteral("厨房里飘出香味，是%s在忙。"),
                     QStringLiteral("%s精打细算，每一口粮都不浪费。")});
    if (task_id == game_ids::TASK_REPAIR)
        return pick({QStringLiteral("%s满手机油，正在拧最后一颗螺丝。"),
                     QStringLiteral("工坊里叮当作响，%s干得正起劲。"),
                     QStringLiteral("%s对着图纸比划，说再有几天就好。")});
    // Used for a post with no lines of its own above, such as organizing.
    return QStringLiteral("手头的活还没忙完。");
}

// ---- posts, sleep and the picks ----

void _assign_selected_status_task(MainScreen& main, const QString& task_id) {
    ResidentTaskController* board = task_board(main);
    if (board == nullptr) return;
    const MainScreen::RedrawBurst burst(main);  // the post's notice and the tab: one redraw
    const QString id = main.selected_status_resident_id;
    const ResidentVitals* vitals = main.get_resident_vitals(id);
    if (vitals == nullptr || !vitals->can_act()) {
        main._show_toast(QStringLiteral("濒死或死亡居民不能分配任务"));
        return;
    }
    if (is_building(main, id)) {
        main._show_toast(QStringLiteral("%1正在施工，工程完成前不能离岗").arg(name_of(id)));
        return;
    }
    const bool assigned = assign_post(main, id, task_id);
    if (assigned) {
        main._show_toast(QStringLiteral("已为%1安排%2").arg(name_of(id), quick_post_name(task_id)));
        // The recommendation has served its purpose once any post is accepted; after a refusal it
        // is kept.
        main.recommended_status_task_id.clear();
    }
    main._refresh_status_view();
    // Only a successful move to repair with a project waiting goes on. The project id is what
    // counts, so a resident other than the recommended one completes the request too.
    if (assigned && task_id == game_ids::TASK_REPAIR &&
        !main.pending_builder_project_id.isEmpty()) {
        // Copied first because the clear on the next line empties the member, and the toast still
        // needs the building's name.
        const QString building_id = main.pending_builder_project_id;
        main._clear_pending_builder_assignment();
        // The project waits on the shelter tab for the player to confirm the start.
        main.select_tab(MainScreen::TAB_SHELTER);
        main._show_toast(QStringLiteral("%1已到工坊负责建设升级 · 已返回%2，请确认开工")
                             .arg(name_of(id), main._building_name(building_id)));
    }
}

// One-click version for a roster row: it acts on the given resident and leaves the selected one
// alone.
void _assign_resident_recommended_task(MainScreen& main, const QString& resident_id) {
    ResidentTaskController* board = task_board(main);
    if (board == nullptr) return;
    const MainScreen::RedrawBurst burst(main);  // the post's notice and the tab: one redraw
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    const Record recommendation = main._recommended_roster_assignment(resident_id, vitals);
    const QString task_id = rec::get_text(recommendation, "task_id");
    const QString name = name_of(resident_id);
    if (task_id.isEmpty() || vitals == nullptr || !vitals->can_act()) {
        main._show_toast(QStringLiteral("%1当前不能改派").arg(name));
    } else if (post_of(main._get_task_assignments(), resident_id) == task_id) {
        main._show_toast(QStringLiteral("%1已在推荐岗位").arg(name));
    } else if (assign_post(main, resident_id, task_id)) {
        main._show_toast(
            QStringLiteral("已为%1安排%2").arg(name, rec::get_text(recommendation, "label")));
    } else {
        main._show_toast(QStringLiteral("%1当前不能改派").arg(name));
    }
    main._refresh_status_view();
}

// Puts the selected resident to rest and then moves the clock for the whole game forward by 480
// minutes, so time passes for the others as well.
void _sleep_selected_resident(MainScreen& main) {
    const MainScreen::RedrawBurst burst(main);  // the post and the eight hours: one redraw
    const QString id = main.selected_status_resident_id;
    const ResidentVitals* vitals = main.get_resident_vitals(id);
    // Expedition members sleep out there, not in the bedroom.
    if (vitals == nullptr || !vitals->can_act() || is_exploring(main, id)) {
        main._show_toast(QStringLiteral("当前居民无法主动休息"));
        return;
    }
    // The post has to change before the clock moves, or the eight hours would pass at the old
    // post.
    main._assign_selected_status_task(game_ids::TASK_REST);
    ResidentTaskController* board = task_board(main);
    const ResidentPost* post = board ? board->get_resident(id) : nullptr;
    // The assignment returns nothing, so the board is read back to learn whether it took. Time
    // must not advance after a refusal.
    if (post == nullptr || post->task_id != game_ids::TASK_REST) return;
    if (CalendarManager* calendar = main._get_calendar()) calendar->advance_minutes(8 * 60);
    main._show_toast(QStringLiteral("%1 睡了 8 小时，精力已恢复").arg(name_of(id)));
}

// The selection is stored first because the assign and sleep actions read it from MainScreen
// instead of taking an id.
void _select_status_resident_card(MainScreen& main, const QString& resident_id) {
    main.selected_status_resident_id = resident_id;
    if (main.shelter_screen) main.shelter_screen->select_resident_for_dialogue(resident_id);
    main._select_resident_overview(MainScreen::STATUS_OVERVIEW_DETAIL);
    main._refresh_status_view();
}

// Stricter than _resident_is_actionable: the resident must be on the idle post. The empty fallback
// means that an id missing from the map is not taken for idle.
bool _can_recommend_resident(MainScreen& main, const QString& resident_id) {
    const ResidentVitals* vitals = main.get_resident_vitals(resident_id);
    if (vitals == nullptr || !vitals->can_act()) return false;
    if (is_exploring(main, resident_id) || is_building(main, resident_id)) return false;
    // Asked once per resident in a row: a redraw's held map is read where it lies.
    if (const Record* held = main._held_post_map())
        return post_of(*held, resident_id, QString()) == game_ids::TASK_IDLE;
    return post_of(main._get_task_assignments(), resident_id, QString()) == game_ids::TASK_IDLE;
}

// Tries a fixed first choice, then the first idle resident in id order, and only then pulls
// someone from another post. An empty result means that nobody can be spared.
QString _recommended_guard_id(MainScreen& main) {
    const QString chen = QStringLiteral("chen");
    if (main._can_recommend_resident(chen)) return chen;
    const QStringList ids = main._resident_ids();
    for (const QString& id : ids)
        if (main._can_recommend_resident(id)) return id;
    const Record assignments = main._get_task_assignments();
    for (const QString& id : ids) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals == nullptr || !vitals->can_act()) continue;
        if (is_exploring(main, id) || is_building(main, id)) continue;
        // Missing from the map counts as away here, which excludes the resident. Repair workers
        // are left in place, while resting, cooking or organizing residents may be taken, and one
        // already on guard may be returned too.
        const QString post = post_of(assignments, id, game_ids::TASK_AWAY);
        if (post != game_ids::TASK_AWAY && post != game_ids::TASK_REPAIR) return id;
    }
    return QString();
}

// One pass with two outcomes: an idle resident is returned at once, while the first otherwise
// movable one is kept in reserve. With a first resting, a second on guard and a third idle, the
// third is chosen; without the third, the first.
QString _recommended_builder_id(MainScreen& main) {
    const Record assignments = main._get_task_assignments();
    QString other;
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals == nullptr || !vitals->can_act()) continue;
        if (is_exploring(main, id) || is_building(main, id)) continue;
        const QString post = post_of(assignments, id);
        // Guards are not offered, so proposing a builder does not strip the entrance.
        if (post == game_ids::TASK_GUARD || post == game_ids::TASK_REPAIR ||
            post == game_ids::TASK_AWAY)
            continue;
        if (post == game_ids::TASK_IDLE) return id;
        if (other.isEmpty()) other = id;
    }
    return other;
}

// First stage of staffing a project. Nothing is assigned here; the player confirms on the task
// page, and _assign_selected_status_task finishes the job.
void _route_to_builder_assignment(MainScreen& main, const QString& building_id) {
    main.pending_builder_project_id = building_id;
    main.pending_recommended_builder_id = main._recommended_builder_id();
    // The project id stays stored on this path, so freeing a resident and giving them the repair
    // post afterwards still leads back to the project.
    if (main.pending_recommended_builder_id.isEmpty()) {
        main.select_tab(MainScreen::TAB_STATUS);
        main._select_status_section(MainScreen::STATUS_SECTION_TASKS);
        main._show_toast(
            QStringLiteral("当前没有可改派的非值守居民；请先让一名居民结束外出或其它锁定任务"));
        return;
    }
    main._open_resident_tasks(main.pending_recommended_builder_id);
    main._show_toast(QStringLiteral("已推荐%1负责建设升级 · 请确认派工")
                         .arg(name_of(main.pending_recommended_builder_id)));
}

void _clear_pending_builder_assignment(MainScreen& main) {
    main.pending_builder_project_id.clear();
    main.pending_recommended_builder_id.clear();
}

// ---- routes ----

void _route_to_guard_assignment(MainScreen& main) {
    const QString id = main._recommended_guard_id();
    if (!id.isEmpty()) {
        main._open_resident_tasks(id);
        return;
    }
    main.select_tab(MainScreen::TAB_STATUS);
    main._select_resident_overview(MainScreen::STATUS_OVERVIEW_ROSTER);
    main._show_toast(QStringLiteral("没有可安排值守的居民"));
}

// Considers only idle residents and, unlike the guard route, does not pull anyone from another
// post.
void _route_to_cook_assignment(MainScreen& main) {
    const Record assignments = main._get_task_assignments();
    for (const QString& id : main._resident_ids()) {
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        if (vitals && vitals->can_act() && !is_exploring(main, id) &&
            post_of(assignments, id) == game_ids::TASK_IDLE) {
            main._open_resident_tasks(id);
            return;
        }
    }
    main.select_tab(MainScreen::TAB_STATUS);
    main._show_toast(QStringLiteral("没有可安排做饭的居民"));
}

void _route_to_workshop(MainScreen& main) { main._open_workshop(QString()); }

void _route_to_explore(MainScreen& main) { main.select_tab(MainScreen::TAB_EXPLORE); }

void _route_to_supply_route(MainScreen& main) { main.select_tab(MainScreen::TAB_EXPLORE); }

// To the profile of the first resident in trouble, where the vitals are; the supply list stays
// as the player left it.
void _route_to_treat_assignment(MainScreen& main) {
    for (const QString& id : main._resident_ids()) {
        // Any issue qualifies, low energy included, and the first resident in id order is taken
        // even if a later one is worse off; _priority_resident_issue is the one that compares
        // severity.
        const Record found = main._resident_issue_for_vitals(main.get_resident_vitals(id));
        if (found.empty()) continue;
        // Stored before the tab changes, so code run by the switch already sees this resident.
        main.selected_status_resident_id = id;
        main.select_tab(MainScreen::TAB_STATUS);
        main._select_resident_overview(MainScreen::STATUS_OVERVIEW_DETAIL);
        main._select_status_resident_card(id);
        main._select_status_section(MainScreen::STATUS_SECTION_PROFILE);
        return;
    }
    main._show_toast(QStringLiteral("当前没有需要治疗的居民"));
}

// ---- post map queries ----

// The hub's post map: the task board's, with the running party `away`. Empty before start-up.
Record _get_task_assignments(MainScreen& main) {
    if (const Record* held = main._held_post_map()) return *held;
    ++main.redraw_counts.post_map;
    return main.world() ? main.world()->_get_task_assignments() : Record::object();
}

int _task_count(MainScreen& main, const Record& assignments, const QString& task_id) {
    Q_UNUSED(main);
    return ShelterWorld::_task_count(assignments, task_id);
}

QString _room_display_name(MainScreen& main, const QString& room_id) {
    Q_UNUSED(main);
    return ShelterWorld::_room_display_name(room_id);
}

int _current_bed_capacity(MainScreen& main) {
    return main.world() ? main.world()->_current_bed_capacity() : 0;
}

// ---- reactions ----

void _on_vitals_changed(MainScreen& main) {
    // The warehouse's detail shows the chosen resident; the explore preview the party's energy
    // and the start check.
    main._views_changed(MainScreen::VIEW_WAREHOUSE_DETAIL | MainScreen::VIEW_RESIDENTS |
                        MainScreen::VIEW_MANAGEMENT | MainScreen::VIEW_EXPLORE_PREVIEW);
    main._refresh_shelter_survival_strip();
    main._sync_shelter_room_functions();
    main._refresh_primary_action();
    main._queue_auto_save(QStringLiteral("resident_state"));
}

// Ends a running expedition if a member starts dying outside combat, then brings the resident
// under the mortality rules. During a fight the party is left as it is and only the dying resident
// is released.
void _on_resident_became_dying(MainScreen& main, const QString& resident_id, qint64 deadline_day) {
    ShelterWorld* world = main.world();
    if (!world) return;
    const bool fighting = main.combat_manager && main.combat_manager->is_active();
    if (main.active_explorer_ids->contains(resident_id) && !fighting) {
        // The expedition ends where it stands: nothing comes home, no time or threat is added.
        main.exploration_manager->interrupt_exploration();
        // The party list drives this loop and must be cleared only afterwards, or the members
        // would stay marked as external on the board.
        for (const QString& id : *main.active_explorer_ids)
            world->resident_tasks->set_resident_external(id, false);
        main.active_explorer_ids->clear();
        main.active_explorer_id.clear();
        if (main.shell_ui.search_view) main.shell_ui.search_view->hide();
        // The explore page is shown again only if the player is on that tab, so another tab is not
        // covered.
        if (main.shell_ui.explore_view)
            main.shell_ui.explore_view->setVisible(main.current_tab == MainScreen::TAB_EXPLORE);
        main._refresh_post_map_views();
    }
    // Needed as well as the loop above: it covers a resident who starts dying in combat or was not
    // in the party. It comes before the sync, so the dying restrictions are applied to somebody
    // already back on the board.
    world->resident_tasks->set_resident_external(resident_id, false);
    sync_board(main);
    main._show_toast(QStringLiteral("%1进入濒死，必须在第%2天结束前使用急救包")
                         .arg(name_of(resident_id))
                         .arg(deadline_day));
    main._refresh_status_view();
}

void _on_resident_revived(MainScreen& main, const QString& resident_id, double health) {
    // The board is synced before the refresh, so the redrawn view shows the lifted restriction;
    // the death and rescue reactions below keep the same order.
    sync_board(main);
    main._show_toast(QStringLiteral("%1已脱离濒死，健康恢复至%2")
                         .arg(name_of(resident_id))
                         .arg(qRound64(health)));
    main._refresh_status_view();
}

void _on_resident_died(MainScreen& main, const QString& resident_id, const Record& record) {
    Q_UNUSED(record);
    sync_board(main);
    main._show_toast(QStringLiteral("%1救治超时，已经永久死亡").arg(name_of(resident_id)));
    main._refresh_status_view();
}

void _on_last_resident_rescued(MainScreen& main, const QString& resident_id, const Record& report) {
    sync_board(main);
    const Record losses = rec::get_record(report, "resource_losses");
    // A supply missing from the loss report is shown as 0.
    main._show_toast(QStringLiteral("外来幸存者救回了%1，损失净水%2、罐头%3")
                         .arg(name_of(resident_id))
                         .arg(rec::get_int(losses, "clean_water", 0))
                         .arg(rec::get_int(losses, "canned_food", 0)));
    main._refresh_status_view();
}

// Cards go by whether a vitals entry exists, not by health, so a dead resident whose entry remains
// keeps a visible card.
void _refresh_resident_ui_availability(MainScreen& main) {
    for (const QString& id : GameStateContract::RESIDENT_IDS) {
        const bool present = main.resident_vitals && main.resident_vitals->contains(id);
        if (QWidget* card = main.residents_ui.resident_card_root.value(id))
            card->setVisible(present);
    }
    // The cast gives null for a missing widget or one of another type, and the list is then left
    // alone.
    if (auto* selector = qobject_cast<QComboBox*>(main.residents_ui.status_resident_selector)) {
        selector->clear();
        // The name is what the player sees and the id is stored as item data, so a selection can
        // be mapped back without relying on names.
        for (const QString& id : main._resident_ids()) selector->addItem(name_of(id), id);
    }
}

}  // namespace main_screen_residents

// Must be defined before the method list below is expanded with the forwarder macro, which
// connects the MainScreen methods to the functions of this namespace. A function added above needs
// its entry in that list to be callable through main.
#define QV_MODULE_NAMESPACE main_screen_residents
QV_MAIN_SCREEN_RESIDENTS_METHODS(QV_DEFINE_MAIN_SCREEN_FORWARDER)
