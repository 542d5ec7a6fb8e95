# A number added to ErrorNumber without its text in the message catalogue must not compile.
#
# Compiles the catalogue twice against copies of its headers: as they are (it must compile),
# and with one more enumerator planted in ErrorNumber (it must fail, naming the enumerator).
#
#   cmake -DCXX=g++ -DSOURCE=<top of the tree> -DWORK=<scratch folder> -P uncatalogued_number_check.cmake
set(reports ${SOURCE}/src/textio/reports)
file(READ ${reports}/error_number.h numbers)
string(FIND "${numbers}" "  console_event = 200," at)
if(at EQUAL -1)
  message(FATAL_ERROR "error_number.h: no console_event enumerator to plant a number beside")
endif()
string(REPLACE "  console_event = 200," "  console_event = 200,\n  planted_without_text = 250," numbers_planted
       "${numbers}")

foreach(variant IN ITEMS "as is" "one planted")
  string(REPLACE " " "_" folder "${variant}")
  set(include ${WORK}/${folder})
  file(REMOVE_RECURSE ${include})
  file(MAKE_DIRECTORY ${include}/textio/reports)
  file(COPY ${reports}/message_catalogue.h DESTINATION ${include}/textio/reports)
  if(variant STREQUAL "one planted")
    file(WRITE ${include}/textio/reports/error_number.h "${numbers_planted}")
  else()
    file(WRITE ${include}/textio/reports/error_number.h "${numbers}")
  endif()
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${include} ${reports}/message_catalogue.cpp
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(variant STREQUAL "as is" AND NOT status EQUAL 0)
    message(FATAL_ERROR "the catalogue does not compile as it is:\n${errors}")
  endif()
  if(variant STREQUAL "one planted")
    if(status EQUAL 0)
      message(FATAL_ERROR "a number without its text compiled")
    endif()
    if(NOT errors MATCHES "planted_without_text")
      message(FATAL_ERROR "the catalogue failed to compile, but not for the planted number:\n${errors}")
    endif()
  endif()
endforeach()
