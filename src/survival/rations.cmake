quorvane_core_area(rations SOURCES
  survival/daily_survival_config.cpp
  survival/daily_survival_manager.cpp
  DEPS qv_common qv_items qv_residents)
quorvane_ui_area(ration_dialog SOURCES
  survival/ration_shortage_dialog.cpp
  DEPS qv_common qv_rations qv_ui_kit)
