#pragma once
// A new game without screens, started the way the title menu's New game starts one: the two
// process-wide services registered for the fixture's lifetime and reset to year 1, day 1, 08:00
// with a fresh weather chain, the real world built on them, and the real day-cycle driver
// listening to the calendar.

#include "common/service_registry.h"
#include "main/day_cycle_driver.h"
#include "main/shelter_world.h"
#include "time/calendar_manager.h"
#include "weather/weather_sequence_manager.h"

#include <QObject>
#include <QString>

// Declared first so the services exist (and are reset) before the world reads them, and are
// unregistered only after the world has gone.
struct GameServices {
    QObject root;
    CalendarManager* const calendar = new CalendarManager(&root);
    WeatherSequenceManager* const weather = new WeatherSequenceManager(&root);

    explicit GameServices(qint64 weather_seed) {
        ServiceRegistry::clear();
        ServiceRegistry::register_service(QStringLiteral("GameCalendar"), calendar);
        ServiceRegistry::register_service(WeatherSequenceManager::SERVICE_NAME, weather);
        ShelterWorld::reset_services_for_new_game(calendar, weather, weather_seed);
    }
    ~GameServices() { ServiceRegistry::clear(); }
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;
};

class HeadlessGame : public GameServices {
public:
    explicit HeadlessGame(qint64 weather_seed = ShelterWorld::NEW_GAME_WEATHER_SEED)
        : GameServices(weather_seed) {
        driver.connect_to_calendar();
    }

    ShelterWorld world{&root};
    DayCycleDriver driver{world};
};
