# Renders the manual page PAGE as plain text into OUTPUT with groff (GROFF), for the Windows ZIP:
# the page's Windows text (the register windows at 1, which the page's .if \n[windows] reads),
# ASCII without escape sequences or overstrikes, and with CR LF line ends, so that any Windows
# editor shows it as it reads on a terminal.
#
#   cmake -DGROFF=/usr/bin/groff -DPAGE=man/injgen.1 -DOUTPUT=injgen-manual.txt -P render_manual_text.cmake
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -ww -rwindows=1 ${PAGE}
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE} (status ${status}):\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
