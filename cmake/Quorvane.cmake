# Every folder under src/ describes its pieces in *.cmake fragments; each piece is a small
# static library so a broken piece never stops the others from building and testing.
# quorvane_core and quorvane_ui gather them all.

set(QUORVANE_SRC ${PROJECT_SOURCE_DIR}/src)

# quorvane_core_area(<name> SOURCES <files relative to src/> [DEPS <targets>])
# Rules only: Qt Core and nlohmann_json. A widget header does not compile here.
function(quorvane_core_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${QUORVANE_SRC}/)
  add_library(qv_${name} STATIC ${A_SOURCES})
  target_include_directories(qv_${name} PUBLIC ${QUORVANE_SRC})
  target_link_libraries(qv_${name} PUBLIC ${A_DEPS} Qt6::Core nlohmann_json::nlohmann_json)
  set_property(GLOBAL APPEND PROPERTY QUORVANE_CORE_AREAS qv_${name})
endfunction()

# quorvane_ui_area(<name> SOURCES <files relative to src/> [DEPS <targets>])
function(quorvane_ui_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${QUORVANE_SRC}/)
  add_library(qv_${name} STATIC ${A_SOURCES})
  target_include_directories(qv_${name} PUBLIC ${QUORVANE_SRC})
  target_link_libraries(qv_${name} PUBLIC ${A_DEPS} Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Multimedia
                        Qt6::Svg nlohmann_json::nlohmann_json)
  set_property(GLOBAL APPEND PROPERTY QUORVANE_UI_AREAS qv_${name})
endfunction()

# quorvane_test(<name> SOURCES <files relative to tests/> LIBS <targets> [UI])
# One executable per area, run by CTest on Qt's offscreen platform with the data root at the
# source tree.
function(quorvane_test name)
  cmake_parse_arguments(A "UI" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/)
  add_executable(test_${name} ${A_SOURCES})
  if(A_UI)
    set(main_lib qv_test_main_ui)
  else()
    set(main_lib qv_test_main_core)
  endif()
  target_link_libraries(test_${name} PRIVATE ${main_lib} ${A_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUORVANE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test_output"
    TIMEOUT 600)
endfunction()
