# SPDX-License-Identifier: GPL-3.0-or-later
# Assembling the game folder: hand-written data is copied, generated data is made
# by generators under tools/ that the build runs.

# Copies every file of data/ and the pages of doc/ into the game folder, keeping the layout;
# doc/'s other files (measurements for the developers) stay out of what ships.
function(qz_copy_sources_to_game)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/doc/*.html)
  set(outputs)
  foreach(f ${files})
    add_custom_command(
      OUTPUT ${QZ_GAME_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${f} ${QZ_GAME_DIR}/${f}
      DEPENDS ${CMAKE_SOURCE_DIR}/${f}
      COMMENT "" VERBATIM)
    list(APPEND outputs ${QZ_GAME_DIR}/${f})
  endforeach()
  add_custom_target(game_sources ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY QZ_GAME_TARGETS game_sources)
endfunction()

# qz_generator(NAME SOURCES src... OUTPUTS path... [LIBS lib...] [INPUTS file...])
# Builds a generator executable and runs it as `NAME GAME_DIR SOURCE_DIR`;
# OUTPUTS are paths relative to the game folder that it writes.
function(qz_generator name)
  cmake_parse_arguments(G "" "" "SOURCES;OUTPUTS;LIBS;INPUTS" ${ARGN})
  add_executable(${name} ${G_SOURCES})
  if(G_LIBS)
    target_link_libraries(${name} PRIVATE ${G_LIBS})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(outputs)
  foreach(o ${G_OUTPUTS})
    list(APPEND outputs ${QZ_GAME_DIR}/${o})
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${name} ${QZ_GAME_DIR} ${CMAKE_SOURCE_DIR}
    DEPENDS ${name} ${G_INPUTS}
    WORKING_DIRECTORY ${QZ_GAME_DIR}
    COMMENT "Generating ${name} outputs" VERBATIM)
  add_custom_target(${name}_run ALL DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY QZ_GAME_TARGETS ${name}_run)
endfunction()
