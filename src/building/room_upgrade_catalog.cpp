/*
 * Answers what a room's next level costs, how long it takes and what it needs, from a table built
 * once for kitchen, hall and workshop and from a formula for the bedroom. An empty record is the
 * answer when no such level exists, and callers test for that instead of an error. RoomLevelMap
 * supplies the current levels for the prerequisite and for the daily effects, with level 1
 * standing in for a missing room.
 */
#include "building/room_upgrade_catalog.h"

#include "common/game_ids.h"

#include <algorithm>
#include <cstdlib>

RoomLevelMap::RoomLevelMap(std::initializer_list<std::pair<QString, int>> entries) {
    for (const auto& [room, level] : entries) insert(room, level);
}

// Scans the list from the front; insert keeps one entry for a room, so the first match is the only
// one.
int RoomLevelMap::value(const QString& room_id, int fallback) const {
    for (const auto& [room, level] : entries_)
        if (room == room_id) return level;
    return fallback;
}

bool RoomLevelMap::contains(const QString& room_id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e.first == room_id; });
}

// Updating in place keeps the room's position, and with it the key order of the record.
void RoomLevelMap::insert(const QString& room_id, int level) {
    for (auto& entry : entries_) {
        if (entry.first == room_id) {
            entry.second = level;
            return;
        }
    }
    entries_.emplace_back(room_id, level);
}

QStringList RoomLevelMap::keys() const {
    QStringList out;
    for (const auto& entry : entries_) out << entry.first;
    return out;
}

Record RoomLevelMap::to_record() const {
    Record out = Record::object();
    for (const auto& [room, level] : entries_) out[to_std(room)] = level;
    return out;
}

namespace {

Record costs(std::initializer_list<std::pair<const char*, int>> entries) {
    Record out = Record::object();
    for (const auto& [item, count] : entries) out[item] = count;
    return out;
}

Record rule(const char* name, Record material_costs, int days, std::vector<const char*> chips,
            int pressure, const QString& required_room = QString(), int required_level = 1) {
    Record out = Record::object();
    out["display_name"] = name;
    out["material_costs"] = std::move(material_costs);
    out["build_duration_days"] = days;
    Record chip_list = Record::array();
    for (const char* chip : chips) chip_list.push_back(chip);
    out["effect_chips"] = std::move(chip_list);
    out["threat_pressure"] = pressure;
    // Without a required room both keys stay out, and prerequisite_met reads their absence as no
    // condition.
    if (!required_room.isEmpty()) {
        out["required_room_id"] = to_std(required_room);
        out["required_room_level"] = required_level;
    }
    return out;
}

Record build_fixed_rules() {
    Record out = Record::object();
    out[to_std(game_ids::ROOM_KITCHEN)]["2"] =
        rule("雨水收集设施", costs({{"wood_plank", 3}, {"scrap_metal", 4}, {"cloth", 2}}), 1,
             {"节粮 +1", "雨天净水 +5"}, 2);
    out[to_std(game_ids::ROOM_KITCHEN)]["3"] =
        rule("小型种植架", costs({{"wood_plank", 4}, {"scrap_metal", 2}, {"cloth", 2}}), 2,
             {"节粮 +1", "每日口粮 -1"}, 0);
    // The hall is the one fixed rule with a condition: the workshop has to be at level 2 first.
    out[to_std(game_ids::ROOM_HALL)]["2"] =
        rule("大门强化", costs({{"wood_plank", 4}, {"scrap_metal", 6}, {"mechanical_parts", 2}}), 2,
             {"耐久 60→100", "防御 22→42", "减伤 10%→25%"}, 2, game_ids::ROOM_WORKSHOP, 2);
    out[to_std(game_ids::ROOM_WORKSHOP)]["2"] =
        rule("基础工作台", costs({{"wood_plank", 4}, {"scrap_metal", 5}, {"mechanical_parts", 2}}),
             2, {"大门维修", "核心分析"}, 2);
    return out;
}

const QString kBedroom = game_ids::ROOM_BEDROOM;

}  // namespace

const Record RoomUpgradeCatalog::FIXED_RULES = build_fixed_rules();

