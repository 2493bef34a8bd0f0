/*
 * Turns the live managers into one snapshot record and back again. create_snapshot gathers the
 * managers' exported states and builds the resident entries from vitals, posts and the running
 * expedition. restore_snapshot runs validation_errors, captures the live state, lets apply hand
 * out the sections in a fixed order, and applies the captured state if a step refuses. The
 * managers are reached through the pointers inherited from SavedWorld, so configure comes first:
 * without it create_snapshot returns plain defaults and restore_snapshot returns false.
 */
#include "save/game_save_coordinator.h"

#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "items/inventory_manager.h"
#include "recruitment/recruitment_manager.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include "goals/player_goal_manager.h"
#include "research/research_manager.h"

namespace {

using C = GameStateContract;

// The member as stored, or null when absent: the managers' own checks judge its type.
const Record& member(const Record& r, std::string_view key) {
    // Static, so the returned reference outlives the call.
    static const Record absent;
    const Record* v = rec::find(r, key);
    return v ? *v : absent;
}

// As rec::get_record and rec::get_list, without copying: the checks only read.
const Record& object_at(const Record& r, std::string_view key) {
    // A value of the wrong type reads as an empty object here, which lets the cross-section checks
    // go on with their fallbacks. The section's manager gets the raw value through member and can
    // judge the type itself.
    static const Record empty = Record::object();
    const Record* v = rec::find(r, key);
    return v && v->is_object() ? *v : empty;
}

const Record& list_at(const Record& r, std::string_view key) {
    static const Record empty = Record::array();
    const Record* v = rec::find(r, key);
    return v && v->is_array() ? *v : empty;
}

// Counts a flag just when it is a boolean true; a stored 1 or the text "true" gives false.
bool flag_true(const Record& entry, std::string_view key) {
    const Record* v = rec::find(entry, key);
    return v && v->is_boolean() && v->get<bool>();
}

// Rooms whose loaded level apply passes on to the building progression. The hall is not in the
// list; validation_errors compares its level with the gate's.
const QStringList kProjectedRooms = {game_ids::ROOM_KITCHEN, game_ids::ROOM_WORKSHOP,
                                     game_ids::ROOM_BEDROOM};

}  // namespace

// Replaces the references together, so a null in the new world also overwrites a pointer set
// earlier and makes is_configured false.
void GameSaveCoordinator::configure(const SavedWorld& world) {
    static_cast<SavedWorld&>(*this) = world;
}

bool GameSaveCoordinator::is_configured() const {
    bool ok = calendar && weather && inventory && exploration && daily_survival && mortality &&
              climate && room_level_state && progression && gate && threat && recruitment &&
              research && goals && resident_tasks && vitals_by_resident && locations;
    return ok;
}

// Present means that a vitals object is registered under the id. Looking it up with value adds no
// entry for an id that is missing from the map.
bool GameSaveCoordinator::is_present(const QString& resident_id) const {
    return vitals_by_resident && vitals_by_resident->value(resident_id, nullptr) != nullptr;
}

// Worked out from the current session, not stored. A finished session counts as being home, and a
// session without a party list stands for the single resident it names.
bool GameSaveCoordinator::is_away(const QString& resident_id) const {
    const ExplorationSession* session = exploration ? exploration->current_session() : nullptr;
    if (!session || session->is_finished) return false;
    const QStringList party =
        session->resident_ids.isEmpty() ? QStringList{session->resident_id} : session->resident_ids;
    return party.contains(resident_id);
}

// Without a research config the built-in id is used, so the rule on equipped abilities in
// validation_errors still has a path to compare with.
QString GameSaveCoordinator::ability_path_id() const {
    if (research && research->config) return research->config->ability_path_id;
    return QStringLiteral("danger_sense_research");
}

QString GameSaveCoordinator::ability_candidate_id() const {
    if (recruitment && recruitment->config) return recruitment->config->candidate_id;
    return QStringLiteral("yun");
}

