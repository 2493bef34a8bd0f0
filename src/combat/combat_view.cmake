# The fight on screen: the combat screen, its battlefield and their painted widgets. The layout
# comes from scenes/combat/CombatScreen.ui.
quorvane_ui_area(combat_view SOURCES
  combat/combat_screen.cpp
  combat/combat_screen_battlefield.cpp
  combat/combat_screen_widgets.cpp
  DEPS qv_combat qv_items qv_ui_kit qv_common)
set_target_properties(qv_combat_view PROPERTIES
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/scenes/combat)
