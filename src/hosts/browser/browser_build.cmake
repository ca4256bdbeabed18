# What the browser build cannot take from the system, and what it needs of its own.
set(MARVOLANTICA_WINDOW OFF)
# The game throws on a run-time error and on the program's end; catching needs this in Emscripten.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The glyph converter runs on the build machine, so it is built natively first (scripts/browser.sh
# does, from src/hosts/browser/build_machine_tools).
set(MARVOLANTICA_BUILD_MACHINE_FONTGEN "" CACHE FILEPATH "marvolantica-fontgen built for the build machine")
if(NOT EXISTS "${MARVOLANTICA_BUILD_MACHINE_FONTGEN}")
  message(FATAL_ERROR "Set MARVOLANTICA_BUILD_MACHINE_FONTGEN to a native marvolantica-fontgen (scripts/browser.sh builds one)")
endif()
add_executable(marvolantica-fontgen IMPORTED GLOBAL)
# Run it as it is, not under the cross build's emulator (node).
set_target_properties(marvolantica-fontgen PROPERTIES IMPORTED_LOCATION "${MARVOLANTICA_BUILD_MACHINE_FONTGEN}"
                      CROSSCOMPILING_EMULATOR "env")
# No libpng for WebAssembly: hosts/common writes its PNGs with hosts/browser/png_writer_stored.cpp.
