# Cross build for 64-bit Windows with MinGW-w64 on Linux:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
# Test programs run through Wine, in a Wine prefix of their own under the
# build directory (scripts/wine-env.sh sets it up on first use).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RINGVAKA_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix-thread variants: the win32-thread ones lack std::mutex, which
# GoogleTest needs.
set(CMAKE_C_COMPILER ${RINGVAKA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RINGVAKA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RINGVAKA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RINGVAKA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest (and gtest_discover_tests at build time) start every test program
# through this: bash scripts/wine-env.sh run <wine state folder> <program> ...
# CMAKE_BINARY_DIR is the top build directory here (a try_compile project has
# its own, which never runs anything through the emulator).
get_filename_component(RINGVAKA_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    bash "${RINGVAKA_SOURCE_ROOT}/scripts/wine-env.sh" run "${CMAKE_BINARY_DIR}/wine")

# GCC 12 reports impossible overlaps in libstdc++'s own string copies when
# optimising (-Wrestrict on inlined std::string assignments, fixed in GCC 13);
# with -Werror that would stop correct code from building.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# The Wine prefix is made here, once, at the first configure (10-20 s): test
# programs are already run at build time to list their tests, and that has a
# timeout of a few seconds.
get_property(_ringvaka_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _ringvaka_in_try_compile AND NOT EXISTS "${CMAKE_BINARY_DIR}/wine/prefix.ready")
  find_program(RINGVAKA_WINE_PROGRAM wine)
  if(RINGVAKA_WINE_PROGRAM)
    message(STATUS "Making the Wine prefix for the tests in ${CMAKE_BINARY_DIR}/wine")
    execute_process(COMMAND bash "${RINGVAKA_SOURCE_ROOT}/scripts/wine-env.sh" prefix "${CMAKE_BINARY_DIR}/wine"
                    OUTPUT_QUIET ERROR_QUIET)
  else()
    message(STATUS "No wine: the Windows tests cannot run here")
  endif()
endif()
