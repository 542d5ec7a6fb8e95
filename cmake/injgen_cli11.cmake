# CLI11, which parses injgen's command line: header-only, from Debian's libcli11-dev.
#
# The Windows builds use the same headers, which hold no code of the build machine. Only their
# CLI/ folder is put on the include path, linked into a tree of its own in the build directory:
# /usr/include itself would put this machine's C library headers in front of mingw-w64's.
find_package(CLI11 2.1 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
get_target_property(injgen_cli11_includes CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
find_path(injgen_cli11_root CLI/CLI.hpp PATHS ${injgen_cli11_includes} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(injgen_cli11_staged ${PROJECT_BINARY_DIR}/include/cli11)
file(REMOVE_RECURSE ${injgen_cli11_staged})
file(MAKE_DIRECTORY ${injgen_cli11_staged})
file(CREATE_LINK ${injgen_cli11_root}/CLI ${injgen_cli11_staged}/CLI SYMBOLIC COPY_ON_ERROR)
add_library(injgen_cli11 INTERFACE)
# A system include: the library's own warnings are not this project's to fix.
target_include_directories(injgen_cli11 SYSTEM INTERFACE ${injgen_cli11_staged})
