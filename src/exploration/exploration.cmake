quorvane_core_area(exploration SOURCES
  exploration/location_definition.cpp
  exploration/exploration_stage_catalog.cpp
  exploration/exploration_session.cpp
  exploration/exploration_session_state.cpp
  exploration/exploration_manager.cpp
  DEPS qv_common qv_monsters)
