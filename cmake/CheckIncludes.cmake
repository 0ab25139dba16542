# cmake -DLIBRARY=<name> -DFOLDER=<dir> -DSEES=<a|b|...> -P CheckIncludes.cmake
#
# The layer rule, run before a library of ours compiles: every project header that a source or
# header in FOLDER includes must live in one of the folders the library stands on (SEES: its own
# folder and those of the libraries it links, '|'-separated, relative to the project root). Project
# headers are named from the root ("game/core/ui_manager.h"); a quoted include that does not name a
# folder the library sees, or that climbs with "..", is refused the same way. Angle-bracket
# includes of library headers are not ours and pass. Fails with one line per offending include.

if(NOT DEFINED LIBRARY OR NOT DEFINED FOLDER OR NOT DEFINED SEES)
  message(FATAL_ERROR "CheckIncludes.cmake needs -DLIBRARY, -DFOLDER and -DSEES")
endif()
string(REPLACE "|" ";" sees "${SEES}")
set(roots engine packages game scenes app)

file(GLOB files "${FOLDER}/*.h" "${FOLDER}/*.cpp")
list(SORT files)
set(refusals "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(shown "${file}" NAME)
  foreach(line ${lines})
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]+)[>\"]" _ "${line}")
    set(bracket "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(path STREQUAL "")
      continue()  # the tail of a line split at a ';'
    endif()
    string(REGEX MATCH "^[^/]+" root "${path}")
    list(FIND roots "${root}" ours)
    if(bracket STREQUAL "<" AND ours EQUAL -1)
      continue()  # a library header
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    list(FIND sees "${folder}" seen)
    if(path MATCHES "(^|/)\\.\\.(/|$)" OR seen EQUAL -1)
      list(APPEND refusals
        "  ${shown} includes \"${path}\", which is not in a folder ${LIBRARY} stands on")
    endif()
  endforeach()
endforeach()

if(refusals)
  string(REPLACE ";" "\n" refusals "${refusals}")
  string(REPLACE ";" " " shown_sees "${sees}")
  message(FATAL_ERROR "${LIBRARY} (${FOLDER}) includes upward or sideways:\n${refusals}\n"
    "${LIBRARY} sees only: ${shown_sees}\n"
    "Move the shared declaration down a floor (see docs/layers.md) or link the library it needs.")
endif()
