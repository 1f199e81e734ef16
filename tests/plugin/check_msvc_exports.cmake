# Checks the plug-in module of an MSVC-ABI build as a Visual C++ host links
# it: the export table carries the class's constructor, destructor, every
# operation and the operation tables under their MSVC-decorated names; the
# registrar and the plug-in's internals stay hidden; the module imports no
# MinGW runtime; and its load configuration registers its SafeSEH handlers
# and its /GS cookie (an x86 image without them cannot unwind exceptions).
# -DREADOBJ=<llvm-readobj> -DMODULE=<file>
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND ${READOBJ} --coff-exports --coff-imports --coff-load-config ${MODULE}
                OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${READOBJ} failed on ${MODULE}")
endif()
string(REGEX MATCHALL "Name: [^\n]*" names "${table}")
list(TRANSFORM names REPLACE "^Name: " "")

set(string "?AV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@")
set(string_ref "AAV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@")
set(required
  # constructor, destructor, and the destructor of the virtual base's owner
  "??0CCardAccessor_VORN@@QAE@XZ"
  "??1CCardAccessor_VORN@@UAE@XZ"
  "??_DCCardAccessor_VORN@@QAEXXZ"
  # the four operation tables and the two virtual-base tables
  "??_7CCardAccessor_VORN@@6B@"
  "??_7CCardAccessor_VORN@@6BIFunction@@@"
  "??_7CCardAccessor_VORN@@6BItfCardReaderUID@@ItfCardReaderIC@@@"
  "??_7CCardAccessor_VORN@@6BItfCardReaderUID@@ItfCardReader2nd@@@"
  "??_8CCardAccessor_VORN@@7BItfCardReaderIC@@@"
  "??_8CCardAccessor_VORN@@7BItfCardReader2nd@@@"
  # the operations the class answers
  "?isFunctionEnabled@CCardAccessor_VORN@@UAE_NW4HW_FUNCTION@@@Z"
  "?getDeviceUniqueID@CCardAccessor_VORN@@UAE${string}_N@Z"
  "?initialize_impl@CCardAccessor_VORN@@UAE_NXZ"
  "?terminate_impl@CCardAccessor_VORN@@UAEXXZ"
  "?beep@CCardAccessor_VORN@@UAEHH@Z"
  "?getHardwareType@CCardAccessor_VORN@@UAE?AW4HW_READER_TYPE@@XZ"
  "?getSupportedCardType@CCardAccessor_VORN@@UAE?AV?$map@W4HW_CARD_TYPE@@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@U?$less@W4HW_CARD_TYPE@@@3@V?$allocator@U?$pair@$$CBW4HW_CARD_TYPE@@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@@std@@@3@@std@@XZ"
  "?getHardwareName@CCardAccessor_VORN@@UAE${string}XZ"
  "?read@CCardAccessor_VORN@@UAEH${string_ref}H_NPBEPAEIPAV23@@Z"
  "?write@CCardAccessor_VORN@@UAEHE${string_ref}H_NPAE2IPAV23@@Z"
  "?password@CCardAccessor_VORN@@UAEHE${string_ref}H_NPAE2@Z"
  "?getErrorInfo@CCardAccessor_VORN@@UAE${string}H@Z"
  "?readCard@CCardAccessor_VORN@@UAE_NAAV?$vector@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@V?$allocator@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@std@@@2@@std@@W4HW_CARD_TYPE@@_NH@Z"
  "?scanImg@CCardAccessor_VORN@@UAE_NPBD@Z"
  "?getTotalFileName@CCardAccessor_VORN@@UBE${string}XZ"
  "?getHeadFileName@CCardAccessor_VORN@@UBE${string}XZ")
foreach(name IN LISTS required)
  list(FIND names "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${MODULE} does not export ${name}")
  endif()
endforeach()

foreach(name IN LISTS names)
  if(name MATCHES "REGISTER_VORN_ALL|@vorn@@")
    message(FATAL_ERROR "${MODULE} exports ${name}")
  endif()
  if(name MATCHES "^(libstdc\\+\\+|libgcc|libwinpthread)")
    message(FATAL_ERROR "${MODULE} imports the MinGW runtime module ${name}")
  endif()
endforeach()

foreach(field SecurityCookie SEHandlerTable)
  if(NOT table MATCHES "${field}: 0x[1-9A-F]")
    message(FATAL_ERROR "${MODULE} has no ${field} in its load configuration")
  endif()
endforeach()
if(NOT table MATCHES "SEHandlerCount: [1-9]")
  message(FATAL_ERROR "${MODULE} registers no SafeSEH handler")
endif()
