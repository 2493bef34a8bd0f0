#pragma once
// The one definition of the save format. The master id lists below are shared by every part of
// the game; their order is part of the format.

#include "common/record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class GameStateContract {
public:
    GameStateContract() = delete;

    inline static const QStringList RESIDENT_IDS = {
        QStringLiteral("lin"),      QStringLiteral("chen"),       QStringLiteral("yun"),
        QStringLiteral("suri"),     QStringLiteral("yecheng"),    QStringLiteral("luowei"),
        QStringLiteral("mia"),      QStringLiteral("yuexiao"),    QStringLiteral("huoyan"),
        QStringLiteral("shenyao"),  QStringLiteral("qiaoan"),     QStringLiteral("naluo"),
        QStringLiteral("yeshu"),    QStringLiteral("zhuangnian"), QStringLiteral("guye"),
        QStringLiteral("suming"),   QStringLiteral("vierona"),    QStringLiteral("xuetang"),
        QStringLiteral("chengbai"), QStringLiteral("suying"),     QStringLiteral("hezhan")};
    inline static const QStringList INITIAL_RESIDENT_IDS = {QStringLiteral("lin"),
                                                            QStringLiteral("chen")};
    inline static const QStringList ROOM_IDS = {
        QStringLiteral("hall"), QStringLiteral("kitchen"), QStringLiteral("workshop"),
        QStringLiteral("bedroom"), QStringLiteral("warehouse")};
    inline static const QStringList TASK_IDS = {
        QStringLiteral("idle"),  QStringLiteral("cook"), QStringLiteral("repair"),
        QStringLiteral("guard"), QStringLiteral("rest"), QStringLiteral("organize"),
        QStringLiteral("away")};
    inline static const QStringList LOCATION_IDS = {
        QStringLiteral("supermarket"),  QStringLiteral("pharmacy"),
        QStringLiteral("apartment"),    QStringLiteral("hospital"),
        QStringLiteral("water_plant"),  QStringLiteral("hardware_store"),
        QStringLiteral("freight_depot")};
    inline static const QStringList WEATHER_IDS = {
        QStringLiteral("clear"),     QStringLiteral("rain"),         QStringLiteral("snow"),
        QStringLiteral("fog"),       QStringLiteral("thunderstorm"), QStringLiteral("acid_rain"),
        QStringLiteral("dust_storm")};
    inline static const QStringList SEASON_IDS = {
        QStringLiteral("spring"), QStringLiteral("summer"), QStringLiteral("autumn"),
        QStringLiteral("winter")};
    inline static const QStringList TIME_PHASE_IDS = {QStringLiteral("dawn"), QStringLiteral("day"),
                                                      QStringLiteral("dusk"),
                                                      QStringLiteral("night")};
    inline static const QStringList RATION_POLICY_IDS = {
        QStringLiteral("normal"), QStringLiteral("conserve"), QStringLiteral("withhold")};
    inline static const QStringList BUILDING_IDS = {
        QStringLiteral("rain_collector"), QStringLiteral("workbench"),
        QStringLiteral("bedroom_expansion"), QStringLiteral("field_radio")};
    inline static const QStringList FACILITY_IDS = {QStringLiteral("hall_fireplace"),
                                                    QStringLiteral("shelter_gate")};
    inline static const QStringList THREAT_EVENT_IDS = {QStringLiteral("beast_probe")};
    inline static const QStringList THREAT_OUTCOME_IDS = {QStringLiteral("full_defense"),
                                                          QStringLiteral("strained_defense"),
                                                          QStringLiteral("breach")};
    inline static const QStringList ENEMY_IDS = {
        QStringLiteral("wasteland_dog"),      QStringLiteral("echo_stalker"),
        QStringLiteral("spore_crawler"),      QStringLiteral("ironjaw_brute"),
        QStringLiteral("nightwing_shrieker"), QStringLiteral("hollow_mother"),
        QStringLiteral("shadow_stalker"),     QStringLiteral("warped_warden"),
        QStringLiteral("eldritch_colossus")};
    inline static const QStringList RESEARCH_PATH_IDS = {QStringLiteral("monster_warning_array"),
                                                         QStringLiteral("danger_sense_research")};
    inline static const QStringList ABILITY_IDS = {QStringLiteral("danger_sense")};
    inline static const QStringList PLAYER_GOAL_IDS = {QStringLiteral("survive_first_night"),
                                                       QStringLiteral("complete_first_exploration"),
                                                       QStringLiteral("upgrade_kitchen"),
                                                       QStringLiteral("expand_bedroom"),
                                                       QStringLiteral("scan_signal"),
                                                       QStringLiteral("recruit_third_resident"),
                                                       QStringLiteral("build_workbench"),
                                                       QStringLiteral("find_perception_core"),
                                                       QStringLiteral("research_perception_core"),
                                                       QStringLiteral("survive_day_seven")};
    inline static const QStringList ITEM_CATEGORY_IDS = {
        QStringLiteral("water"),    QStringLiteral("food"),   QStringLiteral("medical"),
        QStringLiteral("building"), QStringLiteral("parts"),  QStringLiteral("fuel"),
        QStringLiteral("tool"),     QStringLiteral("weapon"), QStringLiteral("core")};
    inline static const QStringList ITEM_IDS = {QStringLiteral("clean_water"),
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
    inline static const QStringList REQUIRED_SECTION_KEYS = {
        QStringLiteral("calendar"),    QStringLiteral("weather"),
        QStringLiteral("inventory"),   QStringLiteral("residents"),
        QStringLiteral("exploration"), QStringLiteral("daily_survival"),
        QStringLiteral("mortality"),   QStringLiteral("shelter"),
        QStringLiteral("threat"),      QStringLiteral("recruitment"),
        QStringLiteral("research"),    QStringLiteral("goals")};

    // The index of a resident in roster order, or -1; rosters and lists sort by it.
    static int resident_order(const QString& resident_id) {
        return RESIDENT_IDS.indexOf(resident_id);
    }

    // The operations below live in the qv_save library; the lists above need no linking.

    // The only version written, and the only one accepted after migration.
    static constexpr int SAVE_VERSION = 3;
    // The one older version still read: its hall room level and gate level were separate.
    static constexpr int ROOM_AUTHORITY_LEGACY_SAVE_VERSION = 2;

    // A new game's snapshot with every key of the layout present.
    static Record empty_snapshot();
    // The default save entry of one resident (also for ids outside the roster: the common one).
    static Record default_resident_entry(const QString& resident_id);
    // A deep copy completed from the defaults, with the legacy dying repair applied.
    static Record normalized_snapshot(const Record& snapshot);
    // The snapshot brought to the current version, or an empty record when it cannot be.
    static Record migrate_snapshot(const Record& snapshot);
    // The structural check: version, the twelve sections and a sound calendar.
    static QStringList validation_errors(const Record& snapshot);

    // Missing keys of `source` filled from `defaults`; objects merge recursively, lists never.
    static Record complete_from_defaults(const Record& defaults, const Record& source);
    // The snapshot's own "today": (year - 1) * 120 + day of its calendar (defaults when absent).
    static qint64 snapshot_absolute_day(const Record& snapshot);
    // The party of an expedition session: `resident_ids`, else the single `resident_id`.
    static QStringList session_party(const Record& session);
    // The save file's text: tab-indented, object members in sorted key order.
    static QByteArray to_save_text(const Record& snapshot);
};
