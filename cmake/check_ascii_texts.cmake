# Fails when a C++ source of a module whose texts reach the host as code page
# 936 holds a non-ASCII character outside its comments: such a literal would
# be built in the compiler's execution character set (UTF-8 for most). Its
# text belongs in the module's table (cmake/CodePage936Texts.cmake).
#
# cmake -DFILES=<file;...> [-DSTAMP=<file, touched when all pass>] -P check_ascii_texts.cmake

set(failures "")
foreach(file IN LISTS FILES)
  file(READ ${file} code)
  # Comments go first: "/* ... */", then "// ..." to the end of the line.
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" code "${code}")
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  if(code MATCHES "[^\t\r\n -~]+")
    string(APPEND failures "\n  ${file}: \"${CMAKE_MATCH_0}\"")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "non-ASCII text outside comments; put it in the module's texts table:"
                      "${failures}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
