# Runs vorn-soak --quick (SOAK) and compares its handles and modules after
# each phase's first round and at its end with the native table of
# docs/performance.md (GUIDE): the figures the guide writes are the ones a
# run from a terminal shows. Heap bytes and seconds vary from run to run and
# are not compared.
cmake_minimum_required(VERSION 3.20)

set(phase_names "ic polls|identity reads|init cycles")
set(points "first round|end")

execute_process(COMMAND ${SOAK} --quick OUTPUT_VARIABLE run RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "vorn-soak --quick failed:\n${run}")
endif()
string(REGEX MATCHALL "(${phase_names}) +(${points}) +[0-9]+ +[0-9]+ +[0-9]+" measured "${run}")
# The guide counts the handles of a run from a terminal, which has standard
# input, output and error open; a run here may inherit more (the test
# runner's own descriptors), which a listing of the same descriptors shows.
execute_process(COMMAND ls /proc/self/fd OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list the descriptors a run inherits")
endif()
string(REGEX MATCHALL "[0-9]+" listed "${listed}")
list(LENGTH listed inherited)
math(EXPR extra "${inherited} - 1 - 3")  # less the listing's own and the terminal's three

# The guide's first table after "Native (Linux".
file(READ ${GUIDE} guide)
string(FIND "${guide}" "Native (Linux" native)
if(native EQUAL -1)
  message(FATAL_ERROR "${GUIDE} has no native soak table")
endif()
string(SUBSTRING "${guide}" ${native} -1 guide)
string(REGEX MATCHALL "\\| (${phase_names}) \\| (${points}) \\| [0-9]+ \\| [0-9]+ \\| [0-9]+ \\|"
       written "${guide}")
list(LENGTH measured measured_rows)
if(NOT measured_rows EQUAL 6)
  message(FATAL_ERROR "vorn-soak printed ${measured_rows} rows, not 6:\n${run}")
endif()
list(SUBLIST written 0 ${measured_rows} written)

set(wrong "")
foreach(i RANGE 5)
  list(GET measured ${i} row)
  string(REGEX MATCH "(${phase_names}) +(${points}) +[0-9]+ +([0-9]+) +([0-9]+)" _ "${row}")
  math(EXPR handles "${CMAKE_MATCH_3} - ${extra}")
  set(run_figures "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}: ${handles} handles, ${CMAKE_MATCH_4} modules")
  list(GET written ${i} row)
  string(REGEX MATCH "\\| (${phase_names}) \\| (${points}) \\| [0-9]+ \\| ([0-9]+) \\| ([0-9]+) \\|" _
         "${row}")
  set(guide_figures "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}: ${CMAKE_MATCH_3} handles, ${CMAKE_MATCH_4} modules")
  if(NOT run_figures STREQUAL guide_figures)
    string(APPEND wrong "\n  the guide: ${guide_figures}\n  a run:     ${run_figures}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "docs/performance.md's native soak table differs from a run:${wrong}")
endif()
