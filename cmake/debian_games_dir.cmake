# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after staging the files, before packing: Debian's games policy has a game's
# programs in /usr/games, while `cmake --install` keeps the usual P/bin. The game finds
# /usr/share/games/quarzel from either place as ../share/games/quarzel.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
file(GLOB programs ${staged}/bin/*)
if(programs)
  file(MAKE_DIRECTORY ${staged}/games)
  foreach(p ${programs})
    get_filename_component(name ${p} NAME)
    file(RENAME ${p} ${staged}/games/${name})
  endforeach()
  file(REMOVE_RECURSE ${staged}/bin)
endif()

# The menu entry names the program where the package puts it.
set(entry ${staged}/share/applications/quarzel.desktop)
if(EXISTS ${entry})
  file(READ ${entry} text)
  string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=/usr/games/quarzel" text "${text}")
  file(WRITE ${entry} "${text}")
endif()

# As Debian's own packaging strips them: the compilers' notes are no part of the programs.
find_program(objcopy objcopy REQUIRED)
file(GLOB_RECURSE binaries ${staged}/games/* ${staged}/libexec/*)
foreach(b ${binaries})
  execute_process(COMMAND ${objcopy} --remove-section=.comment --remove-section=.note ${b} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not clean ${b}")
  endif()
endforeach()
