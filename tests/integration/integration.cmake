# Whole days played headless through the real world and day-cycle driver, on the shipped data.
quorvane_test(integration SOURCES
  integration/day_cycle_test.cpp
  integration/save_continuation_test.cpp
  integration/gate_fight_test.cpp
  LIBS qv_world)
# The same with the ration shortage dialog on screen.
quorvane_test(integration_ui SOURCES
  integration/ration_dialog_flow_test.cpp
  LIBS qv_world qv_ration_dialog UI)
