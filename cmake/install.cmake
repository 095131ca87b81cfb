# What `cmake --install` puts where (GNUInstallDirs, CMAKE_INSTALL_PREFIX, DESTDIR) and the
# Debian package CPack makes of it: the door, the clue tool, the monitor, the scores and league
# tools, the web view and its service, man pages, the sysop's guide and the file formats, the
# sample game data and the test door server's script and caller.
include(GNUInstallDirs)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)

# A ready clue database built from the sample source, for the package and the game directory.
set(vistrels_sample_clues ${CMAKE_BINARY_DIR}/share/data.inf)
add_custom_command(OUTPUT ${vistrels_sample_clues}
  COMMAND cluetool build ${CMAKE_SOURCE_DIR}/data/clues.csv ${vistrels_sample_clues}
  DEPENDS cluetool ${CMAKE_SOURCE_DIR}/data/clues.csv VERBATIM)

# Man pages and the changelog are installed compressed, as Debian has them.
function(vistrels_install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/share/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  install(FILES ${compressed} DESTINATION ${destination})
  set_property(GLOBAL APPEND PROPERTY vistrels_compressed_files ${compressed})
endfunction()
vistrels_install_compressed(man/vistrels.6 ${CMAKE_INSTALL_MANDIR}/man6)
vistrels_install_compressed(man/vistrels-clues.1 ${CMAKE_INSTALL_MANDIR}/man1)
vistrels_install_compressed(man/vistrels-monitor.1 ${CMAKE_INSTALL_MANDIR}/man1)
vistrels_install_compressed(man/vistrels-scores.1 ${CMAKE_INSTALL_MANDIR}/man1)
vistrels_install_compressed(man/vistrels-league.1 ${CMAKE_INSTALL_MANDIR}/man1)
vistrels_install_compressed(man/vistrels-web.1 ${CMAKE_INSTALL_MANDIR}/man1)
vistrels_install_compressed(packaging/changelog ${CMAKE_INSTALL_DOCDIR})
get_property(vistrels_compressed_files GLOBAL PROPERTY vistrels_compressed_files)
add_custom_target(vistrels_install_files ALL
  DEPENDS ${vistrels_sample_clues} ${vistrels_compressed_files})
add_dependencies(vistrels_programs vistrels_install_files)

install(TARGETS vistrels cluetool vistrels-monitor vistrels-scores vistrels-league vistrels-web
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/clues.csv data/door.cfg data/test-caller.sys ${vistrels_sample_clues}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vistrels)
# The test door server's start script, which copies test-caller.sys from beside itself.
install(PROGRAMS data/door-node.sh DESTINATION ${CMAKE_INSTALL_DATADIR}/vistrels)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The door server's and the web view's systemd units, installed disabled: the sysop
# enables a socket or the web view.
file(GLOB vistrels_systemd_units ${CMAKE_SOURCE_DIR}/packaging/systemd/vistrels-*)
install(FILES ${vistrels_systemd_units} DESTINATION lib/systemd/system)
install(FILES docs/sysop-guide.md docs/web-view.png docs/league-format.md README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/scores-json.md docs/scores.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in the build directory makes vistrels_VERSION_ARCH.deb (scripts/package.sh).
# It packs what is built: the tests need not be.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistrels)
set(CPACK_PACKAGE_VERSION 1.4)
set(CPACK_PACKAGE_CONTACT "Vistrels developers <vistrels@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trivia door game for BBS software on Linux")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vistrels is a door of a bulletin board system: the BBS starts it for one
caller and hands over the caller's details in a drop file (DOOR.SYS,
PCBOARD.SYS, DORINFOx.DEF and seven more formats). The caller guesses a
well-known person's name from up to five clues; scores and a top-ten list
are kept for every caller, and the sysop watches and acts on a local screen.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
