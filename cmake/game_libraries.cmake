# The game's libraries, included by the top CMakeLists.txt (and so by
# cmake/windows.cmake) and by web/CMakeLists.txt: one list for every
# platform. VORK_SRC_WARNINGS, when the includer sets it, holds the warnings
# the game's own code is built with.
get_filename_component(VORK_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# One static library per subsystem; each globs its own folder so that adding
# a file needs no edit here.
function(vork_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(srcs)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${VORK_SOURCE_ROOT}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${VORK_SOURCE_ROOT}/${ex})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${VORK_SOURCE_ROOT}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${VORK_SRC_WARNINGS})
  else()
    # A subsystem with no code yet still has its headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${VORK_SOURCE_ROOT}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The game's libraries, the same on every platform, from the bottom: the
# host interface, the replay hosts, the subsystems and the shell
# (scripts/check-layers.sh keeps the includes to this order). HOST_EXCLUDE
# names the other platform's files in src/host; each platform adds its own
# back ends beside these.
function(vork_game_libraries)
  cmake_parse_arguments(ARG "" "" "HOST_EXCLUDE" ${ARGN})
  vork_library(vork_host DIRS src/host EXCLUDE ${ARG_HOST_EXCLUDE})
  vork_library(vork_host_replay DIRS src/host/replay DEPS vork_host)
  vork_library(vork_display DIRS src/display DEPS vork_host)
  vork_library(vork_input DIRS src/input DEPS vork_host)
  vork_library(vork_sound DIRS src/sound DEPS vork_host)
  vork_library(vork_round DIRS src/round DEPS vork_display vork_input vork_sound)
  vork_library(vork_shell DIRS src/shell DEPS vork_round)
endfunction()
