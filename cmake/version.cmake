# Run at build time (cmake -P): writes OUT from IN with the version and the git description of
# SOURCE_DIR, if it is a checkout. configure_file leaves OUT untouched when nothing changed, so
# an unchanged checkout rebuilds nothing.
set(MARVOLANTICA_GIT_DESCRIPTION "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --always --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result ERROR_QUIET)
  if(result EQUAL 0 AND description)
    set(MARVOLANTICA_GIT_DESCRIPTION " (${description})")
  endif()
endif()
configure_file("${IN}" "${OUT}" @ONLY)
