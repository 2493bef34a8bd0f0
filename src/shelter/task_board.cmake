quorvane_core_area(task_board SOURCES
  shelter/resident_task_controller.cpp
  DEPS qv_common qv_residents)
