/*
 * Builds the running game's shelter and keeps its parts in step. The constructor creates the
 * managers, gives them rules and a starting day, adds the first residents, stock and weather, and
 * last hands the parts to the save coordinator. From then on resident_vitals decides who lives
 * here: lookups read it, and _ensure_resident_runtime changes it for a join or a departure, then
 * updates the task board and the mortality rules. Loading a save reshapes this roster first, then
 * restores the state, and puts the old roster back if the save is refused.
 */
#include "main/shelter_world.h"

#include "building/building_catalog.h"
#include "building/shelter_progression_manager.h"
#include "combat/combat_manager.h"
#include "common/error_log.h"
#include "common/game_ids.h"
#include "common/service_registry.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "exploration/exploration_session.h"
#include "goals/player_goal_catalog.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "research/research_config.h"
#include "research/research_manager.h"
#include "save/save_manager.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_modifiers.h"
#include "weather/weather_sequence_manager.h"

#include <QHash>

#include <algorithm>

namespace {

// A rule set that is missing or broken is reported. Configurations that fail their checks are
// not used (the manager falls back to its defaults); catalogues are kept, since a stockpile or
// a workshop without one refuses everything.
template <typename T>
std::shared_ptr<const T> load_rules(const QString& label, const QString& data_id,
                                    bool keep_invalid) {
    // Data that cannot be loaded gives null whatever keep_invalid says; the flag matters only for
    // data that loaded but failed its checks.
    QString error;
    std::shared_ptr<T> loaded = T::load(data_id, &error);
    if (!loaded) {
        report_error(QStringLiteral("%1 could not be loaded: %2").arg(label, error));
        return nullptr;
    }
    const QStringList errors = loaded->validation_errors();
    if (errors.isEmpty()) return loaded;
    report_error(QStringLiteral("%1 %2 is invalid: %3")
                     .arg(label, data_id, errors.join(QStringLiteral("; "))));
    return keep_invalid ? loaded : nullptr;
}

// Nobody counts as out once the session is finished or when there is none. A session that lists no
// party is read as a trip by its single resident_id.
QStringList running_party(const ExplorationManager* exploration) {
    const ExplorationSession* session = exploration->current_session();
    if (!session || session->is_finished) return {};
    return session->resident_ids.isEmpty() ? QStringList{session->resident_id}
                                           : session->resident_ids;
}

}  // namespace

QString ShelterWorld::_room_display_name(const QString& room_id) {
    static const QHash<QString, QString> names = {
        {game_ids::ROOM_HALL, QStringLiteral("大厅")},
        {game_ids::ROOM_KITCHEN, QStringLiteral("厨房")},
        {game_ids::ROOM_WORKSHOP, QStringLiteral("工坊")},
        {game_ids::ROOM_BEDROOM, QStringLiteral("卧室")},
        {game_ids::ROOM_WAREHOUSE, QStringLiteral("仓库")}};
    return names.value(room_id, room_id);
}

int ShelterWorld::_task_count(const Record& assignments, const QString& task_id) {
    if (!assignments.is_object()) return 0;
    const std::string wanted = to_std(task_id);
    int count = 0;
    // Values that are not strings are skipped; the type test must stay in front of get_ref, which
    // throws when the type does not match.
    for (const auto& [resident_id, task] : assignments.items())
        if (task.is_string() && task.get_ref<const std::string&>() == wanted) ++count;
    return count;
}

// Either service may be null and is then left alone. The constructor initialises the weather only
// when it finds it uninitialised, so a seed passed here before a world is built is not replaced by
// the default one.
void ShelterWorld::reset_services_for_new_game(CalendarManager* calendar,
                                               WeatherSequenceManager* weather,
                                               qint64 weather_seed) {
    if (calendar)
        calendar->restore_state(
            Record{{"year", 1}, {"day", 1}, {"time_minutes", NEW_GAME_START_MINUTES}}, false);
    if (weather) weather->initialize(weather_seed, nullptr, QStringLiteral("spring"));
}

// The owner goes in as the last constructor argument, so every type created this way must take its
// parent there. The destructor walks children_ to free what was made here.
template <typename T, typename... Args>
T* ShelterWorld::_adopt(Args&&... args) {
    T* child = new T(std::forward<Args>(args)..., owner_);
    children_.append(child);
    return child;
}

