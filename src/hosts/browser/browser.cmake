# The browser edition: the host, the program (marvolantica.js, with the wasm and the data in it)
# and the page,
# gathered in ${CMAKE_BINARY_DIR}/site, a folder of static files for any web server.
set(MARVOLANTICA_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser edition's files go")

marv_layer(marv_browser_host hosts/browser LINKS marv_headless_host marv_window_logic SOURCES
  hosts/browser/browser_host.cpp
  hosts/browser/script_run.cpp)

add_executable(marvolantica-web hosts/browser/main.cpp)
target_link_libraries(marvolantica-web PRIVATE marv_shell marv_browser_host)
set(page_files index.html page.js page.css)
set(data_files modos.zel opciones.zel escenari.zel vehic.zel)
set(data_dir "${PROJECT_SOURCE_DIR}/data")
set_target_properties(marvolantica-web PROPERTIES OUTPUT_NAME marvolantica SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${MARVOLANTICA_SITE}")
target_link_options(marvolantica-web PRIVATE
  # The game's loops block; Asyncify lets their sleeps yield to the browser.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # Asyncify takes every function that may throw (through Emscripten's JS invoke wrappers) for
  # one that may sleep. Drawing, text and the standard library never wait: left uninstrumented
  # they make the program a third smaller and a battle frame about a quarter cheaper.
  "-sASYNCIFY_REMOVE=['platform::draw*','platform::fillBox*','platform::floodFill*','platform::setColour*','platform::locate*','platform::printText*','platform::cp437ToUtf8*','platform::utf8ToCp437*','platform::decodeUtf8*','world::compose*','ending::drawMessageBox*','std::*']"
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=16777216
  -sENVIRONMENT=web -sFILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  # One script holds it all, the program and the four data files (in the in-memory file system
  # as the game's current folder), so that the page also opens straight from disk (file://).
  -sSINGLE_FILE "--embed-file" "${data_dir}@/game")
set_property(TARGET marvolantica-web APPEND PROPERTY LINK_DEPENDS
             "${data_dir}/modos.zel;${data_dir}/opciones.zel;${data_dir}/escenari.zel;${data_dir}/vehic.zel")

set(page_outputs "")
foreach(file ${page_files})
  add_custom_command(OUTPUT "${MARVOLANTICA_SITE}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_SOURCE_DIR}/hosts/browser/page/${file}" "${MARVOLANTICA_SITE}/${file}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/hosts/browser/page/${file}")
  list(APPEND page_outputs "${MARVOLANTICA_SITE}/${file}")
endforeach()
add_custom_target(marvolantica-page ALL DEPENDS ${page_outputs})
add_dependencies(marvolantica-web marvolantica-page)

# The headless program compiles here too but has no use in a page.
set_target_properties(marvolantica-headless PROPERTIES EXCLUDE_FROM_ALL ON)
