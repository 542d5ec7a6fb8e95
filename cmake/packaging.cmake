# CPack: a Debian package (cpack -G DEB) from a Linux build, a ZIP (cpack -G ZIP) from the
# Windows build; both hold what cmake/install_rules.cmake installs.

set(CPACK_PACKAGE_NAME injgen)
set(CPACK_PACKAGE_VENDOR "injgen developers")
# An address under .invalid, which reaches no one: the project has no mailing address of its
# own yet. A distributor sets a real one with -DINJGEN_PACKAGE_MAINTAINER=...
set(INJGEN_PACKAGE_MAINTAINER "injgen developers <injgen@injgen.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: a name and an address")
set(CPACK_PACKAGE_CONTACT "${INJGEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 79 columns, as Debian's tools show them indented by one blank.
set(CPACK_PACKAGE_DESCRIPTION
    "injgen reads a parameter file, lays a square grid over a disc in one of the\n"
    "coordinate planes and writes the grid points strictly inside the disc as two\n"
    "injection files for the CFD solver Fluent: one with the points about the\n"
    "disc's centre, one with them about the in-plane origin. It is a console\n"
    "program with a fixed dialogue; a script names the parameter file on the\n"
    "command line instead, with options for the output name and the digits.\n"
    "\n"
    "injplot draws injection files as an SVG picture, true to scale, and prints a\n"
    "summary of each.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# Programs without their symbols, as a package ships them.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# Debian.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${INJGEN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: from the libraries the programs are linked with, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# injgen_1.0.0_amd64.deb, the name Debian's tools give a package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The ZIP unpacks into one folder, injgen-VERSION-win64 (win32 for the 32-bit build), as
# packaging/windows/README.txt says, which the install tree fills (cmake/install_rules.cmake). A
# plain `cpack` makes the package of the platform.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()

include(CPack)
