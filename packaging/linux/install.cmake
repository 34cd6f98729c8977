# Linux/X11: the program, its manual page, desktop entry and icon, and the
# .deb around them (cpack -G DEB), whose dependencies dpkg-shlibdeps computes
# from the libraries the program links.
include(GNUInstallDirs)
set(_tunzo_linux ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS tunzo tunzo-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages carry the version; their date honours SOURCE_DATE_EPOCH,
# so a rebuild of the same sources can give the same pages.
string(TIMESTAMP TUNZO_MANUAL_DATE "%Y-%m-%d" UTC)
find_program(TUNZO_GZIP gzip)
foreach(_tunzo_page tunzo tunzo-check)
  configure_file(${_tunzo_linux}/${_tunzo_page}.1.in ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1 @ONLY)
  if(TUNZO_GZIP)
    # Compressed, as Debian installs manual pages; -n leaves out the time stamp.
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1.gz
                       COMMAND ${TUNZO_GZIP} -9 -n -k -f ${_tunzo_page}.1
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       VERBATIM)
    add_custom_target(${_tunzo_page}_manual_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${_tunzo_page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

install(FILES ${_tunzo_linux}/tunzo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_tunzo_linux}/tunzo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_tunzo_linux}/tunzo-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME tunzo.png)

set(TUNZO_PACKAGE_MAINTAINER "Tunzo maintainers <maintainers@tunzo.invalid>"
    CACHE STRING "The Maintainer field of the .deb: a name and an e-mail address")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_NAME tunzo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tunzo_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUNZO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)  # the release build keeps its symbols; users need none
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tunzo moves the mouse pointer to points given relative to its own window's\n"
    "client area and clicks there, starts programs in their own folders, and\n"
    "waits, following a fixed 17-line script file, TUNZO2.CFG. Run it\n"
    "unattended (tunzo /O) or by hand, in a small window that finds and tries\n"
    "the points. It needs an X server.\n"
    "tunzo-check reads a script as a run would and acts on nothing: it prints\n"
    "each step, warnings and the error the run would stop on; tunzo-check\n"
    "--where shows the pointer's position as the client point a script needs.")
