# The game's layers: static libraries made of game/ folders, each with the layers it builds on.
# game/CMakeLists.txt declares them from the bottom up, then makes them:
#
#   game_layer(game_core FOLDERS core)
#   game_layer(game_missions FOLDERS missions DEPENDS game_core)
#   game_layer(game_ui_base FOLDERS ui/framework ui/theme DEPENDS game_core)   # several folders
#   game_layers_and_umbrella(game_lib)
#
# A layer may depend only on layers declared above it, so dependencies point down. It holds the
# sources of its folders, without those of subfolders that another layer names. The layout is
# also written to <build>/game_layout.cmake for the include check (cmake/CheckGameIncludes.cmake):
# a source may include engine/, the folders of its own layer and those of the layers it lists.

set_property(GLOBAL PROPERTY GAME_LAYERS "")
set_property(GLOBAL PROPERTY GAME_LAYER_FOLDERS "")

function(game_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS" ${ARGN})
  get_property(declared GLOBAL PROPERTY GAME_LAYERS)
  get_property(taken GLOBAL PROPERTY GAME_LAYER_FOLDERS)
  if(target IN_LIST declared)
    message(FATAL_ERROR "game_layer(${target}) is declared twice")
  endif()
  if(NOT ARG_FOLDERS)
    message(FATAL_ERROR "game_layer(${target}) names no folder")
  endif()
  foreach(folder IN LISTS ARG_FOLDERS)
    if(folder IN_LIST taken)
      message(FATAL_ERROR "game_layer(${target}): the folder ${folder} already belongs to another layer")
    endif()
  endforeach()
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "game_layer(${target}): ${dep} must be declared above it (dependencies point down)")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GAME_LAYERS "${target}")
  set_property(GLOBAL APPEND PROPERTY GAME_LAYER_FOLDERS ${ARG_FOLDERS})
  set_property(GLOBAL PROPERTY "GAME_LAYER_FOLDERS_${target}" "${ARG_FOLDERS}")
  set_property(GLOBAL PROPERTY "GAME_LAYER_DEPENDS_${target}" "${ARG_DEPENDS}")
endfunction()

# The sources of one folder: everything below it but the subfolders that other layers name.
function(game_folder_sources out folder)
  get_property(taken GLOBAL PROPERTY GAME_LAYER_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  foreach(other IN LISTS taken)
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Makes every declared layer, then `umbrella` from the sources at the top of game/ (the boot, which
# sits above every layer), linking all of them: what the program, tests, benchmarks and fuzzers use.
function(game_layers_and_umbrella umbrella)
  get_property(declared GLOBAL PROPERTY GAME_LAYERS)
  set(layout "# Written by cmake/GameLayers.cmake: the folders of each layer and the layers it may use.\n")
  foreach(target IN LISTS declared)
    get_property(folders GLOBAL PROPERTY "GAME_LAYER_FOLDERS_${target}")
    get_property(depends GLOBAL PROPERTY "GAME_LAYER_DEPENDS_${target}")
    set(sources)
    foreach(folder IN LISTS folders)
      game_folder_sources(found "${folder}")
      list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
      # Nothing written yet: keep the target so dependants still configure.
      set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC project_options engine ${depends})
    string(APPEND layout "set(\"GAME_LAYOUT_FOLDERS_${target}\" \"${folders}\")\n")
    string(APPEND layout "set(\"GAME_LAYOUT_DEPENDS_${target}\" \"${depends}\")\n")
  endforeach()
  string(APPEND layout "set(GAME_LAYOUT_LAYERS \"${declared}\")\n")
  file(WRITE "${PROJECT_BINARY_DIR}/game_layout.cmake" "${layout}")

  file(GLOB top_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${umbrella} STATIC ${top_sources})
  target_link_libraries(${umbrella} PUBLIC project_options ${declared})

  # The include check runs with every build, so a wrong include fails it.
  add_custom_target(game_include_layout ALL
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DLAYOUT=${PROJECT_BINARY_DIR}/game_layout.cmake"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckGameIncludes.cmake"
    COMMENT "Checking the game's includes against its layers")
  add_dependencies(${umbrella} game_include_layout)
endfunction()
