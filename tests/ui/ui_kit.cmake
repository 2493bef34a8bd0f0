# Screen primitives: stepped time, layers, node paths, the elided label and the tinted picture.
quorvane_test(ui_kit SOURCES
  ui/stepped_time_test.cpp
  ui/primitives_test.cpp
  LIBS qv_ui_kit UI)
