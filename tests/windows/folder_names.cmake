cmake_minimum_required(VERSION 3.25)
# The Windows programs played from folders whose names hold a space and letters outside ASCII:
# the script named on the command line, the data found there (in the current folder, beside the
# program, and through --data), and the pictures written there equal the stored menu ones.
set(expected_folder "${SOURCE}/tests/golden/expected/menu")
file(GLOB expected RELATIVE "${expected_folder}" "${expected_folder}/*")
file(GLOB data "${SOURCE}/data/*")
file(REMOVE_RECURSE "${RUN}")

function(check_menu label folder)
  foreach(file ${expected})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected_folder}/${file}" "${folder}/${file}"
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "${label}: ${folder}/${file} is missing or differs from the stored one")
    endif()
  endforeach()
endfunction()

function(play label folder)
  execute_process(COMMAND ${EMULATOR} ${ARGN} WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${label}: exit status ${status}: ${out}")
  endif()
endfunction()

# The data and the script in the current folder.
set(here "${RUN}/Mis partidas ñandú")
file(MAKE_DIRECTORY "${here}")
file(COPY ${data} "${SOURCE}/tests/golden/scripts/menu.script" DESTINATION "${here}")
play("current folder" "${here}" "${PROGRAM}" --script "${here}/menu.script")
check_menu("current folder" "${here}")

# The data beside the program, which is in such a folder too, played from an empty folder.
set(program_folder "${RUN}/Juegos Ñ/Marvolantica é")
set(empty "${RUN}/vacío ü")
file(MAKE_DIRECTORY "${program_folder}" "${empty}")
file(COPY "${PROGRAM}" ${data} DESTINATION "${program_folder}")
get_filename_component(program_name "${PROGRAM}" NAME)
play("beside the program" "${empty}" "${program_folder}/${program_name}" --script "${here}/menu.script")
check_menu("beside the program" "${empty}")

# --data names such a folder, relative to the current one.
set(out "${RUN}/salida ø")
file(MAKE_DIRECTORY "${out}")
play("--data" "${out}" "${PROGRAM}" --data "../Mis partidas ñandú" --script "../Mis partidas ñandú/menu.script")
check_menu("--data" "${out}")

# The workbench checks the data in such a folder.
play("workbench" "${RUN}" "${SHAPES}" check "${here}")
message(STATUS "played from folders named with a space and letters outside ASCII")
