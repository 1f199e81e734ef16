# Fails unless LIBRARY exports exactly the eleven VRN_ entries and its mark,
# VornTracingLibrary (readers/tracing/mark.h). LISTER is the
# command that lists its exports: "objdump -p" for a DLL, "nm -D
# --defined-only" for a shared object.
set(expected VRN_Authenticate VRN_Beep2 VRN_Close VRN_GT_Halt VRN_GT_Reset VRN_Init VRN_Led
             VRN_LoadKey VRN_LookupCard VRN_ReadMefire VRN_WriteMefire VornTracingLibrary)

execute_process(COMMAND ${LISTER} ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the exports of ${LIBRARY}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
set(inNameTable FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(inNameTable TRUE)  # objdump: the names follow, up to a blank line
  elseif(inNameTable AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(inNameTable)
    set(inNameTable FALSE)
  elseif(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")  # nm
  endif()
endforeach()

list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${exported}\nexpected\n  ${expected}")
endif()
