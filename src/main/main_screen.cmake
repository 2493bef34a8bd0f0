# The main screen and its feature modules: one library, since the modules reach each other through
# the main screen's methods.
quorvane_ui_area(main_screen SOURCES
  main/main_screen.cpp
  main/main_screen_day_cycle.cpp
  main/main_screen_wiring.cpp
  main/main_screen_tabs.cpp
  main/main_screen_views.cpp
  main/modules/main_screen_combat.cpp
  main/modules/main_screen_exploration.cpp
  main/modules/main_screen_exploration_planning.cpp
  main/modules/main_screen_exploration_view.cpp
  main/modules/main_screen_goals.cpp
  main/modules/main_screen_management.cpp
  main/modules/main_screen_management_defense.cpp
  main/modules/main_screen_management_end_of_day.cpp
  main/modules/main_screen_management_frame.cpp
  main/modules/main_screen_management_overview.cpp
  main/modules/main_screen_management_rations.cpp
  main/modules/main_screen_management_tasks.cpp
  main/modules/main_screen_management_development.cpp
  main/modules/main_screen_management_events.cpp
  main/modules/main_screen_residents.cpp
  main/modules/main_screen_residents_detail.cpp
  main/modules/main_screen_residents_figures.cpp
  main/modules/main_screen_residents_view.cpp
  main/modules/main_screen_save.cpp
  main/modules/main_screen_shell.cpp
  main/modules/main_screen_shell_comm.cpp
  main/modules/main_screen_shell_frame.cpp
  main/modules/main_screen_ui_factory.cpp
  main/modules/main_screen_warehouse.cpp
  main/modules/main_screen_warehouse_view.cpp
  DEPS qv_ui_kit qv_world qv_ration_dialog qv_exploration_screens qv_audio qv_shelter_view
    qv_combat_view qv_liaison_panel qv_liaison_snapshot quorvane_core)
