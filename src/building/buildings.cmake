quorvane_core_area(buildings SOURCES
  building/building_definition.cpp
  building/building_catalog.cpp
  building/shelter_progression_manager.cpp
  DEPS qv_common qv_items qv_weather)
