# The outside libraries of the browser build, under the same target names as the desktop's
# (cmake/Dependencies.cmake), so the modules link the same way. SDL2, Bullet, Recast/Detour and
# Dear ImGui come built from third_party/ into FORMSHIFT_WEB_LIBS (tools/web builds them once);
# OpenAL and GL come with the toolchain; glm, nlohmann/json, stb and the glTF reader are Debian's
# headers through FORMSHIFT_WEB_HEADERS, a folder that holds only them. Web requests use the toolchain's fetch
# API, GL needs no loader: those targets are empty.
set(FORMSHIFT_WEB_LIBS "" CACHE PATH "Install prefix of the browser build's libraries")
set(FORMSHIFT_WEB_HEADERS "" CACHE PATH "Folder with the glm, nlohmann, stb and glTF headers")
if(NOT EXISTS "${FORMSHIFT_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${FORMSHIFT_WEB_HEADERS}/glm")
  message(FATAL_ERROR "the browser build is configured by tools/web (libraries and headers missing)")
endif()
set(web_lib "${FORMSHIFT_WEB_LIBS}/lib")
set(web_include "${FORMSHIFT_WEB_LIBS}/include")

# C++ exceptions (the JSON library throws) at compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(formshift_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDE)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
  endif()
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(${name} INTERFACE "${web_lib}/lib${lib}.a")
  endforeach()
  if(ARG_LINK)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

formshift_web_library(nlohmann_json::nlohmann_json INCLUDE "${FORMSHIFT_WEB_HEADERS}")
formshift_web_library(glm::glm INCLUDE "${FORMSHIFT_WEB_HEADERS}")
formshift_web_library(SDL2::SDL2 INCLUDE "${web_include}/SDL2" LIBS SDL2)
formshift_web_library(OpenAL::OpenAL LINK -lopenal)
# The fetch API without its IndexedDB cache: an answer always comes from the network, and no
# database of the toolchain's own is made in the player's browser storage.
formshift_web_library(CURL::libcurl LINK -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0)
formshift_web_library(PkgConfig::EPOXY)
formshift_web_library(PkgConfig::IMGUI INCLUDE "${web_include}/imgui" LIBS imgui)
formshift_web_library(formshift_bullet INCLUDE "${web_include}/bullet"
  LIBS BulletDynamics BulletCollision LinearMath)
formshift_web_library(formshift_recast INCLUDE "${web_include}/recastnavigation"
  LIBS DetourCrowd Detour Recast)
set(STB_INCLUDE_DIR "${FORMSHIFT_WEB_HEADERS}/stb")
set(TINYGLTF_INCLUDE_DIR "${FORMSHIFT_WEB_HEADERS}")
set(STB_LIBRARY "")
