#pragma once
// A headless shelter: the survival managers of a new game, built from the shipped data the way
// the main screen builds them, and a small day-cycle driver that settles them from the real
// calendar's day_changed and state_changed in the main screen's order. No screens: what the
// main screen would show is written to `trace` so tests can check who ran when, and with which
// weather.

#include "building/building_catalog.h"
#include "building/room_level_state.h"
#include "building/shelter_progression_manager.h"
#include "common/service_registry.h"
#include "defense/shelter_gate_state.h"
#include "exploration/exploration_manager.h"
#include "goals/player_goal_catalog.h"
#include "goals/player_goal_manager.h"
#include "items/inventory_manager.h"
#include "items/item_catalog.h"
#include "main/resident_roster_tables.h"
#include "recruitment/recruitment_config.h"
#include "recruitment/recruitment_manager.h"
#include "residents/resident_vitals.h"
#include "save/game_state_contract.h"
#include "shelter/resident_task_controller.h"
#include "shelter/shelter_survival_manager.h"
#include "survival/daily_survival_manager.h"
#include "survival/resident_mortality_manager.h"
#include "survival/shelter_climate_manager.h"
#include "threat/threat_manager.h"
#include "time/calendar_manager.h"
#include "weather/weather_gameplay.h"
#include "weather/weather_modifiers.h"
#include "weather/weather_sequence_manager.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>

class ShelterDayHarness {
public:
    QObject root;

    // The two process-wide services, registered for the lifetime of the harness.
    CalendarManager* calendar = new CalendarManager(&root);
    WeatherSequenceManager* weather = new WeatherSequenceManager(&root);

    std::shared_ptr<ItemCatalog> item_catalog = ItemCatalog::load();
    InventoryManager* inventory = new InventoryManager(&root);
    ExplorationManager* exploration = new ExplorationManager(&root);
    ShelterSurvivalManager* survival = new ShelterSurvivalManager(&root);
    DailySurvivalManager* daily_survival = new DailySurvivalManager(&root);
    WeatherGameplay weather_gameplay{WeatherGameplayConfig::load()};
    ShelterClimateManager* climate = new ShelterClimateManager(&root);
    RoomLevelState room_levels;
    ShelterProgressionManager* progression =
        new ShelterProgressionManager(BuildingCatalog::load(), &root);
    ShelterGateState* gate = new ShelterGateState(&root);
    ThreatManager* threat = new ThreatManager(&root);
    std::shared_ptr<RecruitmentConfig> recruitment_config = RecruitmentConfig::load();
    RecruitmentManager* recruitment = new RecruitmentManager(recruitment_config, &root);
    PlayerGoalManager* goals = new PlayerGoalManager(&root);
    ResidentMortalityManager* mortality = new ResidentMortalityManager(&root);
    ResidentTaskController* tasks = new ResidentTaskController(&root);

    ResidentVitalsMap vitals;
    Record metadata = ResidentRosterTables::new_metadata_map();
    // Stand-in for a running expedition: these residents read `away` in the post map.
    QSet<QString> away_ids;

    // Day-cycle bookkeeping, as the main screen keeps it.
    qint64 last_calendar_absolute_day = 1;
    qint64 last_calendar_total_minutes = 0;
    qint64 pending_world_day_advances = 0;

    // What ran, in order: "climate:<weather>", "rest:<factor>", "mortality:<D>",
    // "threat:<D>:<weather>", "weather:<D>", "exploration:<D>", "rooms:<D>",
    // "buildings:<D>:<weather>", "recruitment:<D>", "rations:<water factor>".
    QStringList trace;
    Record last_climate_report = Record::object();

    // A new game as the title menu starts one: year 1, day 1, 08:00, the weather seeded in
    // spring and forced to a clear first day with rain next; lin and chen with the starting
    // stock.
    explicit ShelterDayHarness(qint64 weather_seed = 20260718) {
        ServiceRegistry::clear();
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
        Record start = {{"year", 1}, {"day", 1}, {"time_minutes", 480}};
        calendar->restore_state(start, false);
        weather->initialize(weather_seed, nullptr, QStringLiteral("spring"));

        const qint64 today = calendar->absolute_day();
        inventory->set_catalog(item_catalog);
        daily_survival->set_config(DailySurvivalConfig::load());
        daily_survival->begin_at_day(today);
        climate->set_config(ShelterClimateConfig::load());
        climate->begin_at_day(today);
        progression->begin_at_day(today);
        gate->set_config(GateConfig::load());
        gate->initialize();
        threat->set_config(ThreatConfig::load());
        threat->initialize(20260718, today);
        const int candidates =
            recruitment_config ? int(recruitment_config->candidate_ids().size()) : 0;
        const int residents_possible =
            int(GameStateContract::INITIAL_RESIDENT_IDS.size()) + candidates;
        room_levels.configure_maximum_bedroom_level((residents_possible + 1) / 2);
        recruitment->initialize(20260719, today);
        goals->configure(PlayerGoalCatalog::load());

        add_resident(QStringLiteral("lin"), 68, 72, 82, 88);
        add_resident(QStringLiteral("chen"), 75, 66, 76, 93);
        mortality->config = ResidentMortalityConfig::load().value_or(ResidentMortalityConfig{});
        mortality->configure(vitals, metadata, today);

        const std::pair<const char*, int> stock[] = {
            {"clean_water", 3}, {"canned_food", 2},  {"energy_bar", 1},  {"firewood", 2},
            {"bandage", 2},     {"wood_plank", 3},   {"scrap_metal", 4}, {"cloth", 2},
            {"crowbar", 1},     {"kitchen_knife", 1}};
        for (const auto& [item, count] : stock)
            inventory->add_item(QString::fromLatin1(item), count);

        force_opening_weather();
        connect_global_state();
    }