// Members are initialised in the order the class declares them, whatever the order written here.
// owner_ and children_ must be declared before the managers, because _adopt uses both, and
// recruitment_config before recruitment_manager, which receives it. A task board passed in stays
// the caller's; without one the world creates its own and frees it through own_task_board_.
ShelterWorld::ShelterWorld(QObject* owner, ResidentTaskController* task_board)
    : owner_(owner),
      calendar_(CalendarManager::find_service()),
      weather_(WeatherSequenceManager::find_service()),
      own_task_board_(task_board ? nullptr : std::make_unique<ResidentTaskController>()),
      item_catalog(
          load_rules<ItemCatalog>(QStringLiteral("item catalog"), ItemCatalog::DEFAULT_PATH, true)),
      inventory(_adopt<InventoryManager>()),
      exploration_manager(_adopt<ExplorationManager>()),
      survival_manager(_adopt<ShelterSurvivalManager>()),
      daily_survival_manager(_adopt<DailySurvivalManager>()),
      weather_gameplay(WeatherGameplayConfig::load()),
      shelter_climate_manager(_adopt<ShelterClimateManager>()),
      shelter_progression_manager(_adopt<ShelterProgressionManager>(load_rules<BuildingCatalog>(
          QStringLiteral("building catalog"), BuildingCatalog::DEFAULT_PATH, true))),
      gate_state(_adopt<ShelterGateState>()),
      threat_manager(_adopt<ThreatManager>()),
      combat_manager(_adopt<CombatManager>()),
      recruitment_config(load_rules<RecruitmentConfig>(QStringLiteral("recruitment config"),
                                                       RecruitmentConfig::DEFAULT_PATH, false)),
      recruitment_manager(_adopt<RecruitmentManager>(recruitment_config)),
      research_manager(_adopt<ResearchManager>(load_rules<ResearchConfig>(
          QStringLiteral("research config"), ResearchConfig::DEFAULT_PATH, false))),
      goal_manager(_adopt<PlayerGoalManager>()),
      save_manager(_adopt<SaveManager>()),
      mortality_manager(_adopt<ResidentMortalityManager>()),
      resident_tasks(task_board ? task_board : own_task_board_.get()),
      resident_metadata(ResidentRosterTables::new_metadata_map()) {
    const qint64 day = today();
    _configure_managers(day);
    _add_starting_residents();
    mortality_manager->config = ResidentMortalityConfig::load().value_or(ResidentMortalityConfig{});
    mortality_manager->configure(resident_vitals, resident_metadata, day);
    // Nothing listens yet, so the starting stock raises no refresh, sound or save.
    _add_starting_stock();
    locations = LocationDefinition::load_shipped();
    _apply_opening_weather();
    // Comes last, when the managers have their rules and opening state. Several entries are
    // addresses of members of this object, so they hold only while the object stays where it is.
    save_coordinator.configure({.calendar = _get_calendar(),
                                .weather = _weather_service(),
                                .inventory = inventory,
                                .exploration = exploration_manager,
                                .daily_survival = daily_survival_manager,
                                .mortality = mortality_manager,
                                .climate = shelter_climate_manager,
                                .room_level_state = &room_level_state,
                                .progression = shelter_progression_manager,
                                .gate = gate_state,
                                .threat = threat_manager,
                                .recruitment = recruitment_manager,
                                .research = research_manager,
                                .goals = goal_manager,
                                .resident_tasks = resident_tasks,
                                .vitals_by_resident = &resident_vitals,
                                .locations = &locations});
}

// A manager is also a child of the owner. Qt detaches a child that is deleted, so the owner will
// not free it again, and an entry the owner has already freed reads as null, which delete ignores.
ShelterWorld::~ShelterWorld() {
    // Managers first (they hold the records), newest first; the owner may have freed some.
    for (auto it = children_.crbegin(); it != children_.crend(); ++it) delete it->data();
    qDeleteAll(resident_vitals);
    resident_vitals.clear();
}

