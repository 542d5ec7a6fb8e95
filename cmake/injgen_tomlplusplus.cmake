# toml++, which parses design files: header-only, from Debian's libtomlplusplus-dev.
#
# The headers are found with find_path and their version read from toml++/impl/version.h,
# the same way for every build. Debian's CMake package for toml++ is no help here: it sits in
# this machine's multiarch folder, which a cross build does not search, and describes the
# shared library, which the Windows builds cannot link. Only the toml++/ folder is put on the
# include path, linked into a tree of its own in the build directory (as CLI11's is:
# /usr/include itself would put this machine's C library headers in front of mingw-w64's),
# and it is compiled into the design layer in one file of its own (toml_library.cpp), so that
# every build runs the same parser and the program needs no library at run time. The
# settings below hold for every file that includes the headers.
set(injgen_tomlplusplus_least_version 3.0)
find_path(injgen_tomlplusplus_root toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(STRINGS ${injgen_tomlplusplus_root}/toml++/impl/version.h injgen_tomlplusplus_version_lines
     REGEX "#define TOML_LIB_(MAJOR|MINOR|PATCH) ")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*PATCH ([0-9]+).*" "\\1.\\2.\\3" injgen_tomlplusplus_version
                     "${injgen_tomlplusplus_version_lines}")
if(injgen_tomlplusplus_version VERSION_LESS injgen_tomlplusplus_least_version)
  message(FATAL_ERROR "toml++ ${injgen_tomlplusplus_version} in ${injgen_tomlplusplus_root}: "
                      "${injgen_tomlplusplus_least_version} or later is needed (libtomlplusplus-dev)")
endif()
message(STATUS "toml++ ${injgen_tomlplusplus_version}: ${injgen_tomlplusplus_root}/toml++")
set(injgen_tomlplusplus_staged ${PROJECT_BINARY_DIR}/include/tomlplusplus)
file(REMOVE_RECURSE ${injgen_tomlplusplus_staged})
file(MAKE_DIRECTORY ${injgen_tomlplusplus_staged})
file(CREATE_LINK ${injgen_tomlplusplus_root}/toml++ ${injgen_tomlplusplus_staged}/toml++ SYMBOLIC COPY_ON_ERROR)
add_library(injgen_tomlplusplus INTERFACE)
# A system include: the library's own warnings are not this project's to fix.
target_include_directories(injgen_tomlplusplus SYSTEM INTERFACE ${injgen_tomlplusplus_staged})
# Compiled once rather than in every file; parse errors come back as values, not exceptions;
# no formatter, as the program writes every text it shows itself.
target_compile_definitions(injgen_tomlplusplus INTERFACE TOML_HEADER_ONLY=0 TOML_EXCEPTIONS=0
                                                         TOML_ENABLE_FORMATTERS=0)
