# The manual has one source, docs/manual/ and the pages in docs/, written in a
# small Markdown subset (see docs/manual/render_manual.py); the manual pages,
# the Windows read-me and the installed docs pages are rendered from it at
# build time, so that no two of them can say different things.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TUNZO_MANUAL_RENDERER ${PROJECT_SOURCE_DIR}/docs/manual/render_manual.py)
file(GLOB TUNZO_MANUAL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*.md
     ${PROJECT_SOURCE_DIR}/docs/manual/parts/*.md ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/README.md)
# The date honours SOURCE_DATE_EPOCH, so a rebuild of the same sources gives
# the same pages.
string(TIMESTAMP TUNZO_MANUAL_DATE "%Y-%m-%d" UTC)

# tunzo_render_manual(SOURCE OUTPUT FORMAT man|text|markdown PLATFORM linux|windows [CRLF])
# renders SOURCE (relative to the project) into OUTPUT of this build folder.
function(tunzo_render_manual source output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CRLF" "FORMAT;PLATFORM" "")
  set(line_ends)
  if(arg_CRLF)
    set(line_ends --crlf)
  endif()
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${output}
    COMMAND Python3::Interpreter ${TUNZO_MANUAL_RENDERER} --format ${arg_FORMAT} --platform ${arg_PLATFORM}
            --define PROJECT_VERSION=${PROJECT_VERSION} --define TUNZO_MANUAL_DATE=${TUNZO_MANUAL_DATE}
            --define TUNZO_TOOLKIT_INSTALL_DIR=${TUNZO_TOOLKIT_INSTALL_DIR} ${line_ends}
            ${PROJECT_SOURCE_DIR}/${source} ${CMAKE_CURRENT_BINARY_DIR}/${output}
    DEPENDS ${TUNZO_MANUAL_RENDERER} ${TUNZO_MANUAL_SOURCES}
    COMMENT "Rendering ${output}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "tunzo_manual_${output}" target)
  add_custom_target(${target} ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${output})
endfunction()
