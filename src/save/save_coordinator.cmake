quorvane_core_area(save_coordinator SOURCES
  save/game_save_coordinator.cpp
  DEPS qv_save qv_time qv_weather qv_items qv_residents qv_exploration qv_rations qv_mortality
       qv_climate qv_rooms qv_buildings qv_gate qv_threat qv_recruitment qv_research qv_goals
       qv_task_board)
