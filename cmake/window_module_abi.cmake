# Writes the window module's ABI key into a header, run as a build step:
#   cmake -DOUTPUT=FILE -DVERSION=V -DHEADERS="A;B;..." -P window_module_abi.cmake
# The key is the version and a sum of the headers whose types pass between
# the program and the module, so that a module of another build (another
# version, or the same one with other types) is refused. The header is
# rewritten only when the key changes, so that nothing is rebuilt for less.
set(sums "")
foreach(header IN LISTS HEADERS)
  file(SHA256 ${header} sum)
  string(APPEND sums "${sum}\n")
endforeach()
string(SHA256 all "${sums}")
string(SUBSTRING ${all} 0 16 short)
set(text "// Made by cmake/window_module_abi.cmake: the window module's ABI key.\n")
string(APPEND text "#pragma once\n#define VORK_WINDOW_MODULE_ABI \"vork ${VERSION} ${short}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
