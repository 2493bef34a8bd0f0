quorvane_test(exploration SOURCES
  exploration/location_definition_test.cpp
  exploration/exploration_stage_catalog_test.cpp
  exploration/exploration_session_test.cpp
  exploration/exploration_session_state_test.cpp
  exploration/exploration_manager_test.cpp
  LIBS qv_exploration)
