# The comm tab's liaison panel and the snapshot it is shown, built from the running game.
quorvane_core_area(liaison_snapshot SOURCES
  shelter/liaison_panel_snapshot.cpp
  DEPS qv_world qv_roster)
quorvane_ui_area(liaison_panel SOURCES
  shelter/liaison_panel.cpp
  DEPS qv_common qv_ui_kit)
target_sources(qv_liaison_panel PRIVATE ${PROJECT_SOURCE_DIR}/scenes/shelter/LiaisonPanel.ui)
set_target_properties(qv_liaison_panel PROPERTIES
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/scenes/shelter)
