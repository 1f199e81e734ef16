# The rule by which the package test finds the folders a packaged page
# names: each text below, as a page writes it, against the folders it names
# (with `/`; none for a text that names no folder of the host folder).
#
# cmake -P guide_paths_test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/guide_paths.cmake)

set(fence "```")
# Pairs: a text, then the folders it names, apart by spaces; `-` for none.
set(cases
  "the tracing library in `tools\\tracing\\`"                       "tools/tracing"
  "use the tracing library (bin\\tracing\\ThirdInOne.dll, see"      "bin/tracing"
  "`.\\hardware\\<device folder>\\ThirdInOne.dll`"                  "hardware/VORN"
  "lands as img\\P<identity number>.bmp."                           "img"
  "tools\\lib*.dll                  the runtime again"              "tools"
  "run `tools\\vorn-host.exe --root . read --type id`"              "tools"
  "`hardware\\VORN\\config.ini` and `docs\\README.md`"              "hardware/VORN docs"
  "hardware_VORN.dll、tools\\vorn-host.exe 和 docs\\README.txt"    "tools docs"
  "要把结果发给技术支持：tools\\vorn-host.exe"                      "tools"
  "`.\\config.ini` at the top"                                      "-"
  "the file key `project\\hardware_vorn\\hardware_VORN`"            "-"
  "say `C:\\sdk\\vorn-host\\host\\`, or `\\\\server\\share\\`"       "-"
  "`<current folder of the host>\\`"                                "-"
  "`%APPDATA%\\host\\`"                                             "-"
  "`cannot enter root folder …\\???:` from doctor"                 "-"
  "lands in `build\\msvc-win32\\bin\\tracing\\`"                    "-"
  "see `readers/tracing/README.md` and `/tmp/x/一卡通\\hardware/VORN`" "-"
  "| `read --type em\\|mifare\\|id` | the typed read |"             "-"
  "${fence}ini\n[trace]\nlibrary = maker\\ThirdInOne.dll\n${fence}" "-")

set(faults "")
while(cases)
  list(POP_FRONT cases text expected)
  if(expected STREQUAL "-")
    set(expected "")
  endif()
  folders_named("${text}" folders paths)
  list(JOIN folders " " folders)
  if(NOT folders STREQUAL expected)
    string(APPEND faults "\n  '${text}' names '${folders}', not '${expected}'")
  endif()
endwhile()
if(faults)
  message(FATAL_ERROR "folders named in the guide:${faults}")
endif()