void ShelterWorld::_configure_managers(qint64 day) {
    // The stockpile refuses everything without a catalogue, so this has to happen before
    // _add_starting_stock runs.
    inventory->set_catalog(item_catalog);
    daily_survival_manager->set_config(DailySurvivalConfig::load());
    daily_survival_manager->begin_at_day(day);
    shelter_climate_manager->set_config(ShelterClimateConfig::load());
    shelter_climate_manager->begin_at_day(day);
    shelter_progression_manager->begin_at_day(day);
    gate_state->set_config(GateConfig::load());
    gate_state->initialize();
    threat_manager->set_config(ThreatConfig::load());
    threat_manager->initialize(THREAT_SEED, day);
    // Enough bedroom levels for everyone who could ever join, two beds a level.
    const int candidates = recruitment_config ? int(recruitment_config->candidate_ids().size()) : 0;
    const int everyone = int(game_ids::INITIAL_RESIDENT_IDS.size()) + candidates;
    // Rounds up so that an odd person gets a bed: 5 people give (5 + 1) / 2 = 3 levels, 4 people
    // give 2. Without a recruitment config only the starting residents are counted.
    room_level_state.configure_maximum_bedroom_level((everyone + 1) / 2);
    recruitment_manager->initialize(RECRUITMENT_SEED, day);
    goal_manager->configure(PlayerGoalCatalog::load());
}

// The world owns the record. Inserting under an id that is already present would drop the old
// pointer without deleting it, so callers make sure the id is new.
ResidentVitals* ShelterWorld::_new_resident_record(const QString& resident_id,
                                                   const StartingVitals& start) {
    auto* vitals = new ResidentVitals();
    vitals->hydration = start.hydration;
    vitals->satiety = start.satiety;
    vitals->energy = start.energy;
    vitals->health = start.health;
    resident_vitals.insert(resident_id, vitals);
    return vitals;
}

void ShelterWorld::_add_starting_residents() {
    for (const StartingVitals& start : STARTING_RESIDENTS)
        _new_resident_record(QString::fromLatin1(start.resident_id), start);
}

void ShelterWorld::_add_starting_stock() {
    for (const auto& [item_id, quantity] : STARTING_STOCK)
        inventory->add_item(QString::fromLatin1(item_id), quantity);
}

void ShelterWorld::_apply_opening_weather() {
    WeatherSequenceManager* weather = _weather_service();
    if (!weather) return;
    const CalendarManager* calendar = _get_calendar();
    const QString season = calendar ? calendar->season_id : QStringLiteral("spring");
    if (!weather->is_initialized())
        weather->initialize(NEW_GAME_WEATHER_SEED, nullptr, season);
    else
        weather->set_season_id(season);
    // Every game opens on a clear day with rain coming, whatever the chain drew. A catalogue
    // without either weather refuses the section and the drawn weather stays.
    Record section = weather->export_state();
    // Only three fields of the exported state are changed, so the rest goes back as it came out.
    section["current_weather_id"] = to_std(OPENING_WEATHER_ID);
    section["days_remaining"] = 1;
    section["cached_next_weather_id"] = to_std(OPENING_FORECAST_ID);
    weather->restore_state(section, false);
}

CalendarManager* ShelterWorld::_get_calendar() const { return calendar_; }

WeatherSequenceManager* ShelterWorld::_weather_service() const { return weather_; }

qint64 ShelterWorld::_calendar_absolute_day(const CalendarManager* calendar) {
    return calendar ? calendar->absolute_day() : 1;
}

qint64 ShelterWorld::_calendar_total_minutes(const CalendarManager* calendar) {
    return calendar ? calendar->absolute_minutes() : 0;
}

WeatherDefinitionPtr ShelterWorld::_current_weather_definition() const {
    const WeatherSequenceManager* weather = _weather_service();
    return weather ? weather->get_current_weather() : nullptr;
}

WeatherDefinitionPtr ShelterWorld::_forecast_weather_definition() const {
    const WeatherSequenceManager* weather = _weather_service();
    return weather ? weather->get_forecast(1) : nullptr;
}

