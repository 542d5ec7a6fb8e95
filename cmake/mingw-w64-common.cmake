# What both Windows toolchains share: Debian's mingw-w64 compilers of the posix thread model,
# found by the target triple in INJGEN_MINGW_PREFIX, and a statically linked runtime.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${INJGEN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${INJGEN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${INJGEN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${INJGEN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in: injgen.exe, and each test program, is one
# file that runs on any Windows without the compiler's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The test programs run under wine on the build machine, each run under a time limit.
get_filename_component(INJGEN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${INJGEN_SOURCE_ROOT}/tools/windows-run.sh)
