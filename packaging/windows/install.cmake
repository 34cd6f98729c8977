# Windows: a .zip (cpack -G ZIP) holding Tunzo.exe and TunzoCheck.exe, which
# need no DLL beside them, README.txt on their use and LICENSE.txt, all at the
# top of the archive.
# As built: the build strips it already and keeps its symbols in Tunzo.dbg,
# which names the address of an error report; stripping it again here could
# make the two disagree.
install(TARGETS Tunzo TunzoCheck RUNTIME DESTINATION .)

# Carriage returns and line feeds, so that every Notepad shows the lines.
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
# No folder inside the archive: Windows' "Extract All" makes one already.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
