# The include check of the game's layers, run with every build and by the test suite:
#   cmake -DSOURCE_DIR=<checkout> -DLAYOUT=<build>/game_layout.cmake -P cmake/CheckGameIncludes.cmake
# A source in a layer's folder may include engine/, the folders of its own layer and those of the
# layers its game_layer() line lists, nothing else of game/; engine/ includes nothing of game/.
# Every include that breaks this is printed as "file: includes path (layer may use: ...)", and
# the check fails.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LAYOUT)
  message(FATAL_ERROR "CheckGameIncludes.cmake needs -DSOURCE_DIR=... and -DLAYOUT=...")
endif()
include("${LAYOUT}")

set(all_folders)
foreach(layer IN LISTS GAME_LAYOUT_LAYERS)
  foreach(folder IN LISTS GAME_LAYOUT_FOLDERS_${layer})
    list(APPEND all_folders "${folder}")
    set("layer_of_${folder}" "${layer}")
  endforeach()
endforeach()

# The "game/..." paths that a file includes.
function(included_game_paths out file)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  set(paths)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    list(APPEND paths "${path}")
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# The layer that a game path belongs to: the layer of the longest declared folder it lies in;
# empty for a file at the top of game/ or in a folder that no layer names yet.
function(layer_of_path out path)
  set(best "")
  set(best_length 0)
  foreach(folder IN LISTS all_folders)
    string(FIND "${path}" "game/${folder}/" at)
    string(LENGTH "${folder}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${layer_of_${folder}}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems)
foreach(layer IN LISTS GAME_LAYOUT_LAYERS)
  set(allowed "${layer}" ${GAME_LAYOUT_DEPENDS_${layer}})
  string(REPLACE ";" ", " may "${allowed}")
  foreach(folder IN LISTS GAME_LAYOUT_FOLDERS_${layer})
    file(GLOB_RECURSE sources "${SOURCE_DIR}/game/${folder}/*.h" "${SOURCE_DIR}/game/${folder}/*.cpp")
    foreach(file IN LISTS sources)
      file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
      layer_of_path(file_layer "${relative}")
      if(NOT file_layer STREQUAL layer)
        continue()   # a subfolder that another layer names: checked under that layer
      endif()
      included_game_paths(paths "${file}")
      foreach(path IN LISTS paths)
        layer_of_path(path_layer "${path}")
        if(NOT path_layer OR NOT path_layer IN_LIST allowed)
          list(APPEND problems "${relative}: includes ${path} (${layer} may use: ${may})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE engine_sources "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.cpp")
foreach(file IN LISTS engine_sources)
  included_game_paths(paths "${file}")
  foreach(path IN LISTS paths)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    list(APPEND problems "${relative}: includes ${path} (the engine knows nothing of the game)")
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes that break the game's layers:\n  ${text}")
endif()
