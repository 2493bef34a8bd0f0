quorvane_ui_area(ui_kit SOURCES
  ui/canvas_view.cpp
  ui/elided_label.cpp
  ui/fill_parent.cpp
  ui/settle_layouts.cpp
  ui/game_font.cpp
  ui/kit_button.cpp
  ui/kit_label.cpp
  ui/kit_progress_bar.cpp
  ui/layers.cpp
  ui/mobile_scroll_support.cpp
  ui/node_path.cpp
  ui/pass_through_container.cpp
  ui/pixel_font.cpp
  ui/pointer_mode.cpp
  ui/stepped_time.cpp
  ui/style_box.cpp
  ui/style_panel.cpp
  ui/texture_cache.cpp
  ui/tinted_picture.cpp
  # Header-only: listed so AUTOMOC sees the class.
  ui/banded_fill.h
  ui/color_layer.h
  DEPS qv_common)
