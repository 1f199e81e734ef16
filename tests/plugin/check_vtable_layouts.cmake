# Checks the slot order of the reader class's four operation tables in the
# MSVC ABI, as the compiler lays them out (-fdump-vtable-layouts), against
# the tables the host's framework expects: the device table (16 slots), the
# IC reader table (7), the second-generation reader table (5) and the
# IFunction table (1). Fails when a slot moves, appears or goes.
# -DCOMPILER=<clang-cl> "-DFLAGS=<flags>" -DSOURCE_DIR=<dir> -DBINARY_DIR=<dir>
# -DHOST_INCLUDE=<dir holding host/hardware.h> -DNAME=<framework> -DPROBE=<file>
cmake_policy(SET CMP0007 NEW)
separate_arguments(flags WINDOWS_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${COMPILER} ${flags} /std:c++17 /EHsc /c -DNOMINMAX -D_WIN32_WINNT=0x0601
          -I${HOST_INCLUDE} -I${SOURCE_DIR} -I${BINARY_DIR}/generated /Fo${BINARY_DIR}/vtable_layout_probe_${NAME}.obj
          -Xclang -fdump-vtable-layouts -- ${PROBE}
  OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the compiler failed on ${PROBE}:\n${errors}")
endif()

set(class "CCardAccessor_VORN")
set(string "std::string")
set(device_title "'IAny' in 'IInterfaceContainer' in 'IHardware' in 'IHardwareImpl' in '${class}'")
set(device
  "${class}::~${class}() [scalar deleting]"
  "int IHardwareImpl::getInterface(const ${string} &, std::vector<IFunction *> &)"
  "IFunction *IHardwareImpl::getInterface(const ${string} &)"
  "bool IHardware::initialize()"
  "void IHardware::terminate()"
  "bool ${class}::isFunctionEnabled(HW_FUNCTION)"
  "int IHardwareImpl::check()"
  "int IHardwareImpl::repair()"
  "${string} ${class}::getDeviceUniqueID(bool)"
  "bool ${class}::initialize_impl()"
  "void ${class}::terminate_impl()"
  "int ${class}::beep(int)"
  "HW_READER_TYPE ${class}::getHardwareType()"
  "${string} IHardwareImpl::getHardwareName() const"
  "std::map<HW_CARD_TYPE, ${string}> ${class}::getSupportedCardType()"
  "${string} ${class}::getHardwareName()")
set(ic_title "'ItfCardReaderUID' in 'ItfCardReaderIC' in '${class}'")
set(ic
  "${string} ItfCardReaderUID::readUID(std::vector<${string}> &, char *)"
  "int ${class}::read(${string} &, int, bool, const std::uint8_t *, std::uint8_t *, unsigned int, ${string} *)"
  "int ${class}::write(std::uint8_t, ${string} &, int, bool, std::uint8_t *, std::uint8_t *, unsigned int, ${string} *)"
  "int ${class}::password(std::uint8_t, ${string} &, int, bool, std::uint8_t *, std::uint8_t *)"
  "int ${class}::beep(int)"
  "${string} ${class}::getDeviceUniqueID(bool)"
  "${string} ${class}::getErrorInfo(int)")
set(second_title "'ItfCardReaderUID' in 'ItfCardReader2nd' in '${class}'")
set(second
  "${string} ItfCardReaderUID::readUID(std::vector<${string}> &, char *)"
  "bool ${class}::readCard(std::vector<${string}> &, HW_CARD_TYPE, bool, int)"
  "bool ${class}::scanImg(const char *)"
  "${string} ${class}::getTotalFileName() const"
  "${string} ${class}::getHeadFileName() const")
set(function_title "'IAny' in 'IFunction' in 'ItfCardReaderUID' in 'ItfCardReaderIC' in '${class}'")
set(function "${class}::~${class}() [scalar deleting]")

string(REPLACE ";" "\\;" dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
foreach(table device ic second function)
  # The table's block: its title line, then "  N | entry" lines (entry 0 is
  # the type information), with "[this adjustment ...]" notes between.
  set(title "VFTable for ${${table}_title} (")
  set(found "")
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(inside)
      if(line MATCHES "^ +([0-9]+) \\| (.*)$")
        if(NOT CMAKE_MATCH_1 EQUAL 0)
          list(APPEND found "${CMAKE_MATCH_2}")
        endif()
      elseif(NOT line MATCHES "^ +\\[")
        break()
      endif()
    else()
      string(FIND "${line}" "${title}" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endif()
  endforeach()
  if(NOT inside)
    message(FATAL_ERROR "no table ${${table}_title} in the compiler's layout dump")
  endif()
  if(NOT found STREQUAL "${${table}}")
    set(report "")
    list(LENGTH ${table} expected_count)
    list(LENGTH found found_count)
    math(EXPR last "${expected_count} - 1")
    foreach(slot RANGE ${last})
      list(GET ${table} ${slot} expected)
      if(slot LESS found_count)
        list(GET found ${slot} actual)
      else()
        set(actual "(none)")
      endif()
      if(NOT actual STREQUAL expected)
        string(APPEND report "\n  slot ${slot}: ${actual}\n     expected: ${expected}")
      endif()
    endforeach()
    if(found_count GREATER expected_count)
      string(APPEND report "\n  ${found_count} slots, expected ${expected_count}")
    endif()
    message(FATAL_ERROR "the ${table} table of ${class} moved:${report}")
  endif()
endforeach()
