# Renders one manual page as man -l does, and as the Windows ZIP's text of it (the register
# windows at 1), and fails on any warning groff gives (-ww: all).
foreach(variant IN ITEMS "" -rwindows=1)
  execute_process(COMMAND ${GROFF} -ww -z -man ${variant} ${PAGE} RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${PAGE} ${variant}: groff status ${status}\n${warnings}")
  endif()
endforeach()