    ~ShelterDayHarness() { ServiceRegistry::clear(); }

    ShelterDayHarness(const ShelterDayHarness&) = delete;
    ShelterDayHarness& operator=(const ShelterDayHarness&) = delete;

    // What the save glue does once a snapshot has been restored silently: new baselines, so the
    // announcements that follow settle nothing and count no day.
    void after_restore() {
        gate->apply_hall_room_level(room_levels.room_level(QStringLiteral("hall")));
        last_calendar_absolute_day = calendar->absolute_day();
        last_calendar_total_minutes = calendar->absolute_minutes();
        pending_world_day_advances = 0;
        mortality->set_current_absolute_day(last_calendar_absolute_day);
        mortality->sync_task_restrictions(tasks);
        calendar->notify_state_restored();
        weather->notify_state_restored();
    }

    // A recruit moves in (fresh vitals, the roster entry with the join day, a free post on the
    // board, the mortality rules watching the new record), or one who never joined is taken
    // out again, as a load needs.
    void ensure_resident_runtime(const QString& id, bool recruited, qint64 joined_absolute_day) {
        if (recruited && !vitals.contains(id)) {
            add_resident(id, 65, 60, 70, 72);
            ResidentRosterTables::record_join(metadata, id, joined_absolute_day);
        } else if (!recruited && vitals.contains(id)) {
            delete vitals.take(id);
            ResidentRosterTables::reset_entry(metadata, id);
        }
        tasks->set_resident_available(id, recruited);
        mortality->configure(vitals, metadata, calendar->absolute_day());
    }

    ResidentVitals* resident(const QString& id) const { return vitals.value(id, nullptr); }

    // The hub's post map: the task board with every expedition member shown as `away`.
    Record task_assignments() const {
        Record map = tasks->get_task_assignments();
        for (const QString& id : away_ids)
            if (map.contains(to_std(id))) map[to_std(id)] = "away";
        return map;
    }

    QString current_weather_id() const {
        const auto now = weather->get_current_weather();
        return now ? now->weather_id : QString();
    }

    // Today's water factor, 1.0 when the weather has no modifiers.
    double water_factor() const {
        return WeatherModifiers::of(weather->get_current_weather().get())
            .water_consumption_multiplier;
    }

    int effective_kitchen_cook_units(const Record& assignments) const {
        bool anyone_cooking = false;
        for (const auto& [id, task] : assignments.items())
            if (rec::to_text(task) == QStringLiteral("cook")) anyone_cooking = true;
        if (!anyone_cooking) return 0;
        const int living = mortality->living_resident_count();
        return std::min(room_levels.room_level(QStringLiteral("kitchen")), living);
    }

    int kitchen_passive_food_reduction() const { return room_levels.passive_food_reduction(); }

    // Replaces the whole weather section silently, e.g. to make tonight snowy.
    bool set_weather_today(const QString& weather_id, qint64 days_remaining,
                           const QString& next_id) {
        Record section = weather->export_state();
        section["current_weather_id"] = to_std(weather_id);
        section["days_remaining"] = days_remaining;
        section["cached_next_weather_id"] = to_std(next_id);
        return weather->restore_state(section, false);
    }

private:
    ResidentVitals* add_resident(const QString& id, double hydration, double satiety, double energy,
                                 double health) {
        auto* v = new ResidentVitals(&root);
        v->hydration = hydration;
        v->satiety = satiety;
        v->energy = energy;
        v->health = health;
        vitals.insert(id, v);
        return v;
    }

    void force_opening_weather() {
        set_weather_today(QStringLiteral("clear"), 1, QStringLiteral("rain"));
    }

