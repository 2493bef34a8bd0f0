quorvane_core_area(goals SOURCES
  goals/player_goal_definition.cpp
  goals/player_goal_catalog.cpp
  goals/player_goal_manager.cpp
  DEPS qv_common)
