#pragma once
// The one definition of the save format. The master id lists it names live in common/game_ids.h;
// their order is part of the format.

#include "common/game_ids.h"
#include "common/record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class GameStateContract {
public:
    GameStateContract() = delete;

    // The master id lists, re-exported from their home (common/game_ids.h).
    inline static const QStringList& RESIDENT_IDS = game_ids::RESIDENT_IDS;
    inline static const QStringList& INITIAL_RESIDENT_IDS = game_ids::INITIAL_RESIDENT_IDS;
    inline static const QStringList& ROOM_IDS = game_ids::ROOM_IDS;
    inline static const QStringList& TASK_IDS = game_ids::TASK_IDS;
    inline static const QStringList& LOCATION_IDS = game_ids::LOCATION_IDS;
    inline static const QStringList& WEATHER_IDS = game_ids::WEATHER_IDS;
    inline static const QStringList& SEASON_IDS = game_ids::SEASON_IDS;
    inline static const QStringList& TIME_PHASE_IDS = game_ids::TIME_PHASE_IDS;
    inline static const QStringList& RATION_POLICY_IDS = game_ids::RATION_POLICY_IDS;
    inline static const QStringList& BUILDING_IDS = game_ids::BUILDING_IDS;
    inline static const QStringList& FACILITY_IDS = game_ids::FACILITY_IDS;
    inline static const QStringList& THREAT_EVENT_IDS = game_ids::THREAT_EVENT_IDS;
    inline static const QStringList& THREAT_OUTCOME_IDS = game_ids::THREAT_OUTCOME_IDS;
    inline static const QStringList& ENEMY_IDS = game_ids::ENEMY_IDS;
    inline static const QStringList& RESEARCH_PATH_IDS = game_ids::RESEARCH_PATH_IDS;
    inline static const QStringList& ABILITY_IDS = game_ids::ABILITY_IDS;
    inline static const QStringList& PLAYER_GOAL_IDS = game_ids::PLAYER_GOAL_IDS;
    inline static const QStringList& ITEM_CATEGORY_IDS = game_ids::ITEM_CATEGORY_IDS;
    inline static const QStringList& ITEM_IDS = game_ids::ITEM_IDS;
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
    // The traits a resident starts with (the default entry's "trait_ids").
    static Record default_trait_ids(const QString& resident_id);
    // The snapshot completed from the defaults, with the legacy dying repair applied. Taken by
    // value: pass a snapshot that is no longer needed with std::move and it is not copied.
    static Record normalized_snapshot(Record snapshot);
    // The snapshot brought to the current version, or an empty record when it cannot be.
    static Record migrate_snapshot(Record snapshot);
    // The structural check: version, the twelve sections and a sound calendar.
    static QStringList validation_errors(const Record& snapshot);

    // Missing keys of `source` filled from `defaults`; objects merge recursively, lists never.
    static Record complete_from_defaults(const Record& defaults, const Record& source);
    // The snapshot's own "today": (year - 1) * 120 + day of its calendar (defaults when absent).
    static qint64 snapshot_absolute_day(const Record& snapshot);
    // The party of an expedition session: `resident_ids`, else the single `resident_id`.
    static QStringList session_party(const Record& session);
    // The save file's text: tab-indented, object members in sorted key order. When asked,
    // `reads_back_exactly` tells whether the text parses back to the very same values: false
    // when a real is not finite, a text or key is not sound UTF-8, or the nesting is past the
    // reader's limit. It may say false where reads_back_as would say true, never the reverse.
    static QByteArray to_save_text(const Record& snapshot, bool* reads_back_exactly = nullptr);
    // True when `text` (from to_save_text) parses, as a save file is parsed, to exactly
    // `snapshot`, member order aside. Text is lossy for a few values (a NaN becomes null, broken
    // UTF-8 is replaced, nesting past the reader's limit is refused); then this is false.
    static bool reads_back_as(const QByteArray& text, const Record& snapshot);
};
