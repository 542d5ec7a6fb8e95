# Cross-compiles injgen for 32-bit Windows with Debian's mingw-w64 (posix thread model).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(INJGEN_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Correctness flags, not tuning. Without SSE2 arithmetic GCC keeps intermediates in the 80-bit
# x87 registers, so that a double operation is rounded twice and a value can differ from the
# one every other build computes (-1.1642E-10 for 1.1642E-10 in the typical origin file).
# Without frame pointers the system's walk of the call chain stops after its first frame, and
# the table of a severe report shows that row alone.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -fno-omit-frame-pointer")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -fno-omit-frame-pointer")
