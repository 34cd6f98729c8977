# Linux/X11: the program, its manual page, desktop entry and icon, and the
# .deb around them (cpack -G DEB), whose dependencies dpkg-shlibdeps computes
# from the libraries the program and its toolkit module link.
include(GNUInstallDirs)
set(_tunzo_linux ${CMAKE_CURRENT_LIST_DIR})
# Any name and address that lintian accepts; the .invalid domain says that
# nobody reads it until a packager sets a real one.
set(TUNZO_PACKAGE_MAINTAINER "Tunzo maintainers <maintainers@tunzo.invalid>"
    CACHE STRING "The Maintainer field of the .deb: a name and an e-mail address")

install(TARGETS tunzo tunzo-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The toolkit module in the program's private folder, where the program looks
# for it relative to its own place; not an executable, and no library others
# link.
install(TARGETS tunzo_toolkit LIBRARY DESTINATION ${TUNZO_TOOLKIT_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Installs FILE of this build folder into DESTINATION compressed as Debian
# wants it, gzip -9 -n (no time stamp, so a rebuild gives the same bytes), or
# as it is where gzip is missing.
find_program(TUNZO_GZIP gzip)
function(tunzo_install_compressed file destination)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${file})
  if(NOT TUNZO_GZIP)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  add_custom_command(OUTPUT ${source}.gz
                     COMMAND ${TUNZO_GZIP} -9 -n -k -f ${file}
                     DEPENDS ${source}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     VERBATIM)
  string(MAKE_C_IDENTIFIER "tunzo_compress_${file}" target)
  add_custom_target(${target} ALL DEPENDS ${source}.gz)
  install(FILES ${source}.gz DESTINATION ${destination})
endfunction()

# The manual pages, rendered from the manual's source.
include(${PROJECT_SOURCE_DIR}/cmake/manual.cmake)
foreach(_tunzo_page tunzo tunzo-check)
  tunzo_render_manual(docs/manual/${_tunzo_page}.1.md ${_tunzo_page}.1 FORMAT man PLATFORM linux)
  tunzo_install_compressed(${_tunzo_page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${_tunzo_linux}/tunzo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_tunzo_linux}/tunzo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_tunzo_linux}/tunzo-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME tunzo.png)

# The licence, in Debian's machine-readable copyright format, made from
# LICENSE so that the two cannot differ: the holders from its copyright line,
# the terms from the paragraph after it (blank lines become " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _tunzo_license)
string(REGEX REPLACE "^Copyright \\(c\\) " "" TUNZO_COPYRIGHT_HOLDERS "${TUNZO_COPYRIGHT}")
string(FIND "${_tunzo_license}" "Permission is hereby granted" _tunzo_terms_start)
string(SUBSTRING "${_tunzo_license}" ${_tunzo_terms_start} -1 _tunzo_terms)
string(STRIP "${_tunzo_terms}" _tunzo_terms)
string(REPLACE "\n\n" "\n.\n" _tunzo_terms "${_tunzo_terms}")
string(REPLACE "\n" "\n " TUNZO_LICENSE_TERMS "${_tunzo_terms}")
set(_tunzo_doc ${CMAKE_INSTALL_DATADIR}/doc/tunzo)
configure_file(${_tunzo_linux}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${_tunzo_doc})

# The README, where an administrator offline looks for it first, and the
# recipe and scheduling pages it points to, as plain Markdown without the
# pictures, which the package does not carry. Over 4 kB,
# so compressed as Debian's policy asks (zless reads them).
tunzo_render_manual(README.md README.md FORMAT markdown PLATFORM linux)
tunzo_install_compressed(README.md ${_tunzo_doc})
foreach(_tunzo_doc_page recipes scheduling)
  tunzo_render_manual(docs/${_tunzo_doc_page}.md ${_tunzo_doc_page}.md FORMAT markdown PLATFORM linux)
  tunzo_install_compressed(${_tunzo_doc_page}.md ${_tunzo_doc})
endforeach()

# Examples of a scheduled unattended run: a systemd user service and timer,
# and a crontab line.
install(FILES ${_tunzo_linux}/examples/tunzo-nightly.service ${_tunzo_linux}/examples/tunzo-nightly.timer
              ${_tunzo_linux}/examples/tunzo.crontab
        DESTINATION ${_tunzo_doc}/examples)

# What lintian cannot know of the programs, each with its reason.
install(FILES ${_tunzo_linux}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tunzo)

# The package's own changelog, in Debian's format; its newest entry names the
# version of project() (the package test checks that).
configure_file(${_tunzo_linux}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
tunzo_install_compressed(changelog ${_tunzo_doc})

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
