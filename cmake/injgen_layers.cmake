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
# whatever an earlier configuration linked there, and has the folder checked for headers that
# no staging lists (injgen_check_listed_headers).
function(injgen_stage_headers root prefix)
  injgen_expect_listed_headers(${ARGN})
  file(REMOVE_RECURSE ${root})
  foreach(header IN LISTS ARGN)
    get_filename_component(directory ${root}/${prefix}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${prefix}/${header} SYMBOLIC COPY_ON_ERROR)
  endforeach()
endfunction()

# A header that its layer's HEADERS leave out is missing from the staged include tree, and an
# include of it fails as an include that points back up does ("No such file or directory"). So
# every *.h of a folder that stages headers must be listed by a staging of that folder; the
# check runs once the folder's CMakeLists.txt has been read, as one folder may hold several
# layers, and it fails the configuration with the file's name. Subfolders belong to the folder
# unless they have a CMakeLists.txt of their own (which is checked on its own) or are set aside
# with injgen_headers_of_another_build.
function(injgen_expect_listed_headers)
  set_property(DIRECTORY APPEND PROPERTY INJGEN_LISTED_HEADERS ${ARGN})
  get_property(deferred DIRECTORY PROPERTY INJGEN_HEADER_CHECK_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY INJGEN_HEADER_CHECK_DEFERRED ON)
    cmake_language(DEFER CALL injgen_check_listed_headers)
  endif()
endfunction()

# Sets aside subfolders of the current folder whose headers another build stages (the other
# platform's implementation).
function(injgen_headers_of_another_build)
  set_property(DIRECTORY APPEND PROPERTY INJGEN_HEADERS_OF_ANOTHER_BUILD ${ARGN})
endfunction()

function(injgen_check_listed_headers)
  get_property(listed DIRECTORY PROPERTY INJGEN_LISTED_HEADERS)
  get_property(set_aside DIRECTORY PROPERTY INJGEN_HEADERS_OF_ANOTHER_BUILD)
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(SORT present)
  set(unlisted)
  foreach(header IN LISTS present)
    # The folders between this one and the header, nearest first: a CMakeLists.txt of its own
    # or a folder set aside takes the header out of this folder's check.
    get_filename_component(folder ${header} DIRECTORY)
    set(ours TRUE)
    while(NOT folder STREQUAL "")
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt OR folder IN_LIST set_aside)
        set(ours FALSE)
        break()
      endif()
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    if(ours AND NOT header IN_LIST listed)
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      list(APPEND unlisted ${shown})
    endif()
  endforeach()
  if(unlisted)
    # Every such folder is named before the configuration fails.
    list(JOIN unlisted "\n  " shown)
    file(RELATIVE_PATH list_file ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
    message(SEND_ERROR "Not in any HEADERS list of ${list_file}, so that no include can find it: list each "
                       "with the layer it belongs to:\n  ${shown}")
  endif()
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
