# A header that no HEADERS list of its folder names must fail the configuration, naming the file.
#
# Configures a small project that stages its headers with cmake/injgen_layers.cmake twice: with
# every header listed (it must configure; a subfolder with a CMakeLists.txt of its own lists its
# header there, and a folder set aside for another build holds one nobody lists), and with two
# headers planted unlisted, one in the layer's folder and one in a subfolder of it (it must
# fail, naming both).
#
#   cmake -DSOURCE=<top of the tree> -DWORK=<scratch folder> -DGENERATOR=Ninja -P unlisted_header_check.cmake
foreach(variant IN ITEMS "as is" "two planted")
  string(REPLACE " " "_" folder "${variant}")
  set(project ${WORK}/${folder})
  file(REMOVE_RECURSE ${project})
  file(WRITE ${project}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\n"
       "project(unlisted_header_check LANGUAGES NONE)\n"
       "include(${SOURCE}/cmake/injgen_layers.cmake)\n"
       "add_subdirectory(layer)\n")
  file(WRITE ${project}/layer/CMakeLists.txt
       "injgen_headers_of_another_build(other_platform)\n"
       "injgen_stage_headers(\${PROJECT_BINARY_DIR}/include/first layer listed.h)\n"
       "injgen_stage_headers(\${PROJECT_BINARY_DIR}/include/second layer part/listed_too.h)\n"
       "add_subdirectory(inner)\n")
  file(WRITE ${project}/layer/inner/CMakeLists.txt "injgen_stage_headers(\${PROJECT_BINARY_DIR}/include/inner inner own.h)\n")
  foreach(header IN ITEMS listed.h part/listed_too.h inner/own.h other_platform/not_this_build.h)
    file(WRITE ${project}/layer/${header} "// a header of the check\n")
  endforeach()
  if(variant STREQUAL "two planted")
    file(WRITE ${project}/layer/planted.h "// listed nowhere\n")
    file(WRITE ${project}/layer/part/nested_planted.h "// listed nowhere\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${project} -B ${project}/build
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(variant STREQUAL "as is" AND NOT status EQUAL 0)
    message(FATAL_ERROR "a project whose headers are all listed does not configure:\n${errors}")
  endif()
  if(variant STREQUAL "two planted")
    if(status EQUAL 0)
      message(FATAL_ERROR "a project with unlisted headers configured")
    endif()
    foreach(planted IN ITEMS layer/planted.h layer/part/nested_planted.h)
      if(NOT errors MATCHES "Not in any HEADERS list of" OR NOT errors MATCHES "\n *${planted}\n")
        message(FATAL_ERROR "the configuration failed, but did not name ${planted}:\n${errors}")
      endif()
    endforeach()
    foreach(innocent IN ITEMS listed.h own.h not_this_build.h)
      if(errors MATCHES "/${innocent}")
        message(FATAL_ERROR "the configuration names ${innocent}, which is listed or set aside:\n${errors}")
      endif()
    endforeach()
  endif()
endforeach()
