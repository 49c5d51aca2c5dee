# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped game folder, build/dist/: the game's data packed into game.dat by
# quarzel-tool, and on the disk only what the game writes or never reads through the
# archives (level lists, music). Assembled after every generator has run.
function(qz_assemble_dist)
  set(QZ_DIST_DIR ${CMAKE_BINARY_DIR}/dist PARENT_SCOPE)
  get_property(game_targets GLOBAL PROPERTY QZ_GAME_TARGETS)
  add_custom_target(dist ALL
    COMMAND ${CMAKE_COMMAND}
      -DGAME_DIR=${QZ_GAME_DIR} -DDIST_DIR=${CMAKE_BINARY_DIR}/dist
      -DGAME=$<TARGET_FILE:quarzel> -DTOOL=$<TARGET_FILE:quarzel-tool> -DDRAW=$<TARGET_FILE:quarzel-tool-draw>
      -DLICENCE=${CMAKE_SOURCE_DIR}/COPYING
      -P ${CMAKE_SOURCE_DIR}/cmake/assemble_dist.cmake
    COMMENT "Assembling the shipped game folder" VERBATIM)
  add_dependencies(dist quarzel quarzel-tool quarzel-tool-draw ${game_targets})
endfunction()
