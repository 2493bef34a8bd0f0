# The survival pieces played together through the calendar, on the shipped data.
quorvane_test(integration SOURCES
  integration/day_cycle_test.cpp
  integration/save_continuation_test.cpp
  integration/gate_fight_test.cpp
  LIBS qv_time qv_weather qv_items qv_residents qv_exploration qv_rest_guard qv_rations
       qv_climate qv_mortality qv_rooms qv_buildings qv_gate qv_threat qv_recruitment qv_goals
       qv_research qv_task_board qv_roster qv_combat qv_monsters qv_save_coordinator
       qv_contract_ids)
# The same with the ration shortage dialog on screen.
quorvane_test(integration_ui SOURCES
  integration/ration_dialog_flow_test.cpp
  LIBS qv_ration_dialog qv_time qv_weather qv_items qv_residents qv_exploration qv_rest_guard
       qv_rations qv_climate qv_mortality qv_rooms qv_buildings qv_gate qv_threat qv_recruitment
       qv_goals qv_task_board qv_roster qv_contract_ids UI)
