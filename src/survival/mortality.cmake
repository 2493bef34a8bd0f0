quorvane_core_area(mortality SOURCES
  survival/resident_mortality_config.cpp
  survival/resident_mortality_manager.cpp
  DEPS qv_common qv_items qv_residents qv_task_board)
