# toml++, which parses design files: header-only, from Debian's libtomlplusplus-dev.
#
# find_package checks the version. Debian's package target links its shared library, which the
# Windows builds cannot have; instead the headers are staged as CLI11's are (only their toml++/
# folder, linked into a tree of its own: /usr/include itself would put this machine's C library
# headers in front of mingw-w64's) and compiled into the design layer in one file of its own
# (toml_library.cpp), so that every build runs the same parser and the program needs no
# library at run time. The settings below hold for every file that includes the headers.
find_package(tomlplusplus 3 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(injgen_tomlplusplus_includes tomlplusplus::tomlplusplus INTERFACE_INCLUDE_DIRECTORIES)
find_path(injgen_tomlplusplus_root toml++/toml.h PATHS ${injgen_tomlplusplus_includes} NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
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
