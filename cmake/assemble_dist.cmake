# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the dist target: cmake -DGAME_DIR=... -DDIST_DIR=... -DGAME=... -DTOOL=... -DDRAW=... -DLICENCE=... -P this.
# Copies the programs and what stays on the disk, and packs the rest of data/ into game.dat.

file(MAKE_DIRECTORY ${DIST_DIR})
file(COPY ${GAME} ${TOOL} ${DRAW} ${LICENCE} DESTINATION ${DIST_DIR})
foreach(item qz_icon.bmp doc)
  if(EXISTS ${GAME_DIR}/${item})
    file(COPY ${GAME_DIR}/${item} DESTINATION ${DIST_DIR})
  endif()
endforeach()

# On the disk beside game.dat: what the game rewrites (level lists, and the saved game,
# which the game creates itself) and the music, which is never read through the archives.
file(GLOB_RECURSE data_files RELATIVE ${GAME_DIR} ${GAME_DIR}/data/*)
set(packed)
foreach(f ${data_files})
  string(TOLOWER "${f}" lower)
  if(lower MATCHES "^data/levels_[^/]*\\.txt$" OR lower MATCHES "\\.midi?$")
    # A level list the player has solved levels in is newer than the build's copy and stays.
    if(NOT EXISTS ${DIST_DIR}/${f} OR ${GAME_DIR}/${f} IS_NEWER_THAN ${DIST_DIR}/${f})
      get_filename_component(dir ${DIST_DIR}/${f} DIRECTORY)
      file(COPY ${GAME_DIR}/${f} DESTINATION ${dir})
    endif()
  elseif(lower MATCHES "^data/solutions/" OR lower MATCHES "^data/records/")
    # Solutions prove the levels solvable in the build; the game never reads them. Records
    # are the player's own best runs, written by the game beside its data, never shipped.
  elseif(NOT lower STREQUAL "data/save.dat")
    list(APPEND packed ${f})
  endif()
endforeach()

# Packed again when a data file is newer than the archive or the set of files changed.
set(archive ${DIST_DIR}/game.dat)
set(manifest ${DIST_DIR}.packed)
set(stale TRUE)
if(EXISTS ${archive} AND EXISTS ${manifest})
  file(READ ${manifest} previous)
  if(previous STREQUAL "${packed}")
    set(stale FALSE)
  endif()
endif()
foreach(f ${packed})
  if(${GAME_DIR}/${f} IS_NEWER_THAN ${archive})
    set(stale TRUE)
  endif()
endforeach()
if(stale)
  execute_process(
    COMMAND ${TOOL} pack ${archive}.new ${packed}
    WORKING_DIRECTORY ${GAME_DIR}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "packing ${archive} failed")
  endif()
  file(RENAME ${archive}.new ${archive})
  file(WRITE ${manifest} "${packed}")
  list(LENGTH packed count)
  message(STATUS "Packed ${count} data files into ${archive}")
endif()
