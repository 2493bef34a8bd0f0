quorvane_core_area(recruitment SOURCES
  recruitment/recruitment_config.cpp
  recruitment/recruitment_manager.cpp
  DEPS qv_common qv_items qv_residents)
