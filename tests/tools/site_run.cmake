# vorn-host as a process, from a site whose root folder is named 一卡通 and
# holds the program in tools\ and the plug-in beside tools\, as the package
# lays it out. Under wine the ANSI code page follows LANG.
#
# PART=cp936 (Windows: LANG=zh_CN.UTF-8; skipped without that locale;
# natively the same checks in UTF-8, in the zh_CN.UTF-8 locale):
#   doctor passes, its --json names the folder in UTF-8 and in English, its
#   text is Chinese, the user's language; the identity read lands the photo;
#   text to a pipe is in the console's code page (936 under wine, UTF-8
#   natively), --output writes UTF-8 with a byte-order mark; in a console (a
#   pseudo-terminal, by script) the reader's name reads "VORN三合一".
# PART=plain:
#   --version with no plug-in beside the program says so and exits 2; under
#   wine in a code page that lacks the folder's characters (LANG=C.UTF-8,
#   code page 1252), --version and doctor say so in plain words.
#
# cmake -DPART=cp936|plain -DRUN_DIR=<folder, emptied first> -DPROGRAM=<vorn-host>
#       -DPLUGIN=<hardware_VORN> -DBIN_DIR=<build bin folder> -DREADER=<simulated
#       ThirdInOne.dll> -DSCENARIO=<scenario.txt> [-DWINE=<wine>] -P site_run.cmake

cmake_minimum_required(VERSION 3.20)

foreach(input PART RUN_DIR PROGRAM PLUGIN BIN_DIR READER SCENARIO)
  if(NOT ${input})
    message(FATAL_ERROR "site_run.cmake needs -D${input}=...")
  endif()
endforeach()

set(chinese_locale zh_CN.UTF-8)
if(WINE AND PART STREQUAL "cp936")
  include(${CMAKE_CURRENT_LIST_DIR}/../support/chinese_locale.cmake)
  vorn_has_chinese_locale(has_chinese_locale)
  if(NOT has_chinese_locale)
    message("SKIPPED: the ${chinese_locale} locale is missing, so wine cannot run in code page "
            "936; generate it (localedef -i zh_CN -f UTF-8 ${chinese_locale}, or "
            "scripts/install-deps.sh)")
    return()
  endif()
endif()

file(REMOVE_RECURSE ${RUN_DIR})
set(site ${RUN_DIR}/一卡通)
# The C++ runtime DLLs shipped beside the modules (MinGW's). The MSVC-ABI
# modules use the system's Visual C++ runtime, which wine always supplies, so
# that build has none to take away below.
file(GLOB runtime ${BIN_DIR}/lib*.dll)
file(GLOB framework ${BIN_DIR}/host_framework.dll)
file(MAKE_DIRECTORY ${site}/img ${site}/tools ${site}/hardware/VORN)
file(COPY ${PLUGIN} ${runtime} ${framework} DESTINATION ${site})
file(COPY ${PROGRAM} ${runtime} ${framework} DESTINATION ${site}/tools)
file(COPY ${READER} ${SCENARIO} DESTINATION ${site}/hardware/VORN)
file(WRITE ${site}/hardware/VORN/config.ini "[Config]\nComBaud=115200\n")
get_filename_component(program_name ${PROGRAM} NAME)

if(WINE)
  # wine takes the folder as a path of its Z: drive.
  string(REPLACE "/" "\\" root "Z:${site}")
  set(run ${CMAKE_COMMAND} -E env LANG=${chinese_locale} ${WINE})
else()
  set(root ${site})
  # The user's language is the locale's: Chinese in this part, else English.
  set(language C.UTF-8)
  if(PART STREQUAL "cp936")
    set(language ${chinese_locale})
  endif()
  set(run ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES LANG=${language})
endif()
set(program ${site}/tools/${program_name})

