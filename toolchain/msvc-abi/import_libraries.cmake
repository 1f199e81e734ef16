# Makes the import libraries of the Windows DLLs that the MSVC-ABI build
# links against, from wine's PE DLLs: the export names from each DLL, with
# the stdcall and fastcall decorations (name@bytes) that only wine's
# lib<name>.a records, as a .def file for llvm-dlltool.
#
# cmake -DDLLTOOL=... -DREADOBJ=... -DNM=... -DWINE_DLL_DIR=... -DOUTPUT_DIR=...
#       "-DMODULES=kernel32;user32;..." -P import_libraries.cmake

foreach(var DLLTOOL READOBJ NM WINE_DLL_DIR OUTPUT_DIR MODULES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "import_libraries.cmake: ${var} is not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUTPUT_DIR})

foreach(module IN LISTS MODULES)
  set(dll ${WINE_DLL_DIR}/${module}.dll)
  if(NOT EXISTS ${dll})
    message(FATAL_ERROR "no ${dll}: install wine's development files "
                        "(bash scripts/install-deps.sh msvc-abi)")
  endif()
  execute_process(COMMAND ${READOBJ} --coff-exports ${dll} OUTPUT_VARIABLE exports
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${READOBJ} could not read ${dll}")
  endif()
  string(REGEX MATCHALL "Name: [^\n]+" names "${exports}")

  # name -> name@bytes, from the __imp_ symbols of wine's import archive.
  set(decorated "")
  set(archive ${WINE_DLL_DIR}/lib${module}.a)
  if(EXISTS ${archive})
    execute_process(COMMAND ${NM} ${archive} OUTPUT_VARIABLE symbols ERROR_QUIET)
    string(REGEX MATCHALL "__imp_[_@][A-Za-z0-9_]+@[0-9]+" decorated "${symbols}")
  endif()
  foreach(symbol IN LISTS decorated)
    # One underscore of the two: the import prefix's and the C prefix that
    # a stdcall name carries (CMake's REPLACE would strip every leading one).
    string(REGEX REPLACE "^__imp__?(.*)$" "\\1" symbol "${symbol}")
    string(REGEX REPLACE "^@?([A-Za-z0-9_]+)@[0-9]+$" "\\1" plain "${symbol}")
    set(stdcall_${plain} ${symbol})
  endforeach()

  set(lines "")
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "^Name: " "" name "${entry}")
    string(STRIP "${name}" name)
    if(name STREQUAL "")
      continue()
    endif()
    if(DEFINED stdcall_${name})
      string(APPEND lines "  ${stdcall_${name}}\n")
    else()
      string(APPEND lines "  ${name}\n")
    endif()
  endforeach()
  set(def ${OUTPUT_DIR}/${module}.def)
  file(WRITE ${def} "LIBRARY ${module}.dll\nEXPORTS\n${lines}")
  execute_process(COMMAND ${DLLTOOL} -m i386 -k -d ${def} -l ${OUTPUT_DIR}/${module}.lib
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${DLLTOOL} could not make ${module}.lib")
  endif()
endforeach()
