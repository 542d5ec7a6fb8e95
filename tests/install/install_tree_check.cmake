# Installs the build into a fresh folder and checks what lands there: exactly the files a
# package of it holds, manual pages that unpack to the pages of the source tree, installed
# programs that tell the project's version, and a changelog whose newest entry is that version.
#
# Given: BUILD (the build tree), SOURCE (the source tree), DESTINATION (a folder it may
# replace), VERSION (the project's), GZIP.

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

file(REMOVE_RECURSE ${DESTINATION})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${DESTINATION}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("cmake --install: status ${status}\n${errors}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${DESTINATION} ${DESTINATION}/*)
list(SORT installed)
set(expected
    bin/injgen
    bin/injplot
    share/doc/injgen/README.md
    share/doc/injgen/changelog.gz
    share/doc/injgen/copyright
    share/doc/injgen/examples/hollow-cone.toml
    share/doc/injgen/examples/params.txt
    share/doc/injgen/examples/slot.toml
    share/doc/injgen/examples/two-nozzles.toml
    share/man/man1/injgen.1.gz
    share/man/man1/injplot.1.gz)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed_lines "${installed}")
  string(REPLACE ";" "\n  " expected_lines "${expected}")
  fail("installed:\n  ${installed_lines}\nexpected:\n  ${expected_lines}")
endif()

foreach(pair IN ITEMS "share/man/man1/injgen.1.gz=man/injgen.1" "share/man/man1/injplot.1.gz=man/injplot.1"
                      "share/doc/injgen/changelog.gz=packaging/changelog")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 compressed)
  list(GET pair 1 original)
  execute_process(COMMAND ${GZIP} -dc ${DESTINATION}/${compressed} OUTPUT_VARIABLE unpacked RESULT_VARIABLE status)
  file(READ ${SOURCE}/${original} source_text)
  if(NOT status EQUAL 0 OR NOT unpacked STREQUAL source_text)
    fail("${compressed} does not unpack to ${original} (gzip status ${status})")
  endif()
endforeach()

foreach(program IN ITEMS injgen injplot)
  execute_process(COMMAND ${DESTINATION}/bin/${program} --version OUTPUT_VARIABLE said RESULT_VARIABLE status)
  string(REGEX REPLACE "\n.*" "" first_line "${said}")
  if(NOT status EQUAL 0 OR NOT first_line STREQUAL "${program} ${VERSION}" OR NOT said MATCHES "\nLicense MIT")
    fail("installed ${program} --version: status ${status}, said \"${said}\", not \"${program} ${VERSION}\"")
  endif()
endforeach()

# The newest entry comes first: "injgen (VERSION) unstable; urgency=medium".
file(STRINGS ${SOURCE}/packaging/changelog first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^injgen \\(([^)]+)\\) ")
  fail("packaging/changelog: its first line is not a changelog entry's: ${first_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fail("packaging/changelog: the newest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}; "
       "add an entry for ${VERSION}")
endif()

file(REMOVE_RECURSE ${DESTINATION})
