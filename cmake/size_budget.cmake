# The programs' size budgets, checked by CTest on every optimised build: a
# library part that multiplies a statically linked program's size (the
# iostreams and their locales did, fourfold) fails the suite, and the
# failure names the biggest contributors from the linker's map.
#
#   tunzo_size_budget(TARGET FILE <bytes> [STRIPPED <bytes>])
#
# FILE limits the program file without its debug data (what a release build
# makes); STRIPPED, the file with its symbols removed too (what a package
# installs). Linking the C++ library's iostreams, locales or regex fails it
# too, whatever the size.
function(tunzo_size_budget target)
  cmake_parse_arguments(BUDGET "" "FILE;STRIPPED" "" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  target_link_options(${target} PRIVATE LINKER:-Map=${map})
  # A build for debugging or with sanitizers is larger by design.
  if(NOT BUILD_TESTING OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" OR
     CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  add_test(NAME size_budget.${target}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DMAP=${map} -DFILE_LIMIT=${BUDGET_FILE}
            -DSTRIPPED_LIMIT=${BUDGET_STRIPPED} -DOBJCOPY=${CMAKE_OBJCOPY} -DSTRIP=${CMAKE_STRIP}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/size_budget -P ${PROJECT_SOURCE_DIR}/cmake/check_size.cmake)
  set_tests_properties(size_budget.${target} PROPERTIES LABELS size)
endfunction()
