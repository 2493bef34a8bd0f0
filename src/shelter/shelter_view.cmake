# The shelter view: the home screen, its figures and controls, laid out by the main game scene.
quorvane_ui_area(shelter_view SOURCES
  shelter/main_scene.cpp
  shelter/resident_actor.cpp
  shelter/shelter_screen.cpp
  shelter/shelter_screen_construction.cpp
  shelter/shelter_screen_development.cpp
  shelter/shelter_screen_dialogue.cpp
  shelter/shelter_screen_presentation.cpp
  shelter/shelter_screen_tables.cpp
  shelter/shelter_screen_tracker.cpp
  DEPS qv_common qv_task_board qv_weather qv_time qv_ui_kit qv_audio qv_shelter_fx)
target_sources(qv_shelter_view PRIVATE ${PROJECT_SOURCE_DIR}/scenes/main/Main.ui)
set_target_properties(qv_shelter_view PROPERTIES
  AUTOUIC_SEARCH_PATHS ${PROJECT_SOURCE_DIR}/scenes/main)
