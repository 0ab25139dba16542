# Settings every target of ours gets. Library code (Bullet, Detour, ImGui, ...) is compiled
# elsewhere and never sees these warnings-as-errors.

if(FORMSHIFT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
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
endfunction()

# formshift_module(<name> <folder> [DEPS ...] [PRIVATE_DEPS ...]): a static library of every .cpp
# in <folder>, or a header-only interface library while the folder has none.
function(formshift_module name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    formshift_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    formshift_defaults(${name})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
