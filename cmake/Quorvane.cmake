# Every folder under src/ describes its pieces in *.cmake fragments; each piece is a small
# static library so a broken piece never stops the others from building and testing.
# quorvane_core and quorvane_ui gather them all.

set(QUORVANE_SRC ${PROJECT_SOURCE_DIR}/src)

# Every piece compiles against one precompiled header per layer: the JSON library and Qt Core
# for the rules, the same plus the widget headers for the screens. The holders below build it
# once; each piece reuses it (same flags and definitions, so the header stays valid).
set(QUORVANE_CORE_PCH <nlohmann/json.hpp> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList>
    <QtCore/QHash> <QtCore/QList> <QtCore/QMap> <QtCore/QVariant> <vector> <string> <optional>
    <functional> <algorithm> <memory>)
set(QUORVANE_UI_PCH ${QUORVANE_CORE_PCH} <QtGui/QColor> <QtGui/QImage> <QtGui/QPainter>
    <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QBoxLayout>)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/qv_pch_holder.cpp
     CONTENT "// Builds the shared precompiled header.\n")
add_library(qv_pch_core STATIC ${PROJECT_BINARY_DIR}/qv_pch_holder.cpp)
target_link_libraries(qv_pch_core PUBLIC Qt6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(qv_pch_core PRIVATE ${QUORVANE_CORE_PCH})
add_library(qv_pch_ui STATIC ${PROJECT_BINARY_DIR}/qv_pch_holder.cpp)
target_link_libraries(qv_pch_ui PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Multimedia Qt6::Svg
                      nlohmann_json::nlohmann_json)
target_precompile_headers(qv_pch_ui PRIVATE ${QUORVANE_UI_PCH})

# ccache hits a precompiled build only when told to look past the header's time stamps.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# quorvane_core_area(<name> SOURCES <files relative to src/> [DEPS <targets>])
# Rules only: Qt Core and nlohmann_json. A widget header does not compile here (there is no
# include path for it), and an include spelled with its module folder (<QtGui/QColor>) fails the
# build through the check below.
function(quorvane_core_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${QUORVANE_SRC}/)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/qv_${name}.core_includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DPIECE=qv_${name} -DSRC=${QUORVANE_SRC} -DSTAMP=${stamp}
            "-DSOURCES=${A_SOURCES}" -P ${PROJECT_SOURCE_DIR}/cmake/check_core_includes.cmake
    DEPENDS ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/check_core_includes.cmake
    DEPFILE ${stamp}.d
    COMMENT "Checking that qv_${name} uses Qt Core only"
    VERBATIM)
  add_library(qv_${name} STATIC ${A_SOURCES} ${stamp})
  target_include_directories(qv_${name} PUBLIC ${QUORVANE_SRC})
  target_link_libraries(qv_${name} PUBLIC ${A_DEPS} Qt6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(qv_${name} REUSE_FROM qv_pch_core)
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
  target_precompile_headers(qv_${name} REUSE_FROM qv_pch_ui)
  set_property(GLOBAL APPEND PROPERTY QUORVANE_UI_AREAS qv_${name})
endfunction()

# A test may take this long; the sanitizers make everything a few times slower.
if(QUORVANE_SANITIZE)
  set(QUORVANE_TEST_TIMEOUT 1800)
else()
  set(QUORVANE_TEST_TIMEOUT 600)
endif()

# quorvane_test(<name> SOURCES <files relative to tests/> LIBS <targets> [UI] [SHARDS <n>])
# One executable per area, run by CTest on Qt's offscreen platform with the data root at the
# source tree. SHARDS splits a long one into n CTest entries <name>_0 .. <name>_<n-1>, each
# running every n-th case (GoogleTest's sharding), so a parallel ctest spreads them.
function(quorvane_test name)
  cmake_parse_arguments(A "UI" "SHARDS" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM A_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/)
  add_executable(test_${name} ${A_SOURCES})
  if(A_UI)
    set(main_lib qv_test_main_ui)
  else()
    set(main_lib qv_test_main_core)
  endif()
  target_link_libraries(test_${name} PRIVATE ${main_lib} ${A_LIBS} GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;QUORVANE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test_output")
  if(NOT A_SHARDS)
    add_test(NAME ${name} COMMAND test_${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${QUORVANE_TEST_TIMEOUT})
    return()
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_${shard} COMMAND test_${name})
    set_tests_properties(${name}_${shard} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}"
      TIMEOUT ${QUORVANE_TEST_TIMEOUT})
  endforeach()
endfunction()
