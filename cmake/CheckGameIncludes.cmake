# The include check of the game's layout, run by the test suite:
#   cmake -DSOURCE_DIR=<checkout> -DLAYOUT=<build>/game_layout.cmake -P cmake/CheckGameIncludes.cmake
# A source of a subsystem folder may include engine/, its own folder and the subsystems that its
# game_subsystem() line lists, nothing else of game/; engine/ includes nothing of game/. Every
# include that breaks this is printed as "file: includes path (folder may use: ...)", and the
# check fails.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR OR NOT LAYOUT)
  message(FATAL_ERROR "CheckGameIncludes.cmake needs -DSOURCE_DIR=... and -DLAYOUT=...")
endif()
include("${LAYOUT}")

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

# The subsystem folder a game path belongs to: the longest declared folder it lies in; empty
# for a file at the top of game/ or in a folder no subsystem owns yet.
function(owner_of out path)
  set(best "")
  string(LENGTH "" best_length)
  foreach(folder IN LISTS GAME_LAYOUT_FOLDERS)
    string(FIND "${path}" "game/${folder}/" at)
    string(LENGTH "${folder}" length)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${folder}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems)
foreach(folder IN LISTS GAME_LAYOUT_FOLDERS)
  set(allowed "${folder}" ${GAME_LAYOUT_${folder}})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/game/${folder}/*.h" "${SOURCE_DIR}/game/${folder}/*.cpp")
  foreach(file IN LISTS sources)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    owner_of(file_owner "${relative}")
    if(NOT file_owner STREQUAL folder)
      continue()   # a subfolder with a library of its own: checked under its own name
    endif()
    included_game_paths(paths "${file}")
    foreach(path IN LISTS paths)
      owner_of(path_owner "${path}")
      if(NOT path_owner OR NOT path_owner IN_LIST allowed)
        string(REPLACE ";" ", " may "${allowed}")
        list(APPEND problems "${relative}: includes ${path} (${folder} may use: ${may})")
      endif()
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
  message(FATAL_ERROR "Includes that break the game's layout:\n  ${text}")
endif()
list(LENGTH GAME_LAYOUT_FOLDERS count)
message(STATUS "Includes follow the layout of ${count} subsystem folders")
