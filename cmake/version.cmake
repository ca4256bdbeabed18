# Run at build time (cmake -P): writes OUT from IN with the version and the git description of
# SOURCE_DIR, if it is a checkout of its own: a copy unpacked inside another checkout, as the
# Debian package build makes, must not take that checkout's description. USE_GIT=OFF
# (MARVOLANTICA_GIT_VERSION) leaves the description out, as a build from a tarball has none.
set(MARVOLANTICA_GIT_DESCRIPTION "")
if(NOT DEFINED USE_GIT OR USE_GIT)
  find_package(Git QUIET)
endif()
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --always --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE description OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result ERROR_QUIET)
  get_filename_component(source "${SOURCE_DIR}" REALPATH)
  get_filename_component(top "${top}" REALPATH)
  if(result EQUAL 0 AND description AND top STREQUAL source)
    set(MARVOLANTICA_GIT_DESCRIPTION " (${description})")
  endif()
endif()
# Written beside its name and renamed into place, so that nothing ever reads half the file; left
# alone when it is the same, so that an unchanged checkout rebuilds nothing.
configure_file("${IN}" "${OUT}.new" @ONLY)
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
file(READ "${OUT}.new" new)
if(new STREQUAL old)
  file(REMOVE "${OUT}.new")
else()
  file(RENAME "${OUT}.new" "${OUT}")
endif()
