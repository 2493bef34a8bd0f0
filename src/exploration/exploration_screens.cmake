# The expedition's screens: the on-site search panel (its layout is scenes/exploration) and the
# region map's placement rules.
quorvane_ui_area(exploration_screens SOURCES
  exploration/exploration_search_screen.cpp
  exploration/region_map_layout.cpp
  exploration/map_route_line.cpp
  # Header-only: listed so AUTOMOC sees the classes.
  exploration/layout_kit_widgets.h
  DEPS qv_exploration qv_ui_kit)
set_property(TARGET qv_exploration_screens APPEND PROPERTY
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/scenes/exploration)
target_sources(qv_exploration_screens PRIVATE
  ${PROJECT_SOURCE_DIR}/scenes/exploration/ExplorationSearchScreen.ui)
