quorvane_core_area(world SOURCES
  main/shelter_world.cpp
  main/shelter_world_room_functions.cpp
  main/day_cycle_driver.cpp
  DEPS qv_common qv_time qv_weather qv_items qv_residents qv_exploration qv_rest_guard
       qv_rations qv_climate qv_mortality qv_rooms qv_buildings qv_gate qv_threat qv_combat
       qv_recruitment qv_research qv_goals qv_save qv_save_coordinator qv_task_board qv_roster
       qv_contract_ids)