double ShelterWorld::_weather_water_consumption_multiplier() const {
    // The definition is held by a temporary that lives until the end of this statement, so the
    // multiplier is read out here and the raw pointer is not kept.
    return WeatherModifiers::of(_current_weather_definition().get()).water_consumption_multiplier;
}

// Gives null for anyone not living here. The record is deleted when the resident leaves, so a
// caller should not hold on to the pointer across a roster change.
ResidentVitals* ShelterWorld::get_resident_vitals(const QString& resident_id) const {
    return resident_vitals.value(resident_id, nullptr);
}

QStringList ShelterWorld::_resident_ids() const { return resident_vitals.keys(); }

bool ShelterWorld::is_resident_away(const QString& resident_id) const {
    return active_explorer_ids.contains(resident_id);
}

bool ShelterWorld::room_level_at_least(const QString& room_id, int level) const {
    return room_level_state.room_level(room_id) >= level;
}

Record ShelterWorld::_get_task_assignments() const {
    Record map = resident_tasks->get_task_assignments();
    // Being away overrides whatever post the board still shows: a cook who is out with the party
    // does not count as a cook.
    for (const QString& id : active_explorer_ids) map[to_std(id)] = to_std(game_ids::TASK_AWAY);
    return map;
}

int ShelterWorld::_effective_kitchen_cook_units(const Record& assignments) const {
    // An empty map means the live assignments are used. The local copy is there to keep alive what
    // the reference below may be bound to.
    const Record current = assignments.empty() ? _get_task_assignments() : Record();
    const Record& map = assignments.empty() ? current : assignments;
    // With at least one cook, a level 3 kitchen and two living residents give min(3, 2) = 2 units;
    // with five residents it gives 3.
    if (_task_count(map, game_ids::TASK_COOK) == 0) return 0;
    // More cooks than the first add nothing; a bigger kitchen does, up to one unit a mouth.
    return std::min(room_level_state.room_level(game_ids::ROOM_KITCHEN),
                    mortality_manager->living_resident_count());
}

int ShelterWorld::_kitchen_passive_food_reduction() const {
    return room_level_state.passive_food_reduction();
}

int ShelterWorld::_current_bed_capacity() const {
    // The same two beds a level set the maximum bedroom level in _configure_managers, so the two
    // figures must change together.
    return 2 * room_level_state.room_level(game_ids::ROOM_BEDROOM);
}

// Brings one person into line with the recruited flag. Whether a record exists in resident_vitals
// tells what has to be done, so repeating a call creates or deletes nothing, and a person who is
// already here keeps vitals and join day.
void ShelterWorld::_ensure_resident_runtime(const QString& resident_id, bool recruited,
                                            qint64 joined_absolute_day) {
    if (!game_ids::RESIDENT_IDS.contains(resident_id)) {
        report_error(QStringLiteral("ShelterWorld._ensure_resident_runtime: unknown resident %1")
                         .arg(resident_id));
        return;
    }
    if (recruited && !resident_vitals.contains(resident_id)) {
        ResidentVitals* vitals = _new_resident_record(resident_id, RECRUIT_VITALS);
        ResidentRosterTables::record_join(resident_metadata, resident_id,
                                          std::max<qint64>(joined_absolute_day, 1));
        // Sent once the vitals and join day are stored, so a listener can look both up; the task
        // board is told about the newcomer only afterwards.
        emit resident_record_created(resident_id, vitals);
    } else if (!recruited && resident_vitals.contains(resident_id)) {
        // Nobody may hear from a record that left the game, nor keep reading it.
        ResidentVitals* vitals = resident_vitals.take(resident_id);
        vitals->disconnect();
        delete vitals;
        ResidentRosterTables::reset_entry(resident_metadata, resident_id);
        active_explorer_ids.removeAll(resident_id);
    }
    // Both calls run even when the record was left alone. The mortality manager is configured
    // after the map has changed, so that it is given the people who are here now.
    resident_tasks->set_resident_available(resident_id, recruited);
    mortality_manager->configure(resident_vitals, resident_metadata, today());
}

