# Installs the build into a temporary prefix, moves the prefix elsewhere, and starts the installed
# game headless from a third folder: it must find its data beside itself. Checks the desktop
# citizen's files are where desktops look, and validates them with the desktop's own checkers
# when the machine has them.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P install_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/staged"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
# A moved prefix still works: the binary looks beside itself first.
file(RENAME "${WORK}/staged" "${WORK}/prefix")
set(prefix "${WORK}/prefix")

foreach(f bin/formshift share/formshift/levels/levels.json share/formshift/icons/formshift.png
    share/applications/com.formshift.game.desktop
    share/metainfo/com.formshift.game.metainfo.xml
    share/icons/hicolor/scalable/apps/com.formshift.game.svg
    share/icons/hicolor/256x256/apps/com.formshift.game.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The 256 px icon is 256 px square: a PNG's width and height are the big-endian words at 16, 20.
file(READ "${prefix}/share/icons/hicolor/256x256/apps/com.formshift.game.png" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
if(NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "the 256 px icon is not 256x256 (IHDR size ${size})")
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}"
    "${prefix}/share/applications/com.formshift.game.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop entry invalid: ${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
    "${prefix}/share/metainfo/com.formshift.game.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "metainfo invalid: ${out}")
  endif()
endif()

# From another folder, with no hint where the data is.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=FORMSHIFT_DATA_DIR ALSOFT_DRIVERS=null
    "${prefix}/bin/formshift" --headless --mission 1 --level 1 --seconds 2
    --settings-dir "${WORK}/settings" --report "${WORK}/r.json"
  WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not run (${rc}): ${err}")
endif()
file(READ "${WORK}/r.json" report)
string(JSON scene GET "${report}" scene)
string(JSON enemies LENGTH "${report}" enemies)
if(NOT scene STREQUAL "Gameplay" OR enemies EQUAL 0)
  message(FATAL_ERROR "the installed game did not reach a level: scene ${scene}, ${enemies} enemies")
endif()
file(REMOVE_RECURSE "${WORK}")
