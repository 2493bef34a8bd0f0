/*
 * Defines the id strings and the ordered lists built from them as inline constants, so the files
 * that include this header share one copy of each. Ids needed singly are named first and then
 * gathered into lists; other lists spell their ids out in place. Initialisation follows
 * declaration order, so a list must stay below the constants and lists it is made from. Two lists
 * are cut from longer ones by position, which makes the order of the longer ones part of their
 * meaning.
 */
#pragma once
// The game's master id lists: every fixed set of ids (residents, rooms, tasks, rations, weather,
// items…) has its one home here, and everything else refers to these lists. Their order is the
// order of the game's tables and of the save format.

#include <QString>
#include <QStringList>

namespace game_ids {

// 24 hours of 60 minutes.
inline constexpr int MINUTES_PER_DAY = 1440;

// An id inserted in the middle moves every later one by a position: with a new entry after `chen`,
// `yun` goes from index 2 to 3. An IdTable keyed by this list returns its keys in this order,
// whatever the order of its own rows.
inline const QStringList RESIDENT_IDS = {
    QStringLiteral("lin"),      QStringLiteral("chen"),       QStringLiteral("yun"),
    QStringLiteral("suri"),     QStringLiteral("yecheng"),    QStringLiteral("luowei"),
    QStringLiteral("mia"),      QStringLiteral("yuexiao"),    QStringLiteral("huoyan"),
    QStringLiteral("shenyao"),  QStringLiteral("qiaoan"),     QStringLiteral("naluo"),
    QStringLiteral("yeshu"),    QStringLiteral("zhuangnian"), QStringLiteral("guye"),
    QStringLiteral("suming"),   QStringLiteral("vierona"),    QStringLiteral("xuetang"),
    QStringLiteral("chengbai"), QStringLiteral("suying"),     QStringLiteral("hezhan")};
// These repeat the first two entries of RESIDENT_IDS as separate literals, so renaming either id
// means changing both lists.
inline const QStringList INITIAL_RESIDENT_IDS = {QStringLiteral("lin"), QStringLiteral("chen")};

// The room constants must stand above ROOM_IDS, which copies their values when it is initialised.
inline const QString ROOM_HALL = QStringLiteral("hall");
inline const QString ROOM_KITCHEN = QStringLiteral("kitchen");
inline const QString ROOM_WORKSHOP = QStringLiteral("workshop");
inline const QString ROOM_BEDROOM = QStringLiteral("bedroom");
inline const QString ROOM_WAREHOUSE = QStringLiteral("warehouse");
// UPGRADE_ROOM_IDS takes the first four entries, so the warehouse has to stay behind them. A new
// room with levels goes in before the warehouse, and the length of the slice must grow from 4 to
// 5; a room added after the warehouse stays out of the slice.
inline const QStringList ROOM_IDS = {ROOM_HALL, ROOM_KITCHEN, ROOM_WORKSHOP, ROOM_BEDROOM,
                                     ROOM_WAREHOUSE};
// The rooms that have levels; the warehouse has none.
inline const QStringList UPGRADE_ROOM_IDS = ROOM_IDS.mid(0, 4);

// Every task a resident can hold; the last, `away`, is set by expeditions and is never a post.
inline const QString TASK_IDLE = QStringLiteral("idle");
inline const QString TASK_COOK = QStringLiteral("cook");
inline const QString TASK_REPAIR = QStringLiteral("repair");  // building and upgrading
inline const QString TASK_GUARD = QStringLiteral("guard");
inline const QString TASK_REST = QStringLiteral("rest");
inline const QString TASK_ORGANIZE = QStringLiteral("organize");
// Must remain last in TASK_IDS: that position alone keeps it out of POST_IDS.
inline const QString TASK_AWAY = QStringLiteral("away");
// POST_IDS takes indices 0 to 5 of this list, `idle` to `organize`. A new post belongs before
// `away`, with the slice length raised to 7; without that change `organize` would drop out of the
// posts or the new task would not become one, depending on where it was put.
inline const QStringList TASK_IDS = {TASK_IDLE, TASK_COOK,     TASK_REPAIR, TASK_GUARD,
                                     TASK_REST, TASK_ORGANIZE, TASK_AWAY};
// The six posts the task board accepts.
inline const QStringList POST_IDS = TASK_IDS.mid(0, 6);

// The morning rations: what is given out, and how much of it.
inline const QString RESOURCE_WATER = QStringLiteral("water");
inline const QString RESOURCE_FOOD = QStringLiteral("food");
// ITEM_CATEGORY_IDS holds the same two texts, `water` and `food`, as literals of its own, so a
// rename here does not reach the categories.
inline const QStringList RESOURCE_IDS = {RESOURCE_WATER, RESOURCE_FOOD};
inline const QString POLICY_NORMAL = QStringLiteral("normal");
inline const QString POLICY_CONSERVE = QStringLiteral("conserve");
inline const QString POLICY_WITHHOLD = QStringLiteral("withhold");
// Built from the constants above, so a policy's text is changed in one place; a new policy needs
// both a constant and an entry here.
inline const QStringList RATION_POLICY_IDS = {POLICY_NORMAL, POLICY_CONSERVE, POLICY_WITHHOLD};

// Lookups compare whole strings, case included, so data keyed by a location must spell it exactly
// as here.
inline const QStringList LOCATION_IDS = {
    QStringLiteral("supermarket"),  QStringLiteral("pharmacy"),    QStringLiteral("apartment"),
    QStringLiteral("hospital"),     QStringLiteral("water_plant"), QStringLiteral("hardware_store"),
    QStringLiteral("freight_depot")};
inline const QStringList WEATHER_IDS = {QStringLiteral("clear"),        QStringLiteral("rain"),
                                        QStringLiteral("snow"),         QStringLiteral("fog"),
                                        QStringLiteral("thunderstorm"), QStringLiteral("acid_rain"),
                                        QStringLiteral("dust_storm")};
// Follows the year from spring at index 0 to winter at index 3.
inline const QStringList SEASON_IDS = {QStringLiteral("spring"), QStringLiteral("summer"),
                                       QStringLiteral("autumn"), QStringLiteral("winter")};
// Follows the day from dawn at index 0 to night at index 3.
inline const QStringList TIME_PHASE_IDS = {QStringLiteral("dawn"), QStringLiteral("day"),
                                           QStringLiteral("dusk"), QStringLiteral("night")};
// GateConfig spells out `workbench` as the default of its required_workbench_id, so renaming it
// here leaves that default behind.
inline const QStringList BUILDING_IDS = {
    QStringLiteral("rain_collector"), QStringLiteral("workbench"),
    QStringLiteral("bedroom_expansion"), QStringLiteral("field_radio")};
// Shares no id with BUILDING_IDS, so an IdTable keyed by one of the two lists drops any row that
// uses an id of the other.
inline const QStringList FACILITY_IDS = {QStringLiteral("hall_fireplace"),
                                         QStringLiteral("shelter_gate")};
// A list even with a single entry, so it can serve as the master list of an IdTable like the
// others.
inline const QStringList THREAT_EVENT_IDS = {QStringLiteral("beast_probe")};
// Runs from the gentlest outcome to the harshest, `breach` being last.
inline const QStringList THREAT_OUTCOME_IDS = {
    QStringLiteral("full_defense"), QStringLiteral("strained_defense"), QStringLiteral("breach")};
inline const QStringList ENEMY_IDS = {
    QStringLiteral("wasteland_dog"),      QStringLiteral("echo_stalker"),
    QStringLiteral("spore_crawler"),      QStringLiteral("ironjaw_brute"),
    QStringLiteral("nightwing_shrieker"), QStringLiteral("hollow_mother"),
    QStringLiteral("shadow_stalker"),     QStringLiteral("warped_warden"),
    QStringLiteral("eldritch_colossus")};
// `danger_sense_research` and the ability `danger_sense` below are different ids; neither matches
// a lookup for the other.
inline const QStringList RESEARCH_PATH_IDS = {QStringLiteral("monster_warning_array"),
                                              QStringLiteral("danger_sense_research")};
inline const QStringList ABILITY_IDS = {QStringLiteral("danger_sense")};
// The goal ids are whole literals, not composed from other ids: renaming the building `workbench`
// would not alter `build_workbench`.
inline const QStringList PLAYER_GOAL_IDS = {QStringLiteral("survive_first_night"),
                                            QStringLiteral("complete_first_exploration"),
                                            QStringLiteral("upgrade_kitchen"),
                                            QStringLiteral("expand_bedroom"),
                                            QStringLiteral("scan_signal"),
                                            QStringLiteral("recruit_third_resident"),
                                            QStringLiteral("build_workbench"),
                                            QStringLiteral("find_perception_core"),
                                            QStringLiteral("research_perception_core"),
                                            QStringLiteral("survive_day_seven")};
inline const QStringList ITEM_CATEGORY_IDS = {
    QStringLiteral("water"),    QStringLiteral("food"),   QStringLiteral("medical"),
    QStringLiteral("building"), QStringLiteral("parts"),  QStringLiteral("fuel"),
    QStringLiteral("tool"),     QStringLiteral("weapon"), QStringLiteral("core")};
// The default repair costs in GateConfig name `wood_plank` and `scrap_metal` as literals, so a
// rename here has to be repeated there.
inline const QStringList ITEM_IDS = {QStringLiteral("clean_water"),
                                     QStringLiteral("dirty_water"),
                                     QStringLiteral("canned_food"),
                                     QStringLiteral("energy_bar"),
                                     QStringLiteral("dried_meat"),
                                     QStringLiteral("bandage"),
                                     QStringLiteral("first_aid_kit"),
                                     QStringLiteral("antibiotics"),
                                     QStringLiteral("wood_plank"),
                                     QStringLiteral("scrap_metal"),
                                     QStringLiteral("cloth"),
                                     QStringLiteral("electronic_parts"),
                                     QStringLiteral("mechanical_parts"),
                                     QStringLiteral("fuel_can"),
                                     QStringLiteral("firewood"),
                                     QStringLiteral("crowbar"),
                                     QStringLiteral("toolbox"),
                                     QStringLiteral("kitchen_knife"),
                                     QStringLiteral("baseball_bat"),
                                     QStringLiteral("pistol"),
                                     QStringLiteral("pistol_ammo"),
                                     QStringLiteral("perception_core")};
// The four vitals of a resident, in the order the screens list them.
inline const QStringList VITAL_IDS = {QStringLiteral("hydration"), QStringLiteral("satiety"),
                                      QStringLiteral("energy"), QStringLiteral("health")};

}  // namespace game_ids
