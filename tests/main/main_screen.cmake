# The hub's interface tests are the longest run: eight shards, so a parallel ctest spreads them.
quorvane_test(main_screen SHARDS 8 SOURCES
  main/main_screen_test.cpp
  main/frame_test.cpp
  main/development_test.cpp
  main/comm_test.cpp
  main/exploration_test.cpp
  main/main_screen_start_test.cpp
  main/main_screen_day_cycle_test.cpp
  main/main_screen_save_test.cpp
  main/main_screen_tables_test.cpp
  main/ui_factory_test.cpp
  main/combat_module_test.cpp
  main/residents_test.cpp
  main/management_end_of_day_test.cpp
  main/management_panels_test.cpp
  main/task_overview_test.cpp
  main/goals_test.cpp
  main/goal_walk_test.cpp
  main/warehouse_test.cpp
  main/events_test.cpp
  main/redraw_test.cpp
  main/tab_views_test.cpp
  main/view_figures_test.cpp
  LIBS qv_main_screen UI)