// Starts from the complete default layout, so a resident who is skipped below keeps a default
// entry. validation_errors needs that entry: it reports a missing one for any id in RESIDENT_IDS.
Record GameSaveCoordinator::create_snapshot() const {
    Record snapshot = C::empty_snapshot();
    if (!is_configured()) return snapshot;

    snapshot["calendar"] = calendar->export_state();
    snapshot["weather"] = weather->export_state();
    snapshot["inventory"] = inventory->export_state();

    Record& by_id = snapshot["residents"]["by_id"];
    for (const QString& id : C::RESIDENT_IDS) {
        const ResidentPost* figure = resident_tasks->get_resident(id);
        if (!is_present(id) || !figure) continue;
        // This entry replaces the default one whole. Ten members come from the vitals and four are
        // added here, which together match the fourteen of
        // GameStateContract::default_resident_entry; a new member has to be added on both sides.
        Record entry = vitals_by_resident->value(id)->export_state();
        entry["task_id"] = to_std(figure->task_id);
        entry["room_id"] = to_std(figure->get_room_id());
        entry["is_away"] = is_away(id);
        entry["trait_ids"] = C::default_trait_ids(id);
        by_id[to_std(id)] = std::move(entry);
    }

    snapshot["exploration"] = exploration->export_state();
    snapshot["daily_survival"] = daily_survival->export_state();
    snapshot["mortality"] = mortality->export_state();

    // The export of the room levels is the shelter section itself; the gate, the fireplace and the
    // building progression are nested inside it.
    Record shelter = room_level_state->export_state();
    shelter["gate"] = gate->export_state();
    shelter["fireplace"] = climate->export_state();
    // Saved so that a building project under way and a built field radio survive a load.
    shelter[to_std(BUILDING_PROGRESSION_KEY)] = progression->export_state();
    snapshot["shelter"] = std::move(shelter);

    snapshot["threat"] = threat->export_state();
    snapshot["recruitment"] = recruitment->export_state();
    snapshot["research"] = research->export_state();
    snapshot["goals"] = goals->export_state();
    return snapshot;
}

