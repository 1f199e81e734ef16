# vorn-host-check on a plug-in with one behaviour broken: it exits 1, and
# each check named fails.
# -DPROGRAM=<vorn-host-check> -DPLUGIN=<the broken hardware_VORN>
# -DREADER=<simulated ThirdInOne.dll> -DEMULATOR=<wine or empty>
# -DFAILED=<the start of each check's sentence that must fail, "|" between>
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --lang en ${PLUGIN} ${READER}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result STREQUAL "1")
  message(FATAL_ERROR "exit ${result}, not 1, on ${PLUGIN}:\n${out}${err}")
endif()
string(REPLACE "|" ";" failed "${FAILED}")
foreach(check IN LISTS failed)
  string(FIND "${out}" "[FAILED] ${check}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no failed check \"${check}\" on ${PLUGIN}:\n${out}")
  endif()
endforeach()
