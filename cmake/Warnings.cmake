# Project-wide compile settings for our own targets.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
target_include_directories(project_options INTERFACE "${PROJECT_SOURCE_DIR}")
# GCC 12 reports overlapping copies inside std::string assignments at -O2 that can't happen
# (GCC bug 105329); the check is sound again from GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_options INTERFACE -Wno-restrict)
endif()
# The checkout's own paths live in one generated header (SourcePaths.h), not on every command line,
# so that compiler caches are shared between checkouts in different folders.
configure_file("${PROJECT_SOURCE_DIR}/cmake/SourcePaths.h.in" "${PROJECT_BINARY_DIR}/generated/SourcePaths.h" @ONLY)
target_include_directories(project_options INTERFACE "${PROJECT_BINARY_DIR}/generated")
if(GAME_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects the sources of a folder tree into one static library.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # Nothing written yet: keep the target so dependants still configure.
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC project_options ${ARG_LIBS})
endfunction()
