quorvane_core_area(common SOURCES
  common/record.cpp
  common/seeded_random.cpp
  common/error_log.cpp
  common/game_data.cpp
  common/service_registry.cpp)
