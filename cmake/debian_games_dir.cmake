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
