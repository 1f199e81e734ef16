# A program's translations are gettext .po files, which translators know,
# built into the program: vorn_gettext_table() turns a .po file into a
# header of byte escapes when CMake configures (editing the file configures
# again), so no .mo file is looked for at run time and every compiler builds
# the texts alike, whatever its execution character set.
#
# vorn_gettext_table(PO <file> HEADER <path under OUTPUT_DIR> NAMESPACE <ns>
#                    [OUTPUT_DIR <dir>])
# writes, in namespace <ns>, "inline constexpr Translation kTranslations[]"
# of {msgid, msgstr} pairs in UTF-8, with the struct Translation. Entries
# marked fuzzy, and the header entry, are left out. An empty msgstr fails
# the configuration: a text without its translation is never built.

include(${CMAKE_CURRENT_LIST_DIR}/ByteLiteral.cmake)

# out: text (UTF-8) as a C++ string literal of its bytes.
function(vorn_utf8_literal text work_file out)
  file(WRITE ${work_file} "${text}")
  file(READ ${work_file} hex HEX)
  file(REMOVE ${work_file})
  vorn_bytes_literal("${hex}" literal)
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()

# out: the text of a .po string's quoted parts, its escapes undone.
function(vorn_po_unescape quoted out)
  string(ASCII 1 backslash)
  string(REPLACE "\\\\" "${backslash}" text "${quoted}")
  string(REPLACE "\\\"" "\"" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\t" "\t" text "${text}")
  string(REPLACE "${backslash}" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(vorn_gettext_table)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PO;HEADER;NAMESPACE;OUTPUT_DIR" "")
  if(NOT arg_OUTPUT_DIR)
    set(arg_OUTPUT_DIR ${PROJECT_BINARY_DIR}/generated)
  endif()
  get_filename_component(po ${arg_PO} ABSOLUTE)
  file(RELATIVE_PATH po_name ${PROJECT_SOURCE_DIR} ${po})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po})
  set(work_file ${CMAKE_CURRENT_BINARY_DIR}/gettext_text)

  # Line by line as a plain string: a list would take ";" and "\" apart.
  file(READ ${po} rest)
  string(APPEND rest "\n\n")  # the last entry ends at a blank line too
  set(body "")
  set(count 0)
  set(field "")
  set(msgid "")
  set(msgstr "")
  set(fuzzy FALSE)
  set(number 0)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line MATCHES "^#,.*fuzzy")
      set(fuzzy TRUE)
    elseif(line MATCHES "^#" )
      # a comment
    elseif(line MATCHES "^msgid \"(.*)\"$")
      set(field msgid)
      set(msgid "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^msgstr \"(.*)\"$")
      set(field msgstr)
      set(msgstr "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\"(.*)\"$")
      if(field STREQUAL "")
        message(FATAL_ERROR "${po_name}:${number}: a string outside msgid and msgstr")
      endif()
      string(APPEND ${field} "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*$")
      if(field STREQUAL "msgstr" AND NOT msgid STREQUAL "" AND NOT fuzzy)
        if(msgstr STREQUAL "")
          message(FATAL_ERROR "${po_name}: \"${msgid}\" has no translation")
        endif()
        vorn_po_unescape("${msgid}" english)
        vorn_po_unescape("${msgstr}" translated)
        # The values go where the translation puts them: each one once.
        string(REGEX MATCHALL "{[1-9]}" wanted "${english}")
        string(REGEX MATCHALL "{[1-9]}" given "${translated}")
        list(SORT wanted)
        list(SORT given)
        if(NOT wanted STREQUAL given)
          message(FATAL_ERROR "${po_name}: the translation of \"${msgid}\" has the "
                              "placeholders ${given}, not ${wanted}")
        endif()
        vorn_utf8_literal("${english}" ${work_file} english_literal)
        vorn_utf8_literal("${translated}" ${work_file} translated_literal)
        string(APPEND body "    {${english_literal},\n     ${translated_literal}},\n")
        math(EXPR count "${count} + 1")
      elseif(NOT field STREQUAL "" AND NOT field STREQUAL "msgstr")
        message(FATAL_ERROR "${po_name}:${number}: a msgid without its msgstr")
      endif()
      set(field "")
      set(msgid "")
      set(msgstr "")
      set(fuzzy FALSE)
    else()
      message(FATAL_ERROR "${po_name}:${number}: not a line of a .po file: ${line}")
    endif()
  endwhile()

  set(content "// Generated from ${po_name} by cmake/GettextTable.cmake. Edit the .po\n")
  string(APPEND content "// file. Each text in English and translated, as UTF-8 bytes.\n"
                        "#pragma once\n\nnamespace ${arg_NAMESPACE} {\n\n"
                        "struct Translation {\n    const char* english;\n    const char* translated;\n};\n\n"
                        "inline constexpr int kTranslationCount = ${count};\n"
                        "inline constexpr Translation kTranslations[${count} + 1] = {\n${body}"
                        "    {nullptr, nullptr}};\n\n}  // namespace ${arg_NAMESPACE}\n")
  # Copied only when it changes, so a configure does not rebuild its users.
  file(WRITE ${work_file}.h "${content}")
  configure_file(${work_file}.h ${arg_OUTPUT_DIR}/${arg_HEADER} COPYONLY)
endfunction()
