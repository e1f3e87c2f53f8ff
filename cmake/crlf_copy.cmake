# Copies the text file FROM to TO with Windows line endings (CR LF), whatever
# it had: cmake -DFROM=... -DTO=... [-DZIP_LINKS=ON] -P crlf_copy.cmake
# With ZIP_LINKS, a document's links to the source tree's READMEs are made
# to hold in the zip: the top README is README.txt there, and a link to a
# file the zip does not carry keeps its words only.
file(READ "${FROM}" text)
string(REPLACE "\r\n" "\n" text "${text}")
if(ZIP_LINKS)
  string(REGEX REPLACE "\\]\\(\\.\\./README\\.md[^)]*\\)" "](../README.txt)" text "${text}")
  string(REGEX REPLACE "\\[([^]\n]*)\\]\\(\\.\\./[^)\n]*\\.md[^)\n]*\\)" "\\1" text "${text}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TO}" "${text}")
