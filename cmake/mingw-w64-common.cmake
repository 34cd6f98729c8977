# Shared by the mingw-w64 toolchain files, which set _tunzo_triplet and
# CMAKE_SYSTEM_PROCESSOR before including this one.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX-threads flavour of the compilers has the complete C++ standard
# library; programs link it statically, so they need no DLL beyond Windows'
# own.
find_program(CMAKE_C_COMPILER NAMES ${_tunzo_triplet}-gcc-posix ${_tunzo_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_tunzo_triplet}-g++-posix ${_tunzo_triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_tunzo_triplet}-windres REQUIRED)
# The message compiler, for the event log's message table.
find_program(TUNZO_MC_COMPILER NAMES ${_tunzo_triplet}-windmc REQUIRED)

# Every program of the build (the tool, its unit tests, the test helpers)
# carries its C and C++ runtime, so each runs anywhere, Wine included,
# without mingw's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${_tunzo_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
