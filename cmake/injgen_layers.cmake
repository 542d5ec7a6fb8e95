# Libraries that see only what they depend on.
#
# Each folder of the program is one library. Its headers are linked into an include tree of its
# own in the build directory, and a library's include path holds only its own tree and those
# of the libraries it depends on. An include that points back up a layer therefore names a
# file the compiler cannot find, and the build fails; nothing depends on care.

# The flags every target of the program is built with. -ffp-contract=off and -fno-fast-math
# are correctness flags, not warnings: the grid, the conversions and the number fields are
# defined operation by operation, and a fused multiply-add would change their results. They
# are public, so that the inline code of a header is compiled with them wherever it is used.
function(injgen_target_flags target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} INTERFACE -ffp-contract=off -fno-fast-math)
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${INJGEN_WERROR}>:-Werror>)
  target_compile_options(${target} PUBLIC -ffp-contract=off -fno-fast-math)
endfunction()

# Links `headers` (relative to the current source folder) into `root`/`prefix`/, replacing
# whatever an earlier configuration linked there.
function(injgen_stage_headers root prefix)
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS ARGN)
    get_filename_component(directory ${root}/${prefix}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${prefix}/${header} SYMBOLIC COPY_ON_ERROR)
  endforeach()
endfunction()

# injgen_layer(<target> PREFIX <include prefix> [SOURCES ...] [HEADERS ...] [DEPENDS ...])
#
# A static library of the SOURCES, whose HEADERS are included as "<prefix>/<header>" by the
# library itself and by whatever depends on it. DEPENDS are the libraries it may include from.
function(injgen_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "PREFIX" "SOURCES;HEADERS;DEPENDS")
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  injgen_stage_headers(${root} ${layer_PREFIX} ${layer_HEADERS})
  add_library(${target} STATIC ${layer_SOURCES} ${layer_HEADERS})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${layer_DEPENDS})
  injgen_target_flags(${target})
endfunction()