# Runs the program with the words given; sets out, err and status.
function(run_program)
  execute_process(COMMAND ${run} ${program} ${ARGN} WORKING_DIRECTORY ${RUN_DIR}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  message(STATUS "${program_name} ${ARGN}: exit ${status}\n${out}${err}")
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

function(expect_in text part what)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: '${part}' not in:\n${text}")
  endif()
endfunction()

if(PART STREQUAL "cp936")
  run_program(--json --root ${root} doctor)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "doctor failed on a good site (exit ${status})")
  endif()
  expect_in("${out}" "\"failures\":0,\"warnings\":0" "doctor --json")
  string(REPLACE "\\" "\\\\" json_root "${root}")
  expect_in("${out}" "\"detail\":\"${json_root}\"" "doctor --json names the root in UTF-8")
  expect_in("${out}" "\"check\":\"root folder\"" "doctor --json in English")

  # Text to a pipe, as "vorn-host doctor > doctor.txt" in a Chinese console.
  run_program(--root ${root} doctor)
  set(text "${out}")
  if(WINE)
    file(WRITE ${RUN_DIR}/doctor-936.txt "${out}")
    execute_process(COMMAND iconv -f CP936 -t UTF-8 ${RUN_DIR}/doctor-936.txt
                    OUTPUT_VARIABLE text RESULT_VARIABLE converted)
    if(NOT converted EQUAL 0)
      message(FATAL_ERROR "doctor's text to a pipe is not code page 936:\n${out}")
    endif()
  endif()
  expect_in("${text}" "OK    根文件夹：" "doctor's text in Chinese, in the console's code page")
  expect_in("${text}" "doctor：0 个失败，0 个警告" "doctor's text in Chinese")

  run_program(--root ${root} --output info.txt info)
  file(READ ${RUN_DIR}/info.txt info HEX)
  string(SUBSTRING "${info}" 0 6 mark)
  if(NOT mark STREQUAL "efbbbf")
    message(FATAL_ERROR "--output info.txt has no UTF-8 byte-order mark: ${info}")
  endif()
  file(READ ${RUN_DIR}/info.txt info)
  expect_in("${info}" "名称：VORN三合一\n" "--output writes UTF-8")

  run_program(--lang en --root ${root} read --type id)
  # The photo's name as the plug-in gave it, relative to the host folder.
  set(photo_name "")
  if(out MATCHES "\nphoto: ([^\n]*) \\([^()\n]*\\)\r?\n")
    file(TO_CMAKE_PATH "${CMAKE_MATCH_1}" photo_name)
  endif()
  if(NOT status EQUAL 0 OR photo_name STREQUAL "" OR NOT EXISTS ${site}/${photo_name})
    message(FATAL_ERROR "the identity read did not land the photo in img (exit ${status})")
  endif()

  # A host folder whose plug-in lacks its runtime DLLs: vorn-host's own, in
  # tools\, serve the plug-in in its process, but not in a host's.
  if(WINE AND runtime)
    file(MAKE_DIRECTORY ${RUN_DIR}/runtime-aside)
    foreach(dll IN LISTS runtime)
      get_filename_component(dll_name ${dll} NAME)
      file(RENAME ${site}/${dll_name} ${RUN_DIR}/runtime-aside/${dll_name})
    endforeach()
    run_program(--json --root ${root} doctor)
    expect_in("${out}" "\"status\":\"FAIL\",\"check\":\"hardware_VORN.dll\",\"detail\":\"needs "
              "the plug-in without its runtime")
    foreach(dll IN LISTS runtime)
      get_filename_component(dll_name ${dll} NAME)
      file(RENAME ${RUN_DIR}/runtime-aside/${dll_name} ${site}/${dll_name})
    endforeach()
  endif()

  # A console: script gives the program a pseudo-terminal.
  string(REPLACE ";" " " command "${run} '${program}' --root '${root}' info")
  execute_process(COMMAND script -qec "${command}" /dev/null WORKING_DIRECTORY ${RUN_DIR}
                  OUTPUT_VARIABLE console RESULT_VARIABLE status)
  # The terminal's own controls and line ends are not text.
  string(ASCII 27 escape)
  string(REGEX REPLACE "${escape}\\[[?0-9;]*[A-Za-z]" "" console "${console}")
  string(REPLACE "\r" "" console "${console}")
  message(STATUS "on a terminal: exit ${status}\n${console}")
  expect_in("${console}" "名称：VORN三合一\n" "info on a terminal")
  expect_in("${console}" "  1: 二代身份证\n" "info on a terminal")
  return()
endif()

# A program without the plug-in beside it or above.
set(bare ${RUN_DIR}/bare)
file(COPY ${PROGRAM} ${runtime} ${framework} DESTINATION ${bare})
execute_process(COMMAND ${run} ${bare}/${program_name} --lang en --version OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE status)
message(STATUS "--version without the plug-in: exit ${status}\n${out}${err}")
if(NOT status EQUAL 2)
  message(FATAL_ERROR "--version without the plug-in exits ${status}, not 2")
endif()
expect_in("${err}" "is neither beside this program" "--version without the plug-in")
execute_process(COMMAND ${run} ${bare}/${program_name} --json --version OUTPUT_VARIABLE out
                RESULT_VARIABLE status)
message(STATUS "--json --version without the plug-in: exit ${status}\n${out}")
if(NOT status EQUAL 2)
  message(FATAL_ERROR "--json --version without the plug-in exits ${status}, not 2")
endif()
expect_in("${out}" "\"ok\":false" "--json --version without the plug-in")
expect_in("${out}" "\"version\":null" "--json --version without the plug-in")

if(WINE)
  set(run ${CMAKE_COMMAND} -E env LANG=C.UTF-8 ${WINE})
  set(lacking "has characters that this system's code page")
  run_program(--version)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "--version from a folder that the code page cannot hold exits ${status}")
  endif()
  # Text to a pipe is in the console's code page, which lacks the name:
  # the name comes as '?', the JSON in UTF-8 has it.
  expect_in("${err}" "this program's folder Z:\\" "the program's folder outside the code page")
  expect_in("${err}" "???\\tools ${lacking} (1252)" "the program's folder outside the code page")
  run_program(--json --version)
  expect_in("${out}" "一卡通\\\\tools ${lacking}" "the program's folder outside the code page")
  run_program(--root ${root} doctor)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "doctor in a folder that the code page cannot hold exits ${status}")
  endif()
  expect_in("${out}" "??? ${lacking}" "the root folder outside the code page")
  expect_in("${out}" "or a folder name in code page" "the root folder outside the code page")
  run_program(--json --root ${root} doctor)
  expect_in("${out}" "一卡通 ${lacking}" "the root folder outside the code page, in JSON")
endif()
