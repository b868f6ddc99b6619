# The game's subsystem libraries: one static library per folder of game/, each with the list of
# subsystems it builds on. game/CMakeLists.txt declares them from the bottom up, then makes them:
#
#   game_subsystem(core)
#   game_subsystem(missions DEPENDS core)
#   game_subsystem(ui/framework DEPENDS core)       # a subfolder with a library of its own
#   game_subsystems_and_umbrella(game_lib)
#
# A subsystem may depend only on subsystems declared above it, so the dependencies point down.
# Its library is named after the folder (game_core, game_ui_framework) and holds the folder's
# sources, without those of subfolders that have a library of their own. The layout is also
# written to <build>/game_layout.cmake for the include check (cmake/CheckGameIncludes.cmake),
# which fails when a source includes a game folder that its subsystem doesn't list.

set_property(GLOBAL PROPERTY GAME_SUBSYSTEMS "")

function(game_subsystem_target out folder)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} "game_${name}" PARENT_SCOPE)
endfunction()

function(game_subsystem folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_property(declared GLOBAL PROPERTY GAME_SUBSYSTEMS)
  if(folder IN_LIST declared)
    message(FATAL_ERROR "game_subsystem(${folder}) is declared twice")
  endif()
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "game_subsystem(${folder}): \"${dep}\" must be declared above it (dependencies point down)")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GAME_SUBSYSTEMS "${folder}")
  set_property(GLOBAL PROPERTY "GAME_SUBSYSTEM_DEPENDS_${folder}" "${ARG_DEPENDS}")
endfunction()

# The sources of one subsystem folder: everything below it but the subfolders of other subsystems.
function(game_subsystem_sources out folder)
  get_property(declared GLOBAL PROPERTY GAME_SUBSYSTEMS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(other IN LISTS declared)
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Makes every declared subsystem library, then `umbrella` from the sources at the top of game/
# (which sit above every subsystem), linking all of them: the target the program, the tests,
# the benchmarks and the fuzzers use.
function(game_subsystems_and_umbrella umbrella)
  get_property(declared GLOBAL PROPERTY GAME_SUBSYSTEMS)
  set(layout "# Written by cmake/GameSubsystems.cmake: each subsystem folder and the folders it may include.\n")
  set(targets)
  foreach(folder IN LISTS declared)
    get_property(depends GLOBAL PROPERTY "GAME_SUBSYSTEM_DEPENDS_${folder}")
    game_subsystem_target(target "${folder}")
    game_subsystem_sources(sources "${folder}")
    if(NOT sources)
      # Nothing written yet: keep the target so dependants still configure.
      set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${target} STATIC ${sources})
    set(libs engine)
    foreach(dep IN LISTS depends)
      game_subsystem_target(dep_target "${dep}")
      list(APPEND libs ${dep_target})
    endforeach()
    target_link_libraries(${target} PUBLIC project_options ${libs})
    list(APPEND targets ${target})
    string(APPEND layout "set(\"GAME_LAYOUT_${folder}\" \"${depends}\")\n")
  endforeach()
  string(APPEND layout "set(GAME_LAYOUT_FOLDERS \"${declared}\")\n")
  file(WRITE "${PROJECT_BINARY_DIR}/game_layout.cmake" "${layout}")

  file(GLOB top_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${umbrella} STATIC ${top_sources})
  target_link_libraries(${umbrella} PUBLIC project_options ${targets})
endfunction()
