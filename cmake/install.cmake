# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` and the Debian package. The data goes to share/games/quarzel, where
# Debian's games policy puts a game's static data; the game finds it from bin/ as
# ../share/games/quarzel, or at the path compiled in.
include(GNUInstallDirs)
set(QZ_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/quarzel)
set(QZ_APP_ID org.quarzel.quarzel CACHE STRING "AppStream id of the game (lower case, as AppStream asks)")
set(QZ_HOMEPAGE "https://quarzel.invalid" CACHE STRING "Where the game and its screenshots are published")
set(QZ_BUGTRACKER "${QZ_HOMEPAGE}/issues" CACHE STRING "Where players report faults")
set(QZ_MAINTAINER "The Quarzel developers <developers@quarzel.invalid>" CACHE STRING "Maintainer of the Debian package")
set(QZ_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(QZ_PACKAGE_PREFIX /usr)  # where the Debian package installs

function(qz_install_rules)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/game_folder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    QZ_INSTALLED_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/games/quarzel"
    QZ_PACKAGED_DATA_DIR="${QZ_PACKAGE_PREFIX}/${QZ_INSTALL_DATA_DIR}")
  install(TARGETS quarzel quarzel-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The tool's drawing companion is no command of its own: libexec, found from the tool.
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/tools/quarzel_tool/tool_draw_program.cpp
    TARGET_DIRECTORY quarzel-tool APPEND PROPERTY COMPILE_DEFINITIONS
    QZ_INSTALLED_LIBEXEC_DIR="${CMAKE_INSTALL_FULL_LIBEXECDIR}/quarzel")
  install(TARGETS quarzel-tool-draw RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quarzel)

  # The shipped folder without the programs: game.dat, the icon, the documents, the level
  # lists and the music. The level lists come from the game folder, never build/dist/,
  # which holds solved marks once the game was played there.
  install(FILES ${CMAKE_BINARY_DIR}/dist/game.dat ${QZ_GAME_DIR}/qz_icon.bmp DESTINATION ${QZ_INSTALL_DATA_DIR})
  # doc/ also holds the developers' notes in Markdown (doc/solver_table.md): not the player's.
  install(DIRECTORY ${QZ_GAME_DIR}/doc DESTINATION ${QZ_INSTALL_DATA_DIR} PATTERN "*.md" EXCLUDE)
  install(DIRECTORY ${QZ_GAME_DIR}/data/music DESTINATION ${QZ_INSTALL_DATA_DIR}/data)
  install(DIRECTORY ${QZ_GAME_DIR}/data/ DESTINATION ${QZ_INSTALL_DATA_DIR}/data
    FILES_MATCHING REGEX "/data/levels_[^/]*\\.txt$"
    PATTERN level EXCLUDE PATTERN menu EXCLUDE PATTERN music EXCLUDE PATTERN solutions EXCLUDE
    PATTERN font EXCLUDE PATTERN gfx EXCLUDE PATTERN sound EXCLUDE PATTERN records EXCLUDE)

  configure_file(${CMAKE_SOURCE_DIR}/packaging/quarzel.metainfo.xml.in
    ${QZ_PACKAGING_DIR}/${QZ_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${QZ_PACKAGING_DIR}/${QZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # Exec names the program by its full path, so the entry works whatever the PATH; the
  # package's staging moves it to the games folder and the entry with it.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/quarzel.desktop.in ${QZ_PACKAGING_DIR}/quarzel.desktop @ONLY)
  install(FILES ${QZ_PACKAGING_DIR}/quarzel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Lintian takes the level lists and the game's own documents for documentation; the game
  # reads and opens them from its data folder.
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME quarzel)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${QZ_GAME_DIR}/icons/${size}x${size}/quarzel.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${QZ_GAME_DIR}/icons/scalable/quarzel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # Manual pages and the Debian changelog go compressed, as Debian expects; -n keeps the
  # archives free of time stamps, so a rebuild gives the same bytes.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${QZ_RELEASE_DATE}
    OUTPUT_VARIABLE QZ_RELEASE_DATE_RFC2822
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${QZ_PACKAGING_DIR}/changelog @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/quarzel.6.in ${QZ_PACKAGING_DIR}/quarzel.6 @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/quarzel-tool.6.in ${QZ_PACKAGING_DIR}/quarzel-tool.6 @ONLY)
  set(compressed)
  foreach(f ${QZ_PACKAGING_DIR}/quarzel.6 ${QZ_PACKAGING_DIR}/quarzel-tool.6 ${QZ_PACKAGING_DIR}/changelog)
    get_filename_component(name ${f} NAME)
    add_custom_command(OUTPUT ${QZ_PACKAGING_DIR}/${name}.gz
      COMMAND gzip -9n -c ${f} > ${QZ_PACKAGING_DIR}/${name}.gz
      DEPENDS ${f})
    list(APPEND compressed ${QZ_PACKAGING_DIR}/${name}.gz)
  endforeach()
  add_custom_target(packaging_files ALL DEPENDS ${compressed})
  install(FILES ${QZ_PACKAGING_DIR}/quarzel.6.gz ${QZ_PACKAGING_DIR}/quarzel-tool.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The package is built from this tree, a native package: its changelog is changelog.gz.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${QZ_PACKAGING_DIR}/copyright @ONLY)
  install(FILES ${QZ_PACKAGING_DIR}/copyright ${QZ_PACKAGING_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarzel)
endfunction()

# The screenshots the metainfo names, taken of the game as built (needs Xvfb and xdotool):
# `cmake --build build --target screenshots` writes them into build/screenshots/ for the website.
add_custom_target(screenshots
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/screenshots.sh ${QZ_GAME_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/screenshots
  COMMENT "Taking the published screenshots" VERBATIM)
get_property(qz_game_targets GLOBAL PROPERTY QZ_GAME_TARGETS)
add_dependencies(screenshots quarzel quarzel-tool ${qz_game_targets})

# CPack's DEB generator: the package is made from the same install rules as
# `cmake --install`, with no second description of the files to keep in step.
function(qz_debian_package)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME quarzel)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX ${QZ_PACKAGE_PREFIX})
  set(CPACK_PACKAGE_CONTACT "${QZ_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QZ_MAINTAINER}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade puzzle game in caves of crystals and boulders")
  set(CPACK_PACKAGE_DESCRIPTION "Dig through a cave of 20 by 15 cells, collect the crystals it asks for, and
keep clear of falling boulders and of the monsters that walk along its walls.
Bombs, lifts, teleporters, ice and a lever that turns the cave upside down
make every level a small puzzle. Six level packs lead from easy to hard.")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QZ_HOMEPAGE}")
  # The run-time libraries from the binaries themselves; the SoundFont only recommended,
  # since the game plays on silently without one.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # SDL 1.2 as sdl12-compat provides it on Debian 12 first; the classic library also serves.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2-compat-shim | libsdl1.2debian (>= 1.2.15)")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm | timgm6mb-soundfont")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian_games_dir.cmake)
  include(CPack)
endfunction()
