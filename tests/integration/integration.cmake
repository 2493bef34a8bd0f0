# Whole days played through the real main screen (offscreen) on the shipped data: the world, the
# day-cycle driver, the wiring and the ration shortage dialog.
quorvane_test(integration SOURCES
  integration/day_cycle_test.cpp
  integration/save_continuation_test.cpp
  integration/gate_fight_test.cpp
  integration/ration_dialog_flow_test.cpp
  LIBS qv_main_screen UI)
