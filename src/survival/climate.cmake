quorvane_core_area(climate SOURCES
  survival/shelter_climate_config.cpp
  survival/shelter_climate_manager.cpp
  DEPS qv_common qv_items qv_residents qv_weather)
