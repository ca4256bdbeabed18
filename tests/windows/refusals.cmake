cmake_minimum_required(VERSION 3.25)
# Writes that must be refused on Windows as on Linux, with the same message and exit status 2: a
# folder, the devices NUL, CON, COM1 and a name Windows keeps for one (nul.txt).
file(REMOVE_RECURSE "${RUN}")
file(MAKE_DIRECTORY "${RUN}/folder")
file(WRITE "${RUN}/kept.txt" "kept\n")
foreach(case "shot|folder|is a folder" "text|NUL|is a device" "shot|CON|is a device" "text|COM1|is a device"
             "shot|nul.txt|is a device")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 command)
  list(GET case 1 name)
  list(GET case 2 kind)
  file(WRITE "${RUN}/refused.script" "${command} ${name}\n")
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --script refused.script WORKING_DIRECTORY "${RUN}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out INPUT_FILE "${RUN}/kept.txt")
  set(message "cannot write ${name}: ${kind}, not a regular file; nothing was written")
  string(FIND "${out}" "${message}" at)
  if(NOT status EQUAL 2 OR at EQUAL -1)
    message(FATAL_ERROR "${command} ${name}: exit status ${status}, said: ${out}(wanted status 2 and \"${message}\")")
  endif()
endforeach()
# A file is replaced whole, and nothing is left beside it.
file(WRITE "${RUN}/replace.script" "text kept.txt\n")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --script replace.script WORKING_DIRECTORY "${RUN}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(READ "${RUN}/kept.txt" text)
string(LENGTH "${text}" length)
file(GLOB left RELATIVE "${RUN}" "${RUN}/.*")
if(NOT status EQUAL 0 OR length LESS 6075 OR left)
  message(FATAL_ERROR "text over a file: status ${status} (${out}), ${length} bytes, left beside it: ${left}")
endif()
message(STATUS "refused as on Linux")
