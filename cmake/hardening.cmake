# The protections a distribution expects of programs that run with a user's
# rights on a desktop: every program and module position-independent (so
# ASLR moves all of it), stack buffers guarded, and on Linux the C library's
# checked string and memory calls, control-flow and stack-clash protection,
# and relocations resolved at start and then made read-only (RELRO with
# BIND_NOW), so no table of function addresses stays writable while a
# script runs.

if(TUNZO_PLATFORM STREQUAL "x11")
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  # The checked calls need the optimiser (GCC warns without it, which
  # -Werror turns into an error); the sanitizer builds check more than they
  # would. Any definition the compiler already makes goes first.
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(_tunzo_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options($<${_tunzo_optimised}:-U_FORTIFY_SOURCE> $<${_tunzo_optimised}:-D_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # Control-flow protection (indirect branches land only on marked targets;
  # returns checked against a shadow stack where the CPU and kernel enforce
  # it) and stack-clash protection (a large stack frame is touched page by
  # page, so it can never jump the guard page into another mapping), as
  # Debian builds its own amd64 packages. Each only where the compiler
  # takes it: -fcf-protection exists for x86 alone.
  include(CheckCXXCompilerFlag)
  foreach(_tunzo_flag -fcf-protection -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "TUNZO_HAS${_tunzo_flag}" _tunzo_flag_known)
    check_cxx_compiler_flag(${_tunzo_flag} ${_tunzo_flag_known})
    if(${_tunzo_flag_known})
      add_compile_options(${_tunzo_flag})
    endif()
  endforeach()
elseif(TUNZO_PLATFORM STREQUAL "win32")
  # ld already marks the programs for ASLR and DEP (and high-entropy ASLR on
  # x86_64) and keeps their relocations; the Windows tests check it. The
  # guard's support library is linked in like the rest of the runtime
  # (-static on every program): nothing but Windows' own DLLs is imported.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong)
endif()