// Collects messages instead of stopping at the first one. It returns early when the coordinator is
// not configured, or when residents.by_id is no object and the resident rules have nothing to
// read. The sections' own checks come first, then the rules that span sections.
QStringList GameSaveCoordinator::validation_errors(const Record& snapshot) const {
    QStringList errors;
    if (!is_configured()) {
        errors << QStringLiteral("save coordinator is not configured");
        return errors;
    }
    // The day held in the snapshot, not the live calendar's, so an older save is measured against
    // its own date.
    const qint64 today = C::snapshot_absolute_day(snapshot);
    const Record& shelter = object_at(snapshot, "shelter");
    const Record& gate_section = member(shelter, "gate");

    errors << CalendarManager::state_validation_errors(member(snapshot, "calendar"));
    errors << weather->state_validation_errors(member(snapshot, "weather"));
    errors << InventoryManager::state_validation_errors(member(snapshot, "inventory"));
    errors << exploration->state_validation_errors(member(snapshot, "exploration"), *locations);
    errors << DailySurvivalManager::state_validation_errors(member(snapshot, "daily_survival"));
    errors << ResidentMortalityManager::state_validation_errors(member(snapshot, "mortality"));

    // The room levels load without checks, so the section is tried on a scratch copy.
    RoomLevelState scratch;
    // The limit comes from the live object, so the scratch copy is judged by the bedroom level
    // this game allows.
    scratch.maximum_bedroom_level = room_level_state->maximum_bedroom_level;
    scratch.restore_state(shelter);
    errors << scratch.state_validation_errors();
    errors << gate->state_validation_errors(gate_section);
    // The hall level is stored twice, under room_levels and as gate.level. A hall at 2 with a gate
    // at 1 is refused, and a missing gate level reads as 0, which differs from the hall's fallback
    // of 1.
    if (scratch.room_levels.value(game_ids::ROOM_HALL, 1) !=
        rec::get_int(gate_section, "level", 0))
        errors << QStringLiteral("shelter hall level and gate level must agree");
    const Record* building_progression = rec::find(shelter, to_std(BUILDING_PROGRESSION_KEY));
    // A snapshot without this part is accepted; apply then restores the progression from an empty
    // record.
    if (building_progression) errors << progression->state_validation_errors(*building_progression);

    errors << ShelterClimateManager::state_validation_errors(member(shelter, "fireplace"));
    errors << ThreatManager::state_validation_errors(member(snapshot, "threat"));
    errors << recruitment->state_validation_errors(member(snapshot, "recruitment"));
    errors << research->state_validation_errors(member(snapshot, "research"));
    errors << goals->state_validation_errors(member(snapshot, "goals"));

    const Record* residents = rec::find(snapshot, "residents");
    const Record* by_id = residents ? rec::find(*residents, "by_id") : nullptr;
    if (!residents || !residents->is_object() || !by_id || !by_id->is_object()) {
        errors << QStringLiteral("residents.by_id must be a Dictionary");
        return errors;
    }

    const Record& recruitment_section = object_at(snapshot, "recruitment");
    const Record& research_section = object_at(snapshot, "research");
    // Missing days fall back to 1 or 0, so with a calendar at day 1 or later an absent value
    // raises no message here.
    if (rec::get_int(recruitment_section, "current_absolute_day", 1) > today)
        errors << QStringLiteral("recruitment current day cannot be later than the saved calendar");
    if (rec::get_int(recruitment_section, "recruited_absolute_day", 0) > today)
        errors << QStringLiteral("recruitment joined day cannot be later than the saved calendar");
    if (rec::get_int(research_section, "completed_absolute_day", 0) > today)
        errors << QStringLiteral("research completion day cannot be later than the saved calendar");

    // Ids that have a death record, compared with the is_dead flags in the loop below.
    QStringList memorial;
    for (const Record& record : list_at(object_at(snapshot, "mortality"), "death_records"))
        if (record.is_object()) memorial << rec::get_text(record, "resident_id");

    QStringList holders;
    // Gathers the saved task of each resident found, so that resident_tasks can judge the
    // assignment as a whole after the loop.
    Record post_map = Record::object();
    for (const QString& id : C::RESIDENT_IDS) {
        const Record* entry = rec::find(*by_id, to_std(id));
        if (!entry || !entry->is_object()) {
            errors << QStringLiteral("missing resident state: %1").arg(id);
            continue;
        }
        // apply restores vitals for present residents alone, so other entries skip these checks.
        // The rules that follow still cover them.
        if (is_present(id)) errors << ResidentVitals::state_validation_errors(*entry);

        const Record* ability = rec::find(*entry, "active_ability_id");
        if (ability && !ability->is_null()) {
            if (C::ABILITY_IDS.contains(rec::to_text(*ability)))
                holders << id;
            else
                errors << QStringLiteral("resident uses an unknown active ability: %1").arg(id);
        }
        const QString task_id = rec::get_text(*entry, "task_id");
        // The room follows from the task, so the saved pair has to agree with what the task
        // controller gives.
        if (rec::get_text(*entry, "room_id") != ResidentTaskController::get_task_room(task_id))
            errors << QStringLiteral("resident room does not match task: %1").arg(id);

        const bool dying = flag_true(*entry, "is_dying");
        const bool dead = flag_true(*entry, "is_dead");
        if ((dying || dead) && task_id != game_ids::TASK_REST)
            errors << QStringLiteral("dying or dead resident must use the rest task: %1").arg(id);
        if ((dying || dead) && flag_true(*entry, "is_away"))
            errors << QStringLiteral("dying or dead resident cannot be away: %1").arg(id);
        // The deadline day itself still counts: on day 12 a deadline of 12 passes and one of 11 is
        // refused.
        if (dying && rec::get_int(*entry, "dying_deadline_absolute_day", 0) < today)
            errors << QStringLiteral("dying deadline cannot be earlier than the saved calendar: %1")
                          .arg(id);
        // Works both ways: a dead resident without a death record is refused, and so is a death
        // record for a resident who is not dead.
        if (dead != memorial.contains(id))
            errors << QStringLiteral("dead resident and memorial record must agree: %1").arg(id);
        post_map[to_std(id)] = to_std(task_id);
    }
    errors << resident_tasks->state_validation_errors(post_map);

    if (holders.size() > 1)
        errors << QStringLiteral("danger sense can be equipped by only one resident");
    if (!holders.isEmpty() &&
        rec::get_text(research_section, "chosen_path_id") != ability_path_id())
        errors << QStringLiteral("equipped ability requires danger sense research");
    // Looking at the first holder is enough, because a second one has already added a message
    // above.
    if (!holders.isEmpty() && holders.first() == ability_candidate_id() &&
        !rec::get_string_list(recruitment_section, "recruited_ids").contains(holders.first()))
        errors << QStringLiteral("unrecruited resident cannot equip an ability");

    const Record& session = member(object_at(snapshot, "exploration"), "active_session");
    if (session.is_object()) {
        for (const QString& member_id : C::session_party(session)) {
            // An id outside RESIDENT_IDS is not looked up and gets its own message, so in the
            // second test a null entry means a known resident without a saved state.
            const Record* entry = C::RESIDENT_IDS.contains(member_id)
                                      ? rec::find(*by_id, to_std(member_id))
                                      : nullptr;
            if (!C::RESIDENT_IDS.contains(member_id))
                errors << QStringLiteral("exploration.active_session uses an unknown resident");
            else if (!entry || !flag_true(*entry, "is_away"))
                errors << QStringLiteral("active exploration resident must be marked away");
            else if (flag_true(*entry, "is_dying") || flag_true(*entry, "is_dead"))
                errors << QStringLiteral(
                    "dying or dead resident cannot have an active exploration");
        }
    }

    const Record& bp = object_at(shelter, to_std(BUILDING_PROGRESSION_KEY));
    // The progression's own day is preferred. The one in the shelter section is read when the
    // progression part is missing or has none; with neither, 0 passes.
    const qint64 production_day = rec::has(bp, "last_production_absolute_day")
                                      ? rec::get_int(bp, "last_production_absolute_day", 0)
                                      : rec::get_int(shelter, "last_production_absolute_day", 0);
    // None of these settlements may be ahead of the saved calendar: on day 15 a value of 15 passes
    // and 16 is refused.
    const qint64 settled_days[] = {
        rec::get_int(object_at(snapshot, "daily_survival"), "last_settled_absolute_day", 0),
        production_day,
        rec::get_int(object_at(shelter, "fireplace"), "last_settled_absolute_day", 0),
        rec::get_int(object_at(snapshot, "threat"), "last_event_absolute_day", 0)};
    for (qint64 day : settled_days)
        if (day > today)
            errors << QStringLiteral(
                "settled absolute day cannot be later than the saved calendar");
    return errors;
}

