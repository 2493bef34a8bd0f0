// What a departure will cost and why it cannot start yet: the weather-scaled energy, the party
// and start checks with their fixes, the return time and the after-dark rule, the weapons in
// stock, the risk briefing, the preview of what a location may yield and, from all of them, the
// figures the mission dock and the map cards are drawn from. Nothing here changes the game;
// departure, search and return use the same figures, so the tab never promises what the trip
// does not do.

#include "main/modules/main_screen_exploration.h"

#include "main/main_screen.h"

#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "common/game_ids.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_definition.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "survival/daily_survival_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <algorithm>
#include <cmath>

namespace main_screen_exploration {

namespace {

// Reads one multiplier of today's weather through a pointer to member, so the travel and search
// costs share the same null handling. Without a weather definition or its modifiers the result is
// 1.0, which leaves the base cost as it is.
double weather_factor(const MainScreen& main, double WeatherModifiers::*field) {
    const WeatherDefinitionPtr weather = main._current_weather_definition();
    if (!weather || !weather->modifiers) return 1.0;
    return (*weather->modifiers).*field;
}

QString name_of(const QString& resident_id) {
    return ResidentRosterTables::display_name_of(resident_id);
}

// Rounds to the nearest whole number, halves away from zero, so 62.5 gives "63". The percent sign
// is not included: the supplies tooltip and the state line each add their own.
QString rounded_percent(double value) { return QString::number(std::lround(value)); }

// Without an exploration manager the answer is 0, which the map cards and the state line below
// read as a place that is open for searching.
qint64 refresh_days(const MainScreen& main, const QString& location_id) {
    return main.exploration_manager
               ? main.exploration_manager->get_refresh_days_remaining(location_id)
               : 0;
}

// Builds the one shape in which the start checks report a blocker. The dock joins reason and
// solution into two lines, and the kind is the key by which it picks the button caption and offers
// the rest button. "No blocker" is an empty Record, so a new check must return either that or a
// record made here.
Record issue(const QString& kind, const QString& reason, const QString& solution,
             const QString& resident_id = {}) {
    Record out = Record::object();
    out["reason"] = to_std(reason);
    out["solution"] = to_std(solution);
    out["kind"] = to_std(kind);
    // The key is left out altogether when no single resident is to blame, as with an empty party
    // or a depleted place.
    if (!resident_id.isEmpty()) out["resident_id"] = to_std(resident_id);
    return out;
}

// The whole energy a member needs, rounded up as the player reads it. A hair of float error
// (11.000000000000002) must not show as one more point.
qint64 rounded_up(double value) { return qint64(std::ceil(value - 1e-9)); }

// The first day's decision figures the briefing reads: whether it is still the first day's
// decision, tomorrow's water and food gaps, the guards and whether the rain collector started.
struct FirstDayFigures {
    // While this is false the other fields hold their defaults and say nothing about the shelter,
    // so read them only after testing it.
    bool active = false;
    // Units short, clamped at 0, so a surplus never shows up as a negative gap.
    qint64 water_gap = 0;
    qint64 food_gap = 0;
    int guard_count = 0;
    bool collector_started = false;
};

// Fills the figures on absolute day 1 while the first-night goal is the current one, and otherwise
// hands back the defaults before any assignment or ration is looked up.
FirstDayFigures first_day_figures(MainScreen& main) {
    FirstDayFigures figures;
    const PlayerGoalDefinition* goal =
        main.goal_manager ? main.goal_manager->current_definition() : nullptr;
    // Both halves matter: a goal that changes during day 1 ends the reminders early, and a goal
    // still open on day 2 does not bring them back.
    figures.active = MainScreen::_calendar_absolute_day(main._get_calendar()) == 1 && goal &&
                     goal->goal_id == PlayerGoalManager::FIRST_NIGHT_GOAL_ID;
    if (!figures.active) return figures;
    const Record assignments = main._get_task_assignments();
    figures.guard_count = main._task_count(assignments, game_ids::TASK_GUARD);
    // Kitchen level 2 counts, and so does an upgrade of the kitchen that is still running. The
    // reminder therefore goes away when the work starts, not when it ends.
    figures.collector_started =
        main.room_level_at_least(game_ids::ROOM_KITCHEN, 2) ||
        (main.room_level_state &&
         main.room_level_state->active_upgrade_room_id == game_ids::ROOM_KITCHEN);
    DailySurvivalManager* rations = main.daily_survival_manager;
    // The gaps are estimated only when no shortage is pending. With one pending, or without the
    // ration manager, both stay 0 and the briefing leaves the food and water item out.
    if (rations && rations->pending_shortage.empty()) {
        Record policies = Record::object();
        // The estimate puts each living resident on the normal ration, and the dead add no need.
        // The selected party is not consulted, so members about to leave are counted like those
        // who stay.
        for (auto it = main.resident_vitals->cbegin(); it != main.resident_vitals->cend(); ++it) {
            if (it.value() && !it.value()->is_dead)
                policies[to_std(it.key())] = to_std(game_ids::POLICY_NORMAL);
        }
        // The weather scales the water need here, while the food call passes 1.0 and instead takes
        // the kitchen's cooking and passive savings into account.
        const int water = rations->required_units(game_ids::RESOURCE_WATER, policies,
                                                  main._weather_water_consumption_multiplier());
        const int food = rations->required_units(game_ids::RESOURCE_FOOD, policies, 1.0,
                                                 main._effective_kitchen_cook_units(),
                                                 main._kitchen_passive_food_reduction());
        // A need of 6 with 4 units available gives a gap of 2; a need of 4 with 6 available gives
        // 0 rather than -2.
        figures.water_gap =
            std::max(0, water - rations->available_units(game_ids::RESOURCE_WATER, main.inventory));
        figures.food_gap =
            std::max(0, food - rations->available_units(game_ids::RESOURCE_FOOD, main.inventory));
    }
    return figures;
}

// The table is built once, on the first call. An id that is not in it, an empty one included,
// reads the same as an idle resident.
QString post_label(const QString& task_id) {
    static const QHash<QString, QString> labels = {
        {game_ids::TASK_IDLE, QStringLiteral("待命")},
        {game_ids::TASK_REST, QStringLiteral("休息")},
        {game_ids::TASK_GUARD, QStringLiteral("值守")},
        {game_ids::TASK_COOK, QStringLiteral("做饭")},
        {game_ids::TASK_REPAIR, QStringLiteral("施工")},
        {game_ids::TASK_ORGANIZE, QStringLiteral("整理")}};
    return labels.value(task_id, QStringLiteral("待命"));
}

}  // namespace

// The result stays unrounded. The departure check compares this raw value with the member's
// energy, and rounding happens only where the number is written into a message.
double _travel_energy_cost(MainScreen& main) {
    return MainScreen::TRAVEL_ENERGY_COST *
           weather_factor(main, &WeatherModifiers::travel_energy_multiplier);
}

// Search has its own multiplier, so a weather can make the work on site harder without making the
// road harder. The departure check adds both costs.
double _search_energy_cost(MainScreen& main) {
    return MainScreen::SEARCH_ENERGY_COST *
           weather_factor(main, &WeatherModifiers::scavenge_energy_multiplier);
}

// Walks the party in the order of selection and returns the first blocker it meets; an empty
// record means everyone can go. The player therefore sees one problem at a time, and solving it
// brings up the next one, if there is one.
Record _selected_explorer_departure_issue(MainScreen& main) {
    const QStringList& party = main.selected_explorer_ids;
    // An empty party and an oversized one share the same kind, so the start button reads the same
    // for both and only the reason differs.
    if (party.isEmpty() || party.size() > MAX_PARTY_SIZE) {
        return issue(QStringLiteral("party_selection"),
                     party.isEmpty() ? QStringLiteral("尚未选择出发成员")
                                     : QStringLiteral("出发成员超过4人"),
                     QStringLiteral("点击居民卡片，选择1至4名可以行动的成员"));
    }
    // Travel and search are demanded together before leaving, so a member who could pay for the
    // road but not for the search is held back at home. The sum is the same for each member, hence
    // computed once.
    const double required = main._travel_energy_cost() + main._search_energy_cost();
    for (const QString& id : party) {
        const QString name = name_of(id);
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        // This has to stay the first check on a member, because all the checks after it read
        // through the pointer.
        if (!vitals) {
            return issue(QStringLiteral("resident_missing"),
                         QStringLiteral("%1不在当前居民名单中").arg(name),
                         QStringLiteral("点击该成员将其移出队伍，并重新选择可用居民"), id);
        }
        // Death is tested before dying, so a resident with both flags set gets the message that
        // does not suggest a first-aid kit.
        if (vitals->is_dead) {
            return issue(QStringLiteral("resident_dead"),
                         QStringLiteral("%1已经死亡，不能外出").arg(name),
                         QStringLiteral("点击%1将其移出队伍，并改选其他居民").arg(name), id);
        }
        if (vitals->is_dying) {
            return issue(QStringLiteral("resident_dying"),
                         QStringLiteral("%1处于濒死状态，不能外出").arg(name),
                         QStringLiteral("先使用急救包救治，或点击%1将其移出队伍").arg(name), id);
        }
        // Without a progression manager nobody can be on a building site, so the check is passed
        // over.
        if (main.shelter_progression_manager &&
            main.shelter_progression_manager->is_resident_building(id)) {
            return issue(QStringLiteral("resident_building"),
                         QStringLiteral("%1正在施工（剩余%2天），工程期间不能外出")
                             .arg(name)
                             .arg(main.shelter_progression_manager->construction_days_remaining),
                         QStringLiteral("点击%1将其移出队伍，或等待工程完成").arg(name), id);
        }
        // The comparison uses the raw values and only the text rounds. With 22.4 required and 22.3
        // held, the member is blocked and the message reads 22/23: the energy is rounded to the
        // nearest point, the need upwards.
        if (vitals->energy < required) {
            const qint64 need = rounded_up(required);
            return issue(
                QStringLiteral("resident_energy"),
                QStringLiteral("%1精力不足（%2/%3）")
                    .arg(name)
                    .arg(std::lround(vitals->energy))
                    .arg(need),
                QStringLiteral("让%1休息至精力达到%2，或点击其卡片移出队伍").arg(name).arg(need),
                id);
        }
    }
    return Record::object();
}

// Checks the trip from the outside in: a chosen place, no open session, a place that is not
// searched out, and last the party. The player is thus not sent to rearrange members for a trip
// that could not start anyway.
Record _exploration_start_issue(MainScreen& main, const LocationDefinition* location) {
    if (!location) {
        return issue(QStringLiteral("location_selection"), QStringLiteral("尚未选择探索地点"),
                     QStringLiteral("先在地图上选择一个可探索地点"));
    }
    // Tested before the refresh days, so while a session is open the player reads that it must be
    // finished first, even if the selected place is already depleted.
    if (unfinished_session(main)) {
        return issue(QStringLiteral("session_active"), QStringLiteral("当前探索尚未结束"),
                     QStringLiteral("完成搜索并返回庇护所后再组织下一次探索"));
    }
    const qint64 days =
        main.exploration_manager
            ? main.exploration_manager->get_refresh_days_remaining(location->location_id)
            : 0;
    if (days > 0) {
        return issue(
            QStringLiteral("location_depleted"),
            QStringLiteral("%1已经搜空，还需%2天刷新").arg(location->display_name).arg(days),
            QStringLiteral("改选地图上亮起的地点，或推进时间等待物资刷新"));
    }
    return main._selected_explorer_departure_issue();
}

// Returns ready display texts such as a name followed by ×2, in the order of the weapon rules. An
// empty list carries meaning: the briefing and the dock both read it as a party that fights with
// bare hands.
QStringList _available_departure_weapons(MainScreen& main) {
    QStringList weapons;
    if (!main.inventory) return weapons;
    for (const CombatWeaponRule& rule : CombatManager::WEAPON_RULES) {
        // Bare hands have a rule of their own but are no stock. Leaving them out keeps an empty
        // list equal to "no weapon".
        if (rule.weapon_id == QLatin1String("unarmed")) continue;
        const int held = main.inventory->get_quantity(rule.weapon_id);
        if (held < 1) continue;
        // One unit of ammunition is enough to list each weapon that needs it; it is not divided
        // among them. Two such weapons with a single round in stock both appear.
        if (rule.uses_ammo && main.inventory->get_quantity(CombatManager::AMMO_ITEM_ID) < 1)
            continue;
        weapons << QStringLiteral("%1×%2").arg(rule.display_name).arg(held);
    }
    return weapons;
}

// The trip takes 60 minutes per kilometre plus a fixed 120, rounded to a whole minute. For 2.5 km
// that is 150 + 120 = 270 minutes, so a start at minute 480 (08:00) returns at 750, shown as
// 12:30. Without a location the travel time is 0 and the result is the present time.
Record _exploration_return_timing(MainScreen& main, const LocationDefinition* location) {
    const qint64 travel = location ? std::llround(location->distance * 60.0 + 120.0) : 0;
    const CalendarManager* calendar = main._get_calendar();
    const qint64 start = calendar ? calendar->time_minutes : CalendarManager::DAY_START_MINUTES;
    const qint64 total = start + travel;
    // Adding a day between the two remainders keeps the minute of the day at 0 or above even for a
    // negative total, since the C++ remainder takes the sign of the dividend. With a day of 1440
    // minutes, a total of 1500 becomes 60.
    const qint64 minutes = ((total % game_ids::MINUTES_PER_DAY) + game_ids::MINUTES_PER_DAY) %
                           game_ids::MINUTES_PER_DAY;
    // Taken from the unwrapped total, because the wrapped minutes no longer show that midnight was
    // passed. A total of 1500 gives offset 1, and the text becomes "次日 01:00".
    const qint64 day_offset = total / game_ids::MINUTES_PER_DAY;
    Record timing = Record::object();
    timing["travel_minutes"] = travel;
    timing["return_minutes"] = minutes;
    // Night spans midnight, so it is two ranges joined by "or": 01:00 is dark through the second
    // one. The minute at which night starts counts as dark, the minute at which dawn starts does
    // not.
    timing["after_dark"] = minutes >= CalendarManager::NIGHT_START_MINUTES ||
                           minutes < CalendarManager::DAWN_START_MINUTES;
    QString eta = QString::asprintf("%02lld:%02lld", static_cast<long long>(minutes / 60),
                                    static_cast<long long>(minutes % 60));
    if (day_offset > 0) eta = QStringLiteral("次日 ") + eta;
    timing["eta_text"] = to_std(eta);
    return timing;
}

// Condenses the trip into three keys: a two-line text, a long tooltip and a warning flag. It is
// advice and blocks nothing; the dock asks for it once the start check has found no blocker, and
// shows the text only when the flag is set.
Record _departure_risk_summary(MainScreen& main, const LocationDefinition* location) {
    Record summary = Record::object();
    const QStringList& party = main.selected_explorer_ids;
    // All three keys are filled here too, so a caller can read them without testing for a missing
    // team or place.
    if (!location || party.isEmpty()) {
        summary["text"] = to_std(QStringLiteral("尚未形成可评估的出发队伍"));
        summary["tooltip"] = to_std(QStringLiteral("选择地点和居民后显示风险"));
        summary["warning"] = false;
        return summary;
    }
    QStringList member_lines;
    for (const QString& id : party) {
        if (const ResidentVitals* vitals = main.get_resident_vitals(id)) {
            member_lines << QStringLiteral("%1 健%2/精%3")
                                .arg(name_of(id))
                                .arg(std::lround(vitals->health))
                                .arg(std::lround(vitals->energy));
        }
    }
    const QStringList weapons = main._available_departure_weapons();
    const QString weapon_text = weapons.join(QStringLiteral("、"));
    // The long wording goes into the tooltip and the short one into the label, which has only two
    // lines to spend.
    const QString long_weapons = weapons.isEmpty()
                                     ? QStringLiteral("无可用武器，遭遇时只能徒手")
                                     : QStringLiteral("%1（遭遇后分配）").arg(weapon_text);
    const QString short_weapons =
        weapons.isEmpty() ? QStringLiteral("无武器") : QStringLiteral("待分配 %1").arg(weapon_text);

    QString danger_intel =
        rec::get_text(main._weather_exploration_context(location), "danger_intel");
    if (danger_intel.isEmpty()) danger_intel = QStringLiteral("遭遇风险未知");
    // The intel may come as two parts around " · ", and the encounter part is what follows the
    // first separator. The 3 skips the separator's own length: in "A · B" it is found at 1, and
    // mid(4) yields "B". Without a separator the whole text is used.
    const qsizetype separator = danger_intel.indexOf(QStringLiteral(" · "));
    const QString encounter_intel = separator < 0 ? danger_intel : danger_intel.mid(separator + 3);

    const Record assignments = main._get_task_assignments();
    QStringList at_home;
    for (const QString& id : main._resident_ids()) {
        if (party.contains(id)) continue;
        at_home << name_of(id) + post_label(rec::get_text(assignments, to_std(id).c_str()));
    }

    // Food and water count as one item, so the list holds at most three. With a water gap of 2,
    // nobody on guard and the collector started, it has two entries and the label says
    // "首日事项2项未处理".
    QStringList first_day;
    const FirstDayFigures figures = first_day_figures(main);
    if (figures.active) {
        if (figures.water_gap > 0 || figures.food_gap > 0) first_day << QStringLiteral("食水缺口");
        if (figures.guard_count <= 0) first_day << QStringLiteral("入口值守");
        if (!figures.collector_started) first_day << QStringLiteral("集雨工程");
    }

    // All three conditions must meet. Two unarmed members at danger 5 do not count as high risk,
    // nor does one unarmed member at danger 2.
    const bool high_risk = location->danger >= 3 && party.size() == 1 && weapons.isEmpty();
    const Record timing = main._exploration_return_timing(location);
    const QString eta = rec::get_text(timing, "eta_text");
    const bool after_dark = rec::get_flag(timing, "after_dark", false);
    const QString return_text = after_dark ? QStringLiteral("返程%1 · 夜间威胁+%2")
                                                 .arg(eta)
                                                 .arg(MainScreen::NIGHT_RETURN_THREAT_PRESSURE)
                                           : QStringLiteral("返程%1").arg(eta);
    // The high-risk heading already says that the member is alone and unarmed, so the second line
    // then carries the return text instead of the weapons. Either way the return time and the
    // night pressure appear in one of the two lines.
    const QString heading =
        high_risk ? QStringLiteral("高风险 · 单人无武器 · %1").arg(encounter_intel)
                  : QStringLiteral("可以出发 · %1 · %2").arg(return_text, encounter_intel);
    QStringList consequences = {high_risk ? return_text : short_weapons,
                                QStringLiteral("留守%1人").arg(at_home.size())};
    if (!first_day.isEmpty())
        consequences << QStringLiteral("首日事项%1项未处理").arg(first_day.size());

    summary["text"] =
        to_std(heading + QLatin1Char('\n') + consequences.join(QStringLiteral(" · ")));
    const QString unresolved =
        first_day.isEmpty()
            ? QString()
            : QStringLiteral("；仍未解决：%1").arg(first_day.join(QStringLiteral("、")));
    // The number fills %1 first; the call with several strings then fills %2 to %7 in a single
    // pass, in the order of its arguments. A percent sign inside a name or the intel is therefore
    // not taken for a placeholder. Changing the sentence means keeping both orders in step.
    summary["tooltip"] = to_std(
        QStringLiteral(
            "预计总耗时%1分钟，返程%2；外出居民在此期间不能值守或施工。留守：%3%4。队伍：%5；"
            "战斗默认徒手，仓库可用武器：%6；遭遇情报：%7")
            .arg(rec::get_int(timing, "travel_minutes", 0))
            .arg(eta, at_home.join(QStringLiteral("、")), unresolved,
                 member_lines.join(QStringLiteral("、")), long_weapons, danger_intel));
    summary["warning"] = high_risk || after_dark;
    return summary;
}

// Picks up to four loot entries in two passes over the score order: first the best of each
// category, then the best of what is left. With food at 0.9 and 0.8, medicine at 0.5 and a weapon
// at 0.3 + 0.12, the first pass takes food, medicine and weapon, and the second adds the other
// food.
QList<Record> _location_resource_preview(MainScreen& main, const LocationDefinition* location) {
    QList<Record> taken;
    if (!location || !main.item_catalog) return taken;
    struct Candidate {
        Record entry;
        QString item_id;
        QString category;
        double score = 0.0;
    };
    QList<Candidate> candidates;
    for (const auto& entry : location->loot_entries) {
        if (!entry) continue;
        const ItemDefinition* item = main.item_catalog->find_definition(entry->item_id);
        if (!item) continue;
        // The bonus lifts weapons and tools in the ranking and past the cutoff below, but the tier
        // still comes from the bare chance. A tool at 0.30 scores 0.38 and is labelled "罕见"; other
        // categories below 0.35 are dropped, so that label belongs to weapons and tools.
        double bonus = 0.0;
        if (item->category == QLatin1String("weapon"))
            bonus = 0.12;
        else if (item->category == QLatin1String("tool"))
            bonus = 0.08;
        if (entry->find_chance < 0.35 && bonus <= 0.0) continue;
        Record record = Record::object();
        record["item_id"] = to_std(item->item_id);
        record["display_name"] = to_std(item->display_name);
        record["category"] = to_std(item->category);
        record["icon_path"] = to_std(item->icon_path);
        record["tier"] = to_std(entry->find_chance >= 0.75   ? QStringLiteral("主要")
                                : entry->find_chance >= 0.35 ? QStringLiteral("可能")
                                                             : QStringLiteral("罕见"));
        candidates.append({record, item->item_id, item->category, entry->find_chance + bonus});
    }
    // A stable sort keeps entries of equal score in loot-table order, so the preview does not
    // shuffle between refreshes.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    QStringList categories;
    QStringList items;
    for (const Candidate& candidate : candidates) {
        if (taken.size() >= 4) break;
        if (categories.contains(candidate.category)) continue;
        categories << candidate.category;
        items << candidate.item_id;
        taken << candidate.entry;
    }
    // Fills the places left over when there are fewer than four categories. Comparing item ids
    // keeps out what the first pass took, as well as an item that the loot table lists twice.
    for (const Candidate& candidate : candidates) {
        if (taken.size() >= 4) break;
        if (items.contains(candidate.item_id)) continue;
        items << candidate.item_id;
        taken << candidate.entry;
    }
    return taken;
}

// Works out each text, tone and flag of the dock without touching a widget, so the view only has
// to copy them. Without a selected location the defaults go back with has_location false, and the
// view then leaves its widgets alone.
LocationPreviewFigures _location_preview_figures(MainScreen& main) {
    LocationPreviewFigures f;
    const LocationDefinition* location = main._selected_location();
    if (!location) return f;
    f.has_location = true;

    // Pictures and title.
    f.map_picture_path = EXPLORATION_MAP_PATH;
    f.picture_path = location->image_path;
    f.title = location->display_name;
    f.title_tooltip = location->description;

    // Weather.
    const WeatherDefinitionPtr today = main._current_weather_definition();
    const WeatherDefinitionPtr tomorrow = main._forecast_weather_definition();
    // Without a definition for today the weather counts as clear, and without a forecast tomorrow
    // repeats today. An id that has no label is shown as it is.
    const QString today_id = today ? today->weather_id : QStringLiteral("clear");
    const QString tomorrow_id = tomorrow ? tomorrow->weather_id : today_id;
    f.weather_text = QStringLiteral("今日%1 · 明日%2")
                         .arg(main_screen_shell::WEATHER_LABELS().value(today_id, today_id),
                              main_screen_shell::WEATHER_LABELS().value(tomorrow_id, tomorrow_id));
    f.weather_tooltip = QStringLiteral("今日：%1；明日：%2")
                            .arg(main_screen_shell::WEATHER_RISK_LABELS().value(
                                     today_id, QStringLiteral("风险未知")),
                                 main_screen_shell::WEATHER_RESPONSE_HINTS().value(
                                     tomorrow_id, QStringLiteral("等待情报")));

    // Supplies.
    const double abundance = main.exploration_manager->get_resource_level(location);
    const QString abundance_label = LocationDefinition::abundance_label(abundance);
    f.resource_text = QStringLiteral("可能找到 · 物资%1").arg(abundance_label);
    // The hint starts with a line break so that it can follow other text; it is trimmed because
    // here it continues on the same line.
    const QString hint = main._location_project_hint(location).trimmed();
    f.resource_tooltip = QStringLiteral("当前物资约") + rounded_percent(abundance) +
                         QLatin1Char('%') +
                         (hint.isEmpty() ? QString() : QStringLiteral(" · ") + hint);
    for (const Record& entry : main._location_resource_preview(location)) {
        LocationPreviewFigures::ResourceSlot slot;
        slot.name = rec::get_text(entry, "display_name", QStringLiteral("物资"));
        slot.tier = rec::get_text(entry, "tier", QStringLiteral("可能"));
        slot.icon_path = rec::get_text(entry, "icon_path");
        slot.tooltip =
            QStringLiteral("%1 · %2发现；实际数量进入地点后揭示").arg(slot.name, slot.tier);
        f.resources << slot;
    }

    // The map's cards.
    const bool live = unfinished_session(main) != nullptr;
    // An open session freezes the choice: through this value all the map cards, the party cards
    // and the rest button are disabled together.
    f.expedition_live = live;
    if (main.locations) {
        for (const LocationDefinition& place : *main.locations)
            f.location_cards.insert(place.location_id,
                                    {!live && refresh_days(main, place.location_id) <= 0,
                                     place.location_id == main.selected_location_id});
    }

    // Party cards.
    for (const QString& id : game_ids::RESIDENT_IDS) {
        // A card is stored for each known id, including those without vitals; for them shown stays
        // false and the view hides the button.
        LocationPreviewFigures::ExplorerCard card;
        const ResidentVitals* vitals = main.get_resident_vitals(id);
        card.shown = vitals != nullptr;
        if (vitals) {
            const bool building = main.shelter_progression_manager &&
                                  main.shelter_progression_manager->is_resident_building(id);
            // The first match wins, and an empty text means the resident is free to go. The same
            // string later decides whether the card counts as unavailable, so a new condition
            // needs no second flag.
            QString condition;
            if (vitals->is_dying)
                condition = QStringLiteral("濒死 · 暂不可外出");
            else if (vitals->is_dead)
                condition = QStringLiteral("已死亡 · 不可外出");
            else if (building)
                condition = QStringLiteral("施工中 · 暂不可外出");
            const double capacity = ResidentRosterTables::capacity_of(id);
            const QString name = ResidentRosterTables::display_name_of(id);
            const QString weight = QString::asprintf("负重 %.0f kg", capacity);
            // Both forms have three lines, so the cards look alike; a condition takes the place of
            // the health and energy line.
            card.text = condition.isEmpty()
                            ? QStringLiteral("%1\n健康%2 · 精力%3\n%4")
                                  .arg(name)
                                  .arg(std::lround(vitals->health))
                                  .arg(std::lround(vitals->energy))
                                  .arg(weight)
                            : QStringLiteral("%1\n%2\n%3").arg(name, condition, weight);
            const bool unavailable = !condition.isEmpty();
            card.selected = main.selected_explorer_ids.contains(id);
            // A member who became unavailable after being picked keeps a working card, because
            // clicking it is the way out of the party that the departure check asks for. An
            // unavailable member who is not picked cannot be added.
            card.enabled = !live && (!unavailable || card.selected);
            card.tooltip = QString::asprintf(
                "%s · 健康%lld/100 · 精力%lld/100 · 负重%.0fkg",
                qUtf8Printable(unavailable && card.selected
                                   ? QStringLiteral("当前已选中但无法出发，点击移出队伍")
                                   : QStringLiteral("点击选择或取消这名成员")),
                static_cast<long long>(std::lround(vitals->health)),
                static_cast<long long>(std::lround(vitals->energy)), capacity);
        }
        f.explorer_cards.insert(id, card);
    }

    // State line.
    const qint64 days = refresh_days(main, location->location_id);
    // Depletion is reported before an open session, and the usual facts come last. Only that last
    // branch fills the tooltip; in the other two it stays empty.
    if (days > 0) {
        f.state_text = QStringLiteral("搜空 · %1天后刷新").arg(days);
    } else if (live) {
        f.state_text = QStringLiteral("探索进行中 · 正在整理战利品");
    } else {
        f.state_text = QString::asprintf("%.1f km · 危险%lld/5 · 物资%s %s%%", location->distance,
                                         static_cast<long long>(location->danger),
                                         qUtf8Printable(abundance_label),
                                         qUtf8Printable(rounded_percent(abundance)));
        QString intel = rec::get_text(main._weather_exploration_context(location), "danger_intel");
        if (intel.isEmpty()) intel = QStringLiteral("危险未知");
        f.state_tooltip =
            QString::asprintf("%s · 每人消耗%.0f精力", qUtf8Printable(intel),
                              main._travel_energy_cost() + main._search_energy_cost());
    }

    // Party heading and forecast.
    const QStringList& party = main.selected_explorer_ids;
    f.party_heading = party.isEmpty() ? QStringLiteral("选择 1–4 名出发成员")
                                      : QStringLiteral("出发队伍 · %1/4").arg(party.size());
    const Record timing = main._exploration_return_timing(location);
    QString intel = rec::get_text(main._weather_exploration_context(location), "danger_intel");
    if (intel.isEmpty()) intel = QStringLiteral("遭遇风险未知");
    const qsizetype separator = intel.indexOf(QStringLiteral(" · "));
    // The caption above this value already says "遭遇风险", so the words are cut from the text. The
    // fallback "遭遇风险未知" has no separator, is taken whole and ends up as "未知".
    const QString encounter = (separator < 0 ? intel : intel.mid(separator + 3))
                                  .remove(QStringLiteral("遭遇风险"))
                                  .trimmed();
    // Time and risk show a dash until someone is selected, although the timing is worked out
    // regardless of the party.
    f.return_text = party.isEmpty() ? QStringLiteral("—") : rec::get_text(timing, "eta_text");
    f.risk_text = party.isEmpty() ? QStringLiteral("—") : encounter;
    f.risk_tone = location->danger >= 4   ? ViewTone::Danger
                  : location->danger == 3 ? ViewTone::Warning
                                          : ViewTone::Text;
    f.capacity_text = QString::asprintf("%.0f kg", main._selected_capacity());

    const QStringList weapons = main._available_departure_weapons();
    if (weapons.isEmpty()) {
        f.weapon_text = QStringLiteral("武器 · 徒手出发");
        f.weapon_tone = ViewTone::Danger;
    } else {
        f.weapon_text =
            QStringLiteral("武器 · %1 · 遭遇后分配").arg(weapons.join(QStringLiteral("、")));
        f.weapon_tone = ViewTone::Text;
    }

    // Departure feedback and buttons.
    const Record issue = main._exploration_start_issue(location);
    // The same check decides both the button and the text next to it, so the button cannot be
    // enabled while a blocker is displayed.
    f.can_start = issue.empty();
    if (f.can_start) {
        const Record briefing = main._departure_risk_summary(location);
        const bool warning = rec::get_flag(briefing, "warning", false);
        const QString tooltip = rec::get_text(briefing, "tooltip");
        f.feedback_shown = warning;
        f.feedback_text = warning ? rec::get_text(briefing, "text") : QString();
        f.feedback_tooltip = tooltip;
        const QString eta = rec::get_text(timing, "eta_text");
        // A warning changes the wording and the look of the button but leaves can_start true: the
        // player may still go.
        f.start_text = warning ? QStringLiteral("仍然出发 · %1").arg(eta)
                               : QStringLiteral("出发 · %1").arg(eta);
        f.start_tooltip = tooltip;
        f.start_look = warning ? LocationPreviewFigures::StartLook::Warning
                               : LocationPreviewFigures::StartLook::Ready;
    } else {
        const QString kind = rec::get_text(issue, "kind");
        f.feedback_shown = true;
        f.feedback_text =
            rec::get_text(issue, "reason") + QLatin1Char('\n') + rec::get_text(issue, "solution");
        f.feedback_tooltip = f.feedback_text;
        f.start_text = kind == QLatin1String("party_selection") ? QStringLiteral("选择出发成员")
                       : kind == QLatin1String("resident_energy") ? QStringLiteral("精力不足")
                                                                  : QStringLiteral("暂时无法出发");
        f.start_tooltip = f.feedback_text;
        f.start_look = LocationPreviewFigures::StartLook::Blocked;
        // Lack of energy is the one blocker the dock can cure by itself. The id is that of the
        // first tired member in party order, so with two of them the rest button offers the second
        // after the first has recovered.
        if (kind == QLatin1String("resident_energy")) {
            f.rest_shown = true;
            f.rest_resident_id = rec::get_text(issue, "resident_id");
            f.rest_text = QStringLiteral("让%1休息 6小时")
                              .arg(ResidentRosterTables::display_name_of(f.rest_resident_id));
        }
    }
    f.rest_enabled = f.rest_shown && !live;
    return f;
}

}  // namespace main_screen_exploration
