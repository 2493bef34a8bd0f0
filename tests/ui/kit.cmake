# The widget kit's own pieces: touch scrolling, the image cache and the pictures painted from
# it, the canvas and the painted controls.
quorvane_test(ui_widgets SOURCES
  ui/kit_widgets_test.cpp
  ui/mobile_scroll_support_test.cpp
  ui/picture_cache_test.cpp
  LIBS qv_ui_kit UI)
# Every kit control on one canvas, grabbed for a look.
quorvane_test(ui_gallery SOURCES
  ui/kit_gallery_test.cpp
  LIBS qv_main_screen UI)
