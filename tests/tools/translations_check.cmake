# Every text that vorn-host's sources mark for translation (tr, N_) is in
# the .po file with a translation that is not empty and not fuzzy, and the
# .po file is well-formed: xgettext finds the texts, msgcmp compares, msgfmt
# checks. Skipped without gettext's tools.
#
# cmake -DSOURCES=<folder> [-DEXTRA=<file>|<file>...] -DPO=<file.po> -DWORK=<folder>
#       -P translations_check.cmake
# EXTRA: files outside SOURCES whose marked texts the program shows.

find_program(XGETTEXT xgettext)
find_program(MSGCMP msgcmp)
find_program(MSGFMT msgfmt)
if(NOT XGETTEXT OR NOT MSGCMP OR NOT MSGFMT)
  message("SKIPPED: gettext's xgettext, msgcmp and msgfmt are missing "
          "(Debian: gettext; scripts/install-deps.sh tests)")
  return()
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h)
if(EXTRA)
  string(REPLACE "|" ";" extra "${EXTRA}")
  foreach(file IN LISTS extra)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is not there")
    endif()
  endforeach()
  list(APPEND sources ${extra})
endif()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=tr --keyword=N_ --keyword=exitMeaning
                        --force-po -o ${WORK}/vorn-host.pot ${sources}
                WORKING_DIRECTORY ${SOURCES} RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${error}")
endif()
execute_process(COMMAND ${MSGFMT} --check -o ${WORK}/check.mo ${PO}
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PO} is not a well-formed .po file:\n${error}")
endif()
execute_process(COMMAND ${MSGCMP} ${PO} ${WORK}/vorn-host.pot
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "texts without a translation in ${PO}:\n${error}")
endif()
file(STRINGS ${WORK}/vorn-host.pot ids REGEX "^msgid ")
list(LENGTH ids count)
message(STATUS "every one of ${count} marked texts has its translation")
