quorvane_core_area(rest_guard SOURCES
  shelter/shelter_survival_manager.cpp
  DEPS qv_common qv_residents)
