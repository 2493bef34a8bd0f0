quorvane_test(app SOURCES
  app/app_root_test.cpp
  app/app_settings_test.cpp
  app/app_window_test.cpp
  LIBS qv_app UI)