Record ShelterWorld::advance_room_upgrade_to_day(qint64 absolute_day) {
    const Record report = room_level_state.advance_to_day(absolute_day);
    if (report.empty() || !rec::get_flag(report, "completed", false)) return report;
    const QString room = rec::get_text(report, "room_id");
    const int level = int(rec::get_int(report, "target_level", 1));
    // The progression manager, and for the hall the gate as well, are told the new level so that
    // they agree with room_level_state. A hall finished at level 3 sends 3 to both.
    shelter_progression_manager->apply_room_level_projection(room, level);
    if (room == game_ids::ROOM_HALL) gate_state->apply_hall_room_level(level);
    // Unpinning covers every builder in the report, while the idle post goes only to those who
    // still have a record.
    for (const QString& id : rec::get_string_list(report, "builder_ids")) {
        resident_tasks->set_resident_task_locked(id, game_ids::TASK_REPAIR, false);
        // A dying or dead builder is refused the post and stays where the mortality rules
        // put them, now unpinned.
        if (resident_vitals.contains(id)) resident_tasks->assign_task(id, game_ids::TASK_IDLE);
    }
    return report;
}

bool ShelterWorld::restore_snapshot(const Record& snapshot) {
    if (!save_coordinator.is_configured()) return false;  // both services are needed
    const Record recruitment = rec::get_record(snapshot, "recruitment");
    const QStringList recruited = rec::get_string_list(recruitment, "recruited_ids");
    // One join day serves all recruits of the save. It reaches only people whose record is created
    // now; those already here keep theirs.
    const qint64 joined =
        std::max<qint64>(rec::get_int(recruitment, "recruited_absolute_day", 1), 1);
    const QStringList candidates =
        recruitment_config ? recruitment_config->candidate_ids() : QStringList();

    // What a refused save has to give back: the whole live game, the roster with its join
    // days, and the pins and hiding of those who would leave (their board state goes with
    // them).
    struct Leaving {
        QString resident_id;
        QString pinned_task;
        bool external;
    };
    // Must be taken before the roster changes below, because a departure deletes the person's
    // vitals.
    const Record live_before = save_coordinator.create_snapshot();
    const Record metadata_before = resident_metadata;
    QStringList present_before;
    QList<Leaving> leaving;
    for (const QString& id : candidates) {
        if (!resident_vitals.contains(id)) continue;
        present_before << id;
        // If candidates A and B live here and the save names B and C, present_before gets A and B,
        // and leaving gets only A, as B does not go.
        if (!recruited.contains(id))
            leaving.append(
                {id, resident_tasks->locked_task_of(id), resident_tasks->is_resident_external(id)});
    }

    // Makes the roster match the save before anything is restored, so resident_vitals, which the
    // coordinator was given, already holds every candidate the save recruited. In the example A
    // goes and C arrives.
    for (const QString& id : candidates)
        _ensure_resident_runtime(id, recruited.contains(id), joined);
    if (save_coordinator.restore_snapshot(snapshot)) {
        gate_state->apply_hall_room_level(room_level_state.room_level(game_ids::ROOM_HALL));
        mortality_manager->set_current_absolute_day(today());
        mortality_manager->sync_task_restrictions(resident_tasks);
        active_explorer_ids = running_party(exploration_manager);
        return true;
    }

    // Reverses the reshaping: C is removed and A gets a new record with recruit vitals, ahead of
    // the live snapshot being restored. The join day of 1 is only a stopgap until metadata_before
    // is put back.
    for (const QString& id : candidates)
        _ensure_resident_runtime(id, present_before.contains(id), 1);
    resident_metadata = metadata_before;
    // Called again because the loop above configured the manager before the old join days were
    // back.
    mortality_manager->configure(resident_vitals, resident_metadata, today());
    save_coordinator.restore_snapshot(live_before);
    // Follows the restore of the live snapshot, so the pins are set on the board in its earlier
    // state. An empty pinned_task means there was no pin.
    for (const Leaving& back : leaving) {
        if (!back.pinned_task.isEmpty())
            resident_tasks->set_resident_task_locked(back.resident_id, back.pinned_task, true);
        if (back.external) resident_tasks->set_resident_external(back.resident_id, true);
    }
    // Runs last, so the mortality restrictions are applied over the pins just put back.
    mortality_manager->sync_task_restrictions(resident_tasks);
    return false;
}
