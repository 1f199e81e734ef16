# vorn-host-check's exit status: 1, with a failed line, when a check failed
# (here: no plug-in at the path given); 2 when it cannot run (one file).
# -DPROGRAM=<vorn-host-check> -DREADER=<simulated ThirdInOne.dll> -DEMULATOR=<wine or empty>
function(expect_status status)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} --lang en ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL "${status}")
    message(FATAL_ERROR "exit ${result}, not ${status}, for: ${ARGN}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

expect_status(1 ${CMAKE_CURRENT_LIST_DIR}/no-such-plugin.dll ${READER})
if(NOT out MATCHES "\\[FAILED\\] The plug-in [^\n]*no-such-plugin.dll loaded")
  message(FATAL_ERROR "no failed load line:\n${out}")
endif()
if(NOT out MATCHES "1 of 1 checks failed")
  message(FATAL_ERROR "no summary of the failure:\n${out}")
endif()
expect_status(2 ${READER})
