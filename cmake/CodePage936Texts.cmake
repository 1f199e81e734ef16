# The texts that the plug-in and the host stand-in hand to a host are code
# page 936 bytes at run time, whatever the compiler's execution character
# set (gcc, clang, clang-cl and cl.exe differ there). Each module keeps its
# texts in one UTF-8 table, and vorn_code_page_936_texts() turns the table
# into a header of byte escapes with iconv when CMake configures; editing the
# table configures again.
#
# Table: one text a line, "Name  text" (the name, then spaces or a tab, then
# the text to the end of the line); "#" starts a comment line.
#
# vorn_code_page_936_texts(TABLE <file> HEADER <path under OUTPUT_DIR>
#                          NAMESPACE <ns> [OUTPUT_DIR <dir>] [ENCODING <name>])
# writes, in namespace <ns>, "inline constexpr char k<Name>[]" per text and
# kEncodingSample, a known character in the same encoding, for the code page
# guard. ENCODING (default CP936) exists so a test can build a header of the
# wrong encoding and show that the guard refuses it.

include(${CMAKE_CURRENT_LIST_DIR}/ByteLiteral.cmake)

find_program(VORN_ICONV iconv)
if(NOT VORN_ICONV)
  message(FATAL_ERROR "iconv not found: it converts the built-in texts to code page 936 "
                      "(Debian: libc-bin; on Windows, e.g. Git for Windows' usr/bin/iconv.exe). "
                      "Set VORN_ICONV to its path.")
endif()

# out: text (UTF-8) as a C++ string literal in encoding.
function(vorn_encoded_literal text encoding work_file out)
  file(WRITE ${work_file}.in "${text}")
  execute_process(COMMAND ${VORN_ICONV} -f UTF-8 -t ${encoding} ${work_file}.in
                  OUTPUT_FILE ${work_file}.out RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "iconv cannot convert \"${text}\" to ${encoding}: ${error}")
  endif()
  file(READ ${work_file}.out hex HEX)
  file(REMOVE ${work_file}.in ${work_file}.out)
  vorn_bytes_literal("${hex}" literal)
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()

function(vorn_code_page_936_texts)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TABLE;HEADER;NAMESPACE;OUTPUT_DIR;ENCODING" "")
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${PROJECT_BINARY_DIR}/generated)
  endif()
  if(NOT arg_ENCODING)
    set(arg_ENCODING CP936)
  endif()
  get_filename_component(table ${arg_TABLE} ABSOLUTE)
  file(RELATIVE_PATH table_name ${PROJECT_SOURCE_DIR} ${table})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  set(work_file ${CMAKE_CURRENT_BINARY_DIR}/code_page_936_text)

  vorn_encoded_literal("加" ${arg_ENCODING} ${work_file} sample)
  string(CONCAT body "// \"加\": the code page guard checks that the texts are code page 936.\n"
           "inline constexpr char kEncodingSample[] = ${sample};\n")
  set(names "")
  # Line by line as a plain string: a list would take ";" and "\" apart.
  file(READ ${table} rest)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      set(line "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    string(REGEX REPLACE "\r$" "" line "${line}")  # a table checked out with CRLF
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)[ \t]+(.+)$")
      message(FATAL_ERROR "${table_name}: \"${line}\" is not \"Name  text\"")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(text "${CMAKE_MATCH_2}")
    if(name IN_LIST names)
      message(FATAL_ERROR "${table_name}: ${name} is named twice")
    endif()
    list(APPEND names ${name})
    vorn_encoded_literal("${text}" ${arg_ENCODING} ${work_file} literal)
    # Quoted, so that a text ending in a backslash does not continue the comment.
    string(APPEND body "\n// \"${text}\"\ninline constexpr char k${name}[] = ${literal};\n")
  endwhile()

  set(content "// Generated from ${table_name} by cmake/CodePage936Texts.cmake.\n")
  string(APPEND content "// Edit the table. The texts as ${arg_ENCODING} bytes, whatever the\n"
                        "// compiler's execution character set.\n#pragma once\n\nnamespace ${arg_NAMESPACE} {\n\n"
                        "${body}\n}  // namespace ${arg_NAMESPACE}\n")
  # Copied only when it changes, so a configure does not rebuild the texts' users.
  file(WRITE ${work_file}.h "${content}")
  configure_file(${work_file}.h ${arg_OUTPUT_DIR}/${arg_HEADER} COPYONLY)
endfunction()
