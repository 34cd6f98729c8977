# Windows: a .zip (cpack -G ZIP) holding Tunzo.exe and TunzoCheck.exe, which
# need no DLL beside them, README.txt on their use, LICENSE.txt and a Task
# Scheduler task, TunzoTask.xml, all at the top of the archive. The
# installer (build-msi.sh) is made from this .zip.
# As built: the build strips it already and keeps its symbols in Tunzo.dbg,
# which names the address of an error report; stripping it again here could
# make the two disagree.
install(TARGETS Tunzo TunzoCheck RUNTIME DESTINATION .)

# The read-me, rendered from the manual's source with carriage returns and
# line feeds, so that every Notepad shows the lines.
include(${PROJECT_SOURCE_DIR}/cmake/manual.cmake)
tunzo_render_manual(docs/manual/README.txt.md README.txt FORMAT text PLATFORM windows CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)

# The task in UTF-16 with its byte-order mark, as Task Scheduler writes its
# own tasks and as schtasks /create /xml reads them on every Windows.
configure_file(${CMAKE_CURRENT_LIST_DIR}/TunzoTask.xml.in ${CMAKE_CURRENT_BINARY_DIR}/TunzoTask.utf-8.xml
               @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/TunzoTask.xml
  COMMAND sh -c "{ printf '\\377\\376' && iconv -f UTF-8 -t UTF-16LE TunzoTask.utf-8.xml; } >TunzoTask.xml"
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/TunzoTask.utf-8.xml
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
add_custom_target(tunzo_task_xml ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/TunzoTask.xml)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TunzoTask.xml DESTINATION .)

set(CPACK_GENERATOR ZIP)
# No folder inside the archive: Windows' "Extract All" makes one already.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
