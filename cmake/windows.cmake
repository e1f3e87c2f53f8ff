# The Windows build (included from the top CMakeLists.txt under a MinGW-w64
# toolchain): the game's libraries, the Windows back end, vork.exe beside
# its six pictures in <build>/vork, the zip a player unpacks, and the unit
# tests as a Windows program. The picture generator cannot run here, so the
# pictures come from a native build (windows/build makes one first).

set(VORK_ASSET_DIR "" CACHE PATH "Folder with the six pictures drawn by a native build")
if(NOT VORK_ASSET_DIR)
  message(FATAL_ERROR "VORK_ASSET_DIR must name the native build's share/vork folder")
endif()

# Windows 7 and later: the wide-character and DPI calls used are looked up
# at run time where they are newer than that.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The game's libraries (vork_game_libraries in CMakeLists.txt) and the
# Windows back ends.
vork_game_libraries(HOST_EXCLUDE src/host/quit_signals_posix.cpp)
vork_library(vork_host_headless DIRS src/host/headless DEPS vork_host ole32 windowscodecs uuid
  EXCLUDE src/host/headless/png_write_libpng.cpp)
vork_library(vork_host_windows DIRS src/host/windows DEPS vork_host user32 gdi32 winmm ole32)

# The program and its pictures in one folder named vork, as in the zip: the
# folder stands for C:\VORK and its parent for drive C:.
set(VORK_PACKAGE_DIR ${CMAKE_BINARY_DIR}/vork)
# The resources: the manifest, the version, and the game's icon drawn by the
# native build (tools/ico_file.cpp packs its PNGs), which Explorer and the
# window show.
set(VORK_ICON_FILE "" CACHE FILEPATH "The game's icon as a .ico file, from a native build")
if(NOT VORK_ICON_FILE)
  message(FATAL_ERROR "VORK_ICON_FILE must name the native build's share/icons/vork.ico")
endif()
set(VORK_MANIFEST_FILE ${PROJECT_SOURCE_DIR}/windows/vork.manifest)
string(REPLACE "." "," VORK_VERSION_COMMAS "${PROJECT_VERSION}.0")
string(SUBSTRING "${VORK_RELEASE_DATE}" 0 4 VORK_RELEASE_YEAR)
enable_language(RC)

# The program once, linked twice: vork.exe for the window (double-clicked,
# it opens no console) and vork.com for the command prompt, which cmd runs
# first for "vork" and waits for, so its output and exit code are the
# Linux program's.
add_library(vork_program OBJECT src/app/desktop_main.cpp src/app/desktop_options.cpp
  src/app/back_end.cpp src/app/session_wrappers.cpp src/app/platform_windows.cpp
  src/app/standard_streams_windows.cpp src/app/replay_setup.cpp src/app/player_settings.cpp
  src/app/screenshots.cpp src/app/missing_pictures.cpp)
target_compile_definitions(vork_program PRIVATE VORK_VERSION="${PROJECT_VERSION}")
target_link_libraries(vork_program PUBLIC vork_shell vork_host_windows vork_host_headless
  vork_host_replay shell32)
foreach(program vork.exe vork.com)
  set(VORK_FILE_NAME ${program})
  string(REPLACE "." "_" resources ${program})
  configure_file(${PROJECT_SOURCE_DIR}/windows/vork.rc.in ${CMAKE_BINARY_DIR}/${resources}.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/${resources}.rc PROPERTIES
    OBJECT_DEPENDS "${VORK_ICON_FILE};${VORK_MANIFEST_FILE}")
endforeach()
add_executable(vork WIN32 ${CMAKE_BINARY_DIR}/vork_exe.rc)
add_executable(vork_console ${CMAKE_BINARY_DIR}/vork_com.rc)
set_target_properties(vork_console PROPERTIES OUTPUT_NAME vork SUFFIX .com)
foreach(program vork vork_console)
  target_link_libraries(${program} PRIVATE vork_program)
  # What a player gets carries no debug information.
  target_link_options(${program} PRIVATE -s)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VORK_PACKAGE_DIR})
endforeach()

# What the zip holds besides the programs: the six pictures, and the text
# files with Windows line endings (Notepad and every other editor there read
# them so).
set(vork_package_files)
foreach(n 0 1 2 3 4 5)
  set(picture ${VORK_PACKAGE_DIR}/vork_vol.00${n})
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${VORK_ASSET_DIR}/vork_vol.00${n} ${picture}
    DEPENDS ${VORK_ASSET_DIR}/vork_vol.00${n} VERBATIM)
  list(APPEND vork_package_files vork/vork_vol.00${n})
endforeach()
set(vork_text_files
  "windows/README.txt|README.txt"
  "LICENSE|LICENSE.txt"
  "windows/winpthreads-notice.txt|winpthreads-notice.txt"
  "docs/headless.md|docs/headless.md"
  "docs/replay-format.md|docs/replay-format.md")
foreach(entry ${vork_text_files})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 from)
  list(GET entry 1 to)
  set(zip_links OFF)
  if(to MATCHES "^docs/")
    set(zip_links ON)
  endif()
  add_custom_command(OUTPUT ${VORK_PACKAGE_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -DFROM=${PROJECT_SOURCE_DIR}/${from}
            -DTO=${VORK_PACKAGE_DIR}/${to} -DZIP_LINKS=${zip_links}
            -P ${PROJECT_SOURCE_DIR}/cmake/crlf_copy.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${from} ${PROJECT_SOURCE_DIR}/cmake/crlf_copy.cmake VERBATIM)
  list(APPEND vork_package_files vork/${to})
endforeach()
list(TRANSFORM vork_package_files PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE vork_package_paths)
add_custom_target(vork_package_files ALL DEPENDS ${vork_package_paths})

set(VORK_ZIP vork-${PROJECT_VERSION}-windows-x64.zip)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${VORK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VORK_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${VORK_ZIP} --format=zip
          vork/vork.exe vork/vork.com ${vork_package_files}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS vork vork_console ${vork_package_paths}
  COMMENT "Packing ${VORK_ZIP}" VERBATIM)
add_custom_target(vork_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${VORK_ZIP})

if(VORK_BUILD_TESTS)
  add_subdirectory(tests/windows)
endif()
