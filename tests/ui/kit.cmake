# The widget kit's own pieces: touch scrolling, the image cache, the canvas and the painted
# controls.
quorvane_test(ui_widgets SOURCES
  ui/kit_widgets_test.cpp
  ui/mobile_scroll_support_test.cpp
  LIBS qv_ui_kit UI)