Record RoomUpgradeCatalog::bedroom_rule(int target_level, int maximum_bedroom_level) {
    // Level 1 is the starting state, so the first rule is for level 2.
    if (target_level < 2 || target_level > maximum_bedroom_level) return Record::object();
    // The level before the target. For target 5 it is 4: 10 planks, 5 scrap metal, 6 cloth, 5
    // days, and beds from 8 to 10. In qint64, doubling can't overflow even for a very large
    // target.
    const qint64 c = target_level - 1;
    Record out = Record::object();
    out["display_name"] = "卧室扩容";
    Record material = Record::object();
    material["wood_plank"] = 2 * c + 2;
    material["scrap_metal"] = c + 1;
    material["cloth"] = c + 2;
    out["material_costs"] = std::move(material);
    // Grows by a day a level and stops at 5: 2 days for level 2, 5 from level 5 on.
    out["build_duration_days"] = std::min<qint64>(5, c + 1);
    Record chips = Record::array();
    chips.push_back(to_std(QStringLiteral("床位 %1→%2").arg(2 * c).arg(2 * qint64(target_level))));
    out["effect_chips"] = std::move(chips);
    out["threat_pressure"] = 0;
    return out;
}

Record RoomUpgradeCatalog::upgrade_rule(const QString& room_id, int target_level,
                                        int maximum_bedroom_level) {
    if (room_id == kBedroom) return bedroom_rule(target_level, maximum_bedroom_level);
    const Record* room_rules = rec::find(FIXED_RULES, to_std(room_id));
    if (!room_rules) return Record::object();
    // Levels are text keys in the table, so level 2 is looked up as "2".
    const Record* found = rec::find(*room_rules, std::to_string(target_level));
    return found ? *found : Record::object();
}

int RoomUpgradeCatalog::maximum_level(const QString& room_id, int maximum_bedroom_level) {
    if (room_id == kBedroom) return std::max(maximum_bedroom_level, 1);
    const Record* room_rules = rec::find(FIXED_RULES, to_std(room_id));
    if (!room_rules) return 1;
    int highest = 1;
    for (const auto& [key, unused] : room_rules->items()) {
        (void)unused;
        // Compared as numbers, because as text "10" would sort before "9".
        highest = std::max(highest, std::atoi(key.c_str()));
    }
    return highest;
}

bool RoomUpgradeCatalog::prerequisite_met(const Record& rule, const RoomLevelMap& room_levels) {
    const QString required_room = rec::get_text(rule, "required_room_id");
    if (required_room.isEmpty()) return true;
    const qint64 required_level = rec::get_int(rule, "required_room_level", 1);
    return room_levels.value(required_room, 1) >= required_level;
}

QString RoomUpgradeCatalog::room_short_name(const QString& room_id) {
    if (room_id == game_ids::ROOM_HALL) return QStringLiteral("大厅");
    if (room_id == game_ids::ROOM_KITCHEN) return QStringLiteral("厨房");
    if (room_id == game_ids::ROOM_WORKSHOP) return QStringLiteral("工坊");
    if (room_id == kBedroom) return QStringLiteral("卧室");
    // An id without a short name is shown as it is.
    return room_id;
}

QString RoomUpgradeCatalog::prerequisite_text(const Record& rule) {
    const QString required_room = rec::get_text(rule, "required_room_id");
    if (required_room.isEmpty()) return {};
    // For the hall's level 2 this gives 需工坊 Lv.2.
    return QStringLiteral("需%1 Lv.%2")
        .arg(room_short_name(required_room))
        .arg(rec::get_int(rule, "required_room_level", 1));
}

int RoomUpgradeCatalog::daily_threat_pressure(const RoomLevelMap& room_levels) {
    int total = 0;
    // A room counts once however high it is: kitchen 3, hall 2, workshop 1 gives 4. The 2 is fixed
    // here and not read from the rules, so changing a rule's threat_pressure doesn't change this
    // sum.
    for (const QString& room : {game_ids::ROOM_KITCHEN, game_ids::ROOM_HALL, game_ids::ROOM_WORKSHOP})
        if (room_levels.value(room, 1) >= 2) total += 2;
    return total;
}

int RoomUpgradeCatalog::passive_food_reduction(const RoomLevelMap& room_levels) {
    return room_levels.value(game_ids::ROOM_KITCHEN, 1) >= 3 ? 1 : 0;
}
