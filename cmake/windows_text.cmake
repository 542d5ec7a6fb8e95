# Copies the text file INPUT to OUTPUT with CR LF line ends, whatever line ends INPUT has, for the
# Windows ZIP: Notepad and the other editors of older Windows show a file of bare line feeds as
# one line. With SUBSTITUTE, @PROJECT_VERSION@ in the text becomes PROJECT_VERSION first.
#
#   cmake -DINPUT=examples/params.txt -DOUTPUT=windows-zip/examples/params.txt -P windows_text.cmake
#   cmake -DINPUT=packaging/windows/README.txt -DOUTPUT=windows-zip/README.txt -DSUBSTITUTE=ON
#         -DPROJECT_VERSION=1.0.0 -P windows_text.cmake
file(READ ${INPUT} text)
if(SUBSTITUTE)
  string(CONFIGURE "${text}" text @ONLY)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
