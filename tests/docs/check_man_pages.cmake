# Renders each man page of the build with groff's warnings on; any warning fails but a line that
# could not be stretched or broken to the width (which depends on the terminal, and which
# lintian does not count either). Then renders it
# at several widths: where roff hyphenates a word across two lines, the word must be ordinary
# prose, never an option, a path or a program's name (which the reader would copy wrong).
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff is missing (Debian package groff-base)")
endif()
file(GLOB pages "${PAGES}/*.6")
list(LENGTH pages count)
if(count LESS 3)
  message(FATAL_ERROR "expected the three man pages in ${PAGES}, found ${count}")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GROFF} -t -man -ww -Wbreak -Tutf8 -z "${page}"
    RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}: ${warnings}")
  endif()
  foreach(width 40 47 54 61 68 75 80 90 100)
    execute_process(COMMAND ${GROFF} -t -man -Tutf8 -P-cbou -rLL=${width}n "${page}"
      OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE narrow_width_warnings)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${page}: groff failed at width ${width}")
    endif()
    # A hyphenation break is U+2010 at the end of a line; the word goes on at the next line.
    string(REGEX MATCHALL "[^ \n]*‐\n *[^ \n]*" breaks "${text}")
    foreach(break IN LISTS breaks)
      string(REGEX REPLACE "‐\n *" "" word "${break}")
      string(REGEX REPLACE "^[(\"']+|[.,;:)\"']+$" "" word "${word}")
      if(word MATCHES "[-/.]|marvolantica")
        message(FATAL_ERROR "${page}, ${width} columns: \"${word}\" is hyphenated across two lines")
      endif()
    endforeach()
  endforeach()
endforeach()
message(STATUS "${count} man pages render without a warning, and no literal word is hyphenated")
