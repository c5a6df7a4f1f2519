# Cross-compiling flushcfg.exe for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, whose std::thread the program uses). `make windows` passes this file to CMake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FLUSHCFG_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FLUSHCFG_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FLUSHCFG_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${FLUSHCFG_MINGW_PREFIX}-windres)

# Libraries and headers come from the MinGW tree only: the build machine's /usr/include
# holds glibc's headers, which must never reach a Windows compile.
set(CMAKE_FIND_ROOT_PATH /usr/${FLUSHCFG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that needs no DLL beside it: the C and C++ runtimes and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A release as the Linux build optimises (GCC 12's -O3 warns falsely inside std::string) and
# without its symbols, which would make the file ten times larger.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a release build")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a release build")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# The test programs run under Wine on the build machine, in one prefix under the build
# folder (a fresh prefix takes seconds to start, so `make test-windows` makes it first).
find_program(FLUSHCFG_WINE wine)
if(FLUSHCFG_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${FLUSHCFG_WINE})
endif()
