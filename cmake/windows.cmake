# The Windows edition, cross-built with mingw-w64 (cmake/mingw-w64-x86_64.cmake): what it takes
# from build-windows/deps (SDL2 and libpng from Debian's source packages, scripts/windows.sh builds
# them) and from mingw-w64's own tree (zlib of libz-mingw-w64-dev), and how its programs link.
set(MARVOLANTICA_WINDOWS_DEPS "${PROJECT_SOURCE_DIR}/build-windows/deps" CACHE PATH
    "Where scripts/windows.sh installed SDL2 and libpng for Windows")
set(mingw_root /usr/x86_64-w64-mingw32)

# zlib and libpng are linked in; SDL2 is the one DLL beside the programs.
set(ZLIB_LIBRARY "${mingw_root}/lib/libz.a" CACHE FILEPATH "" FORCE)
set(ZLIB_INCLUDE_DIR "${mingw_root}/include" CACHE PATH "" FORCE)
set(PNG_LIBRARY "${MARVOLANTICA_WINDOWS_DEPS}/libpng/lib/libpng16.a" CACHE FILEPATH "" FORCE)
set(PNG_PNG_INCLUDE_DIR "${MARVOLANTICA_WINDOWS_DEPS}/libpng/include" CACHE PATH "" FORCE)
set(SDL2_DIR "${MARVOLANTICA_WINDOWS_DEPS}/sdl2/lib/cmake/SDL2" CACHE PATH "" FORCE)
foreach(needed "${PNG_LIBRARY}" "${SDL2_DIR}")
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "${needed} is missing: scripts/windows.sh builds SDL2 and libpng first")
  endif()
endforeach()

# The C and C++ run-time libraries and the threads library are linked in, so that the programs
# need no DLL of the compiler's on a bare Windows.
add_link_options(-static)
# No link time in the programs, so that the same source gives the same bytes.
add_link_options(-Wl,--no-insert-timestamp)
# Windows 7's API and newer; UNICODE so that a call without A or W is the wide one.
# _POSIX_THREAD_SAFE_FUNCTIONS: mingw-w64 then has localtime_r, on localtime_s.
add_compile_definitions(_WIN32_WINNT=0x0601 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _POSIX_THREAD_SAFE_FUNCTIONS)

# GoogleTest from Debian's own source (the googletest package), built with the cross compiler.
if(MARVOLANTICA_TESTS)
  set(gtest_source /usr/src/googletest CACHE PATH "GoogleTest's source (Debian's googletest package)")
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${gtest_source}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # (Its own CMake file names them GTest::gtest, GTest::gtest_main and GTest::gmock.)
endif()
set(MARVOLANTICA_BENCH OFF CACHE BOOL "" FORCE)

# The window program (after its target is made): a windowed program with no console, its icon
# (drawn by tools/icon) and version information as resources, and SDL2.dll beside it in the build
# so that the tests run it as the zip does.
function(marv_windows_window_program)
  if(NOT TARGET marvolantica)
    return()
  endif()
  enable_language(RC)
  set(MARVOLANTICA_ICO "${CMAKE_BINARY_DIR}/generated/marvolantica.ico")
  add_custom_command(
    OUTPUT "${MARVOLANTICA_ICO}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
    COMMAND marvolantica-icon --ico "${MARVOLANTICA_ICO}"
    DEPENDS marvolantica-icon
    COMMENT "Drawing the Windows icon")
  add_custom_target(marvolantica-ico DEPENDS "${MARVOLANTICA_ICO}")
  set(rc "${CMAKE_BINARY_DIR}/generated/marvolantica.rc")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/marvolantica.rc.in" "${rc}" @ONLY)
  set_source_files_properties("${rc}" TARGET_DIRECTORY marvolantica PROPERTIES OBJECT_DEPENDS "${MARVOLANTICA_ICO}")
  target_sources(marvolantica PRIVATE "${rc}")
  add_dependencies(marvolantica marvolantica-ico)
  set_target_properties(marvolantica PROPERTIES WIN32_EXECUTABLE ON)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/SDL2.dll"
    COMMAND ${CMAKE_COMMAND} -E copy "${MARVOLANTICA_WINDOWS_DEPS}/sdl2/bin/SDL2.dll" "${CMAKE_BINARY_DIR}/SDL2.dll"
    DEPENDS "${MARVOLANTICA_WINDOWS_DEPS}/sdl2/bin/SDL2.dll")
  add_custom_target(marvolantica-sdl2-dll ALL DEPENDS "${CMAKE_BINARY_DIR}/SDL2.dll")
  add_dependencies(marvolantica marvolantica-sdl2-dll)
endfunction()
