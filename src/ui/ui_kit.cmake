quorvane_ui_area(ui_kit SOURCES
  ui/elided_label.cpp
  ui/layers.cpp
  ui/node_path.cpp
  ui/stepped_time.cpp
  ui/tinted_picture.cpp
  DEPS qv_common)
