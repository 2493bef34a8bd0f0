quorvane_core_area(research SOURCES
  research/research_config.cpp
  research/research_manager.cpp
  DEPS qv_common qv_items qv_residents)
