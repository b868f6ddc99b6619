# Every library comes from a Debian package listed in deps/debian-packages.txt.
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(fmt REQUIRED CONFIG)
find_package(nlohmann_json 3.10 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Recast/Detour ship no CMake or pkg-config files on Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(recast INTERFACE "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}")

# cpp-httplib is used only by tests as a loopback server. Debian ships it split: the header
# declares, libcpp-httplib defines.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_library(HTTPLIB_LIBRARY cpp-httplib)
add_library(httplib_headers INTERFACE)
target_include_directories(httplib_headers SYSTEM INTERFACE "${HTTPLIB_INCLUDE_DIR}")
if(HTTPLIB_LIBRARY)
  target_link_libraries(httplib_headers INTERFACE "${HTTPLIB_LIBRARY}")
endif()

if(GAME_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GAME_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
