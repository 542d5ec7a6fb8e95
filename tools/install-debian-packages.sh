#!/bin/sh
# Installs what injgen needs on a fresh Debian machine (run as root).
#
#   sh tools/install-debian-packages.sh        building and running the program
#   sh tools/install-debian-packages.sh test   also everything the test command runs: the
#                                              Windows builds under wine, the fuzzers, the package
set -e
if [ "${1:-}" = test ]; then
  # wine32 runs the 32-bit Windows build.
  dpkg --add-architecture i386
fi
apt-get update
# time: /usr/bin/time, for the peak memory that bench/run.sh reports.
# groff-base: groff, with which the tests render the manual pages and check them for warnings.
# libcli11-dev: CLI11, the header-only parser of the command line, for every build.
# ninja-build: the generator of every preset; it builds on all the machine's processors.
apt-get install -y --no-install-recommends g++ cmake ninja-build libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev time groff-base
[ "${1:-}" = test ] || exit 0

# The Debian package: dpkg-shlibdeps finds its dependencies, file is what CPack asks it with,
# man-db reads the installed manual page, lintian checks the package as Debian does.
apt-get install -y --no-install-recommends dpkg-dev file man-db lintian
# tools/lint.sh: the formatter and the static analysis that the tree is kept clean by.
apt-get install -y --no-install-recommends clang-format-14 clang-tidy-14
# The fuzzers: clang with libFuzzer; llvm-14 for readable stack traces.
apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev llvm-14
# The Windows builds and their tests: mingw-w64 for both targets, GoogleTest's source to build
# for them, wine to run them, tmux for a console to type at.
apt-get install -y --no-install-recommends g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest tmux
apt-get install -y wine wine64 wine32:i386
# OpenFOAM v1912, the solver that the tests run on the look-up tables the writers make (about
# 150 MB); its programs need only WM_PROJECT_DIR=/usr/share/openfoam.
apt-get install -y --no-install-recommends openfoam