    void connect_global_state() {
        QObject::connect(calendar, &CalendarManager::state_changed, &root,
                         [this] { on_calendar_state_changed(); });
        QObject::connect(calendar, &CalendarManager::day_changed, &root,
                         [this](int day, qint64 year) { on_calendar_day_changed(day, year); });
        // The main screen re-checks the fire whenever the firewood stock moves.
        QObject::connect(
            inventory, &InventoryManager::inventory_changed, &root,
            [this](const QString& item_id, int, int) {
                if (climate->config() && item_id == climate->config()->firewood_item_id)
                    climate->refresh_fireplace(inventory);
            });
        // Each of the mortality announcements makes the board follow the residents' condition.
        auto sync = [this] { mortality->sync_task_restrictions(tasks); };
        QObject::connect(mortality, &ResidentMortalityManager::resident_became_dying, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::resident_revived, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::resident_died, &root, sync);
        QObject::connect(mortality, &ResidentMortalityManager::last_resident_rescued, &root, sync);
        QObject::connect(recruitment, &RecruitmentManager::resident_recruited, &root,
                         [this](const QString& id, const QString&) {
                             ensure_resident_runtime(id, true, calendar->absolute_day());
                         });
        last_calendar_absolute_day = calendar->absolute_day();
        last_calendar_total_minutes = calendar->absolute_minutes();
    }

    void on_calendar_day_changed(int day, qint64 year) {
        const qint64 absolute = CalendarManager::absolute_day_of(year, day);
        const qint64 elapsed = std::max<qint64>(absolute - last_calendar_absolute_day, 1);
        last_calendar_absolute_day = absolute;
        pending_world_day_advances += elapsed;
    }

    void on_calendar_state_changed() {
        const qint64 today = calendar->absolute_day();
        goals->set_progress(QStringLiteral("absolute_day"), today);
        mortality->set_current_absolute_day(today);

        const qint64 current = calendar->absolute_minutes();
        if (last_calendar_total_minutes > 0 && current > last_calendar_total_minutes) {
            const qint64 previous = last_calendar_total_minutes;
            const Record assignments = task_assignments();

            const auto today_weather = weather->get_current_weather();
            trace << QStringLiteral("climate:%1").arg(current_weather_id());
            last_climate_report = climate->advance_time(previous, current, today_weather.get(),
                                                        inventory, assignments, vitals);
            const double rest_factor =
                rec::get_real(last_climate_report, "rest_recovery_multiplier", 1.0);

            trace << QStringLiteral("rest:%1").arg(rest_factor);
            survival->advance_time(previous, current, assignments, vitals, rest_factor);

            advance_pending_world_days();

            const double factor = water_factor();
            trace << QStringLiteral("rations:%1").arg(factor);
            daily_survival->advance_time(previous, current, factor, inventory, &vitals,
                                         effective_kitchen_cook_units(assignments),
                                         kitchen_passive_food_reduction());
        }
        last_calendar_total_minutes = current;
    }

    void advance_pending_world_days() {
        if (pending_world_day_advances <= 0) return;
        weather->set_season_id(calendar->season_id);
        const qint64 final_day = calendar->absolute_day();
        const qint64 first_day = final_day - pending_world_day_advances + 1;
        for (qint64 d = first_day; d <= final_day; ++d) {
            trace << QStringLiteral("mortality:%1").arg(d);
            mortality->advance_to_day(d, inventory, tasks);

            trace << QStringLiteral("threat:%1:%2").arg(d).arg(current_weather_id());
            threat->advance_day(d, weather->get_current_weather().get(), gate, task_assignments(),
                                inventory, vitals, room_levels.daily_threat_pressure());

            trace << QStringLiteral("weather:%1").arg(d);
            weather->advance_day();

            trace << QStringLiteral("exploration:%1").arg(d);
            exploration->advance_day();

            trace << QStringLiteral("rooms:%1").arg(d);
            advance_room_upgrade_to_day(d);

            trace << QStringLiteral("buildings:%1:%2").arg(d).arg(current_weather_id());
            progression->advance_day(d, weather->get_current_weather().get(), inventory,
                                     &weather_gameplay);

            trace << QStringLiteral("recruitment:%1").arg(d);
            recruitment->advance_day(d);
        }
        pending_world_day_advances = 0;
    }

    // The rule part of the room-upgrade day step: the new level reaches the buildings and the
    // gate, and the builders come off their pinned post.
    void advance_room_upgrade_to_day(qint64 day) {
        const Record report = room_levels.advance_to_day(day);
        if (report.empty() || !rec::get_flag(report, "completed", false)) return;
        const QString room = rec::get_text(report, "room_id", QString());
        const int level = int(rec::get_int(report, "target_level", 1));
        progression->apply_room_level_projection(room, level);
        if (room == QStringLiteral("hall")) gate->apply_hall_room_level(level);
        for (const QString& id : rec::get_string_list(report, "builder_ids")) {
            tasks->set_resident_task_locked(id, QStringLiteral("repair"), false);
            if (vitals.contains(id)) tasks->assign_task(id, QStringLiteral("idle"));
        }
    }
};
