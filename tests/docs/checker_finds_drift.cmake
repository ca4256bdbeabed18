# The document checker on a document that drifted in every way it checks: each fault is named.
execute_process(COMMAND bash "${SOURCE}/tests/docs/check-documents.sh" "${SOURCE}" "${BUILD}"
                        "${SOURCE}/tests/docs/fixtures/drifted.md"
  RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the checker passed a drifted document (status ${status}):\n${report}")
endif()
foreach(expected
    "link to docs/guide.md: no such file" "link to #settings: no such heading"
    "scripts/web.sh: no such script" "scripts/test.sh has no option --quick"
    "scripts/deps.sh has no task wasm" "marvolantica has no option --pause-on-blur"
    "marvolantica-headless has no option --speed" "marvolantica-shapes has no command draw"
    "man marvolantica-editor: no such man page" "no preset testing"
    "data/missions.zel: no such file" "no build folder build-test"
    "MARVOLANTICA_TURBO: no such CMake option" "FROBNICATE: no script or program reads it")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not report \"${expected}\":\n${report}")
  endif()
endforeach()