Record GameSaveCoordinator::capture_live_state() const {
    Record live = create_snapshot();
    // Present residents without a figure are kept as well: a rollback must not reset them.
    for (const QString& id : C::RESIDENT_IDS) {
        if (!is_present(id) || resident_tasks->get_resident(id)) continue;
        Record& entry = live["residents"]["by_id"][to_std(id)];
        const Record vitals = vitals_by_resident->value(id)->export_state();
        // Lays the vitals over the default entry member by member, so task_id, room_id, is_away
        // and trait_ids keep their defaults.
        for (auto it = vitals.begin(); it != vitals.end(); ++it) entry[it.key()] = it.value();
    }
    return live;
}

// Expects a snapshot that validation_errors has accepted. It stops at the first refusal with the
// earlier managers already changed, which is why restore_snapshot keeps a capture to go back to.
bool GameSaveCoordinator::apply(const Record& snapshot) {
    const Record shelter = rec::get_record(snapshot, "shelter");
    const Record by_id = rec::get_record(rec::get_record(snapshot, "residents"), "by_id");

    if (!calendar->restore_state(member(snapshot, "calendar"), false)) return false;
    if (!weather->restore_state(member(snapshot, "weather"), false)) return false;
    if (!inventory->restore_state(member(snapshot, "inventory"), false)) return false;

    Record posts = Record::object();
    for (const QString& id : C::RESIDENT_IDS) {
        if (!is_present(id)) continue;
        const Record entry = rec::get_record(by_id, to_std(id));
        // Passing false keeps the vitals signals quiet; a listener that reacted now would see some
        // residents restored and others not.
        if (!vitals_by_resident->value(id)->restore_state(entry, false)) return false;
        posts[to_std(id)] = to_std(rec::get_text(entry, "task_id"));
    }
    // Handed over in one call once the loop has gathered the posts of the present residents.
    if (!resident_tasks->restore_state(posts, false)) return false;

    if (!exploration->restore_state(member(snapshot, "exploration"), *locations)) return false;
    // Receives the inventory and the vitals map, both of which already hold the loaded state at
    // this point.
    if (!daily_survival->restore_state(member(snapshot, "daily_survival"), inventory,
                                       vitals_by_resident))
        return false;
    if (!mortality->restore_state(member(snapshot, "mortality"))) return false;

    room_level_state->restore_state(shelter);
    // Older files have no building progression: nothing is under way, and what stands follows
    // from the room levels.
    const Record* bp = rec::find(shelter, to_std(BUILDING_PROGRESSION_KEY));
    if (!progression->restore_state(bp ? *bp : Record::object(), false)) return false;
    // Has to follow both restores: it reads the levels loaded into room_level_state and passes
    // them to the progression restored just before.
    for (const QString& room : kProjectedRooms)
        progression->apply_room_level_projection(room, room_level_state->room_level(room));

    if (!gate->restore_state(member(shelter, "gate"), false)) return false;
    if (!climate->restore_state(member(shelter, "fireplace"), inventory, false)) return false;
    if (!threat->restore_state(member(snapshot, "threat"), false)) return false;
    if (!recruitment->restore_state(member(snapshot, "recruitment"))) return false;
    if (!research->restore_state(member(snapshot, "research"))) return false;
    if (!goals->restore_state(member(snapshot, "goals"), false)) return false;
    return true;
}

// False covers two cases: the checks refused the snapshot and nothing was touched, or a step of
// apply refused and the captured state was applied again.
bool GameSaveCoordinator::restore_snapshot(const Record& snapshot) {
    if (!validation_errors(snapshot).isEmpty()) return false;
    // Taken after the checks, so a refused snapshot costs no capture, and before apply, whose
    // first step already overwrites the calendar.
    const Record before = capture_live_state();
    if (apply(snapshot)) return true;
    // A step refused what the checks let through; leave no manager half restored.
    apply(before);
    return false;
}
