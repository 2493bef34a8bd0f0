# Refuses a core piece that includes a header of a Qt module other than Qt Core, directly or
# through any project header it includes ("..." includes are followed under src/). Bare names
# such as <QWidget> already fail to compile there; <QtGui/QColor> would not, so it is caught here.
#
# cmake -DPIECE=<name> -DSRC=<src dir> -DSTAMP=<stamp file> -DSOURCES=<a;b;...> -P check_core_includes.cmake
# Writes STAMP and a depfile STAMP.d listing every file it read.

cmake_minimum_required(VERSION 3.25)

set(pending ${SOURCES})
set(seen "")
set(errors "")
while(pending)
  list(POP_FRONT pending file)
  if(file IN_LIST seen OR NOT EXISTS "${file}")
    continue()
  endif()
  list(APPEND seen "${file}")
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"](Qt[A-Za-z0-9]+)/")
      if(NOT CMAKE_MATCH_1 STREQUAL "QtCore")
        string(STRIP "${line}" shown)
        string(APPEND errors "\n  ${file}: ${shown}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      get_filename_component(here "${file}" DIRECTORY)
      if(EXISTS "${SRC}/${CMAKE_MATCH_1}")
        list(APPEND pending "${SRC}/${CMAKE_MATCH_1}")
      elseif(EXISTS "${here}/${CMAKE_MATCH_1}")
        list(APPEND pending "${here}/${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
endwhile()

if(errors)
  message(FATAL_ERROR
    "Core piece ${PIECE} may use Qt Core only; these includes belong to screens:${errors}")
endif()

string(REPLACE ";" " \\\n  " deps "${seen}")
file(WRITE "${STAMP}.d" "${STAMP}: \\\n  ${deps}\n")
file(WRITE "${STAMP}" "")
