# Settings every target of ours gets. Library code (Bullet, Detour, ImGui, ...) is compiled
# elsewhere and never sees these warnings-as-errors.

if(FORMSHIFT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(FORMSHIFT_FUZZ)
  # Every library the fuzz targets link is instrumented for coverage; the targets add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# formshift_defaults(<target>): C++20, the project's include root and strict warnings.
function(formshift_defaults target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_compile_features(${target} INTERFACE cxx_std_20)
    return()
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_features(${target} PUBLIC cxx_std_20)
  # -Wrestrict gives false alarms inside GCC 12's own string code at -O3 (GCC bug 105329).
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(FORMSHIFT_WEB)
    # The browser toolchain's coroutines live in <experimental/coroutine> (engine/core/coroutine.h)
    # and say so on every use; its compiler also flags private fields the desktop's accepts.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine
      -Wno-unused-private-field)
  endif()
endfunction()

# formshift_platform_sources(<list variable>): keeps the sources of the platform being built. A
# file named <name>_web.cpp is the browser build's <name>.cpp: the browser build compiles it in
# place of <name>.cpp, the desktop build leaves it out.
function(formshift_platform_sources var)
  set(kept "")
  foreach(source IN LISTS ${var})
    if(source MATCHES "_web\\.cpp$")
      if(FORMSHIFT_WEB)
        list(APPEND kept "${source}")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "\\.cpp$" "_web.cpp" web_twin "${source}")
    if(FORMSHIFT_WEB AND EXISTS "${web_twin}")
      continue()
    endif()
    list(APPEND kept "${source}")
  endforeach()
  set(${var} "${kept}" PARENT_SCOPE)
endfunction()

# formshift_layer(<target> <folder> [DEPS ...]): <target> is the code of <folder> (relative to the
# current source directory) and stands on DEPS. It may include headers from its own folder and
# from the folders its DEPS stand on, nothing else: a check runs before the target compiles and
# fails the build on any other project include (cmake/CheckIncludes.cmake). An interface library
# that only gathers others passes "" as its folder. The folders a target sees are its FORMSHIFT_SEES
# property.
function(formshift_layer target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sees "")
  if(NOT folder STREQUAL "")
    get_filename_component(absolute "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH own "${PROJECT_SOURCE_DIR}" "${absolute}")
    list(APPEND sees "${own}")
  endif()
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep})
      get_target_property(below ${dep} FORMSHIFT_SEES)
      if(below)
        list(APPEND sees ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sees)
  set_property(TARGET ${target} PROPERTY FORMSHIFT_SEES "${sees}")
  if(folder STREQUAL "")
    return()
  endif()
  file(GLOB files CONFIGURE_DEPENDS "${absolute}/*.h" "${absolute}/*.cpp")
  string(REPLACE ";" "|" sees_arg "${sees}")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.includes_checked")
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DLIBRARY=${target} "-DFOLDER=${absolute}" "-DSEES=${sees_arg}"
      -P "${script}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${files} "${script}"
    COMMENT "Checking the includes of ${target} against its floor"
    VERBATIM)
  add_custom_target(${target}_includes ALL DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()

# formshift_module(<name> <folder> [DEPS ...] [PRIVATE_DEPS ...]): a static library of every .cpp
# in <folder> (as formshift_platform_sources keeps them), or a header-only interface library while
# the folder has none. Its includes are held to its folder and its DEPS' (formshift_layer);
# PRIVATE_DEPS are outside libraries.
function(formshift_module name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  formshift_platform_sources(sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    formshift_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    formshift_defaults(${name})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  formshift_layer(${name} "${folder}" DEPS ${ARG_DEPS})
endfunction()

# formshift_group(<name> <libraries...>): an interface library that links a whole layer at once
# (engine, packages, game) and sees what they see.
function(formshift_group name)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
  formshift_layer(${name} "" DEPS ${ARGN})
endfunction()
