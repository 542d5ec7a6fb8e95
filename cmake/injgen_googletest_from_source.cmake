# GoogleTest for a cross build, compiled with the build's own toolchain from the source that
# Debian's googletest package installs: no prebuilt library of the target exists on the build
# machine, and nothing is downloaded. Gives the targets GTest::gtest and GTest::gtest_main, as
# find_package(GTest) does for a native build.
set(INJGEN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree (Debian package googletest)")
if(NOT EXISTS ${INJGEN_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source at ${INJGEN_GOOGLETEST_SOURCE}: install Debian's googletest package")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Windows threads rather than winpthreads: what GoogleTest uses on Windows everywhere else.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${INJGEN_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(library gtest gtest_main)
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
