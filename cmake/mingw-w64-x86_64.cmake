# Cross-building for 64-bit Windows on Debian with mingw-w64 (its POSIX-threads compilers, whose
# C++ library has std::thread). scripts/windows.sh uses it for SDL2, libpng and the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
# Libraries and headers come from mingw-w64's own tree and the deps built into build-windows/deps
# (CMAKE_PREFIX_PATH), never from the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs built here run on the build machine under Wine (tests, build-time tools).
find_program(MARVOLANTICA_WINE NAMES wine wine64)
if(MARVOLANTICA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MARVOLANTICA_WINE}")
endif()
