# The game's four data files, in the order the battle's loader reads them. The one list of their
# names: the game's header (src/platform/data_files.h.in), the install, the browser edition and
# scripts/fuzz.sh all take them from here.
set(MARVOLANTICA_MISSION_FILE modos.zel)    # one record per mission type
set(MARVOLANTICA_SIZES_FILE opciones.zel)   # the sizes of the two shape tables
set(MARVOLANTICA_SCENERY_FILE escenari.zel) # the scenery, in two halves
set(MARVOLANTICA_VEHICLE_FILE vehic.zel)    # the vessels and the fixed objects
set(MARVOLANTICA_DATA_FILES ${MARVOLANTICA_MISSION_FILE} ${MARVOLANTICA_SIZES_FILE}
    ${MARVOLANTICA_SCENERY_FILE} ${MARVOLANTICA_VEHICLE_FILE})

# `cmake -P cmake/data_files.cmake` prints the names, for scripts.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${MARVOLANTICA_DATA_FILES})
endif()
