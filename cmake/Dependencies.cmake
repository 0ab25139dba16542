# Every outside library the project builds on, found once here. tools/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(CURL REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Bullet through CMake's own find module (its config file is broken on Debian).
add_library(formshift_bullet INTERFACE)
target_include_directories(formshift_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(formshift_bullet INTERFACE ${BULLET_DYNAMICS_LIBRARY} ${BULLET_COLLISION_LIBRARY}
  ${BULLET_MATH_LIBRARY})

# Recast/Detour ship no CMake or pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(formshift_recast INTERFACE)
target_include_directories(formshift_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(formshift_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb)
# The glTF reader, used header-only (engine/render/gltf_mesh.cpp compiles it), as the browser
# build does.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
find_library(STB_LIBRARY stb)

if(FORMSHIFT_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(FORMSHIFT_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
