# The application root and its menus. The executable itself is defined in src/CMakeLists.txt
# once every piece is known.
quorvane_ui_area(app SOURCES
  app/app_controls.cpp
  app/app_root.cpp
  app/app_settings.cpp
  DEPS qv_main_screen qv_audio qv_ui_kit quorvane_core)
