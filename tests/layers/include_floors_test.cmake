# cmake -DCHECK=<CheckIncludes.cmake> -DWORK=<dir> -D<library>_SEES=<a|b|...>... -P this file
#
# The build's include rule against a table of cases: each case writes one source file into a
# folder named like a real one, runs the check with the folders that library really sees (taken
# from the configured build), and expects it to pass or to refuse with the offending include named.
# The rule that runs before every library compiles is the same script.

set(cases
  # library        folder             included header                      expected
  "game_heroes|game/heroes|game/ui/gameplay_hud.h|refused"
  "game_heroes|game/heroes|game/npc/enemy_fsm.h|refused"
  "game_heroes|game/heroes|game/rope_flight/robot_manager.h|refused"
  "game_heroes|game/heroes|game/core/hit_target.h|allowed"
  "game_heroes|game/heroes|engine/core/object.h|allowed"
  "game_mission|game/mission|game/heroes/player_manager.h|refused"
  "game_core|game/core|game/mission/game_controller.h|refused"
  "game_npc|game/npc|game/ui/audio_manager.h|refused"
  "game_npc|game/npc|game/rope_flight/rope_state.h|refused"
  "game_npc|game/npc|game/mission/enemy_spawn_setup.h|allowed"
  "game_npc|game/npc|game/heroes/player_manager.h|allowed"
  "game_ui|game/ui|game/ads/ads_manager.h|refused"
  "game_ads|game/ads|game/ui/loading.h|allowed"
  "game_ads|game/ads|scenes/content.h|refused"
  "engine_core|engine/core|game/core/ui_manager.h|refused"
  "engine_core|engine/core|packages/tween/rotation_tween.h|refused"
  "engine_core|engine/core|engine/render/camera.h|refused"
  "engine_physics|engine/physics|engine/core/object.h|allowed"
  "game_heroes|game/heroes|game/heroes/../ui/gameplay_hud.h|refused"
  "game_heroes|game/heroes|<game/ui/gameplay_hud.h>|refused"
  "game_heroes|game/heroes|<glm/glm.hpp>|allowed"
)

set(failures 0)
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 library)
  list(GET parts 1 folder)
  list(GET parts 2 header)
  list(GET parts 3 expected)
  math(EXPR index "${index} + 1")
  set(dir "${WORK}/case${index}/${folder}")
  file(REMOVE_RECURSE "${WORK}/case${index}")
  if(header MATCHES "^<")
    set(line "#include ${header}")
  else()
    set(line "#include \"${header}\"")
  endif()
  file(WRITE "${dir}/probe.cpp" "${line}\n\nint Probe() { return 0; }\n")
  if(NOT DEFINED ${library}_SEES)
    message(SEND_ERROR "case ${index}: no floors given for ${library}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DLIBRARY=${library} "-DFOLDER=${dir}" "-DSEES=${${library}_SEES}"
      -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "refused")
    string(REGEX REPLACE "^<(.*)>$" "\\1" named "${header}")
    string(FIND "${err}" "probe.cpp includes \"${named}\"" at)
    if(result EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "case ${index}: ${library} including ${header} should be refused, "
        "naming it; got exit ${result}:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "case ${index}: ${library} including ${header} should pass:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${index} include cases went wrong")
endif()
message(STATUS "${index} include cases as expected")
