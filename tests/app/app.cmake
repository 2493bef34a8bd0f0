quorvane_test(app SOURCES
  app/app_root_test.cpp
  app/app_settings_test.cpp
  app/app_window_test.cpp
  app/app_font_test.cpp
  LIBS qv_app qv_game_text UI)

# The font tests again on a font configuration without a single font: what a machine without a
# Chinese (or any) font shows.
set(no_fonts_dir ${PROJECT_BINARY_DIR}/no_system_fonts)
file(MAKE_DIRECTORY ${no_fonts_dir}/cache)
file(CONFIGURE OUTPUT ${no_fonts_dir}/fonts.conf CONTENT
     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n  <cachedir>${no_fonts_dir}/cache</cachedir>\n</fontconfig>\n")
add_test(NAME app_font_without_system_fonts COMMAND test_app --gtest_filter=GameFont.*)
set_tests_properties(app_font_without_system_fonts PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVANE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test_output/no_system_fonts;FONTCONFIG_FILE=${no_fonts_dir}/fonts.conf;QUORVANE_NO_SYSTEM_FONTS=1"
  TIMEOUT ${QUORVANE_TEST_TIMEOUT})
