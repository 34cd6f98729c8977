# A release is a function of its sources: the same commit built anywhere,
# any time, gives the same bytes. Dates come from SOURCE_DATE_EPOCH (CMake's
# TIMESTAMP and CPack read it); this file keeps the places and the clock of
# the build out of the objects.

# The folders of the checkout and of the build never reach a file: __FILE__,
# debug data and symbol files name sources relative to them. Release builds
# only, so a developer's debugger still finds the sources of other builds.
# The build folder comes last: where it lies inside the sources, its own
# mapping is the one used.
add_compile_options($<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>
                    $<$<CONFIG:Release>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>)

if(TUNZO_PLATFORM STREQUAL "win32")
  # ld writes the time of the link into the PE header; binutils that rewrite
  # the file afterwards (strip, objcopy) write the time of their own run
  # unless SOURCE_DATE_EPOCH says otherwise. All of them write 0: Windows
  # reads the field for nothing a program of ours uses.
  add_link_options(LINKER:--no-insert-timestamp)
  set(TUNZO_PE_REWRITE ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
endif()
