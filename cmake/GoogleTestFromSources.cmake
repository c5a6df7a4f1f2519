# GoogleTest for the cross build, compiled from the sources libgtest-dev ships: the Debian
# libraries are built for Linux. Its own warnings are not ours to fix.
set(FLUSHCFG_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS "${FLUSHCFG_GTEST_SOURCES}/CMakeLists.txt")
  message(FATAL_ERROR "${FLUSHCFG_GTEST_SOURCES} is missing: install libgtest-dev")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${FLUSHCFG_GTEST_SOURCES}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
foreach(library gtest gtest_main)
  target_compile_options(${library} PRIVATE -w)
  if(NOT TARGET GTest::${library})  # newer GoogleTest makes them itself
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
