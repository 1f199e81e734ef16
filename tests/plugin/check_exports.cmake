# Checks the plug-in module's export table: the whole reader class, and
# nothing of the registrar or the plug-in's internals.
# -DDUMP_TOOL=<objdump or nm> -DDUMP_ARGS=<args> -DMODULE=<file>
separate_arguments(args UNIX_COMMAND "${DUMP_ARGS}")
execute_process(COMMAND ${DUMP_TOOL} ${args} ${MODULE}
                OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${DUMP_TOOL} failed on ${MODULE}")
endif()

set(required
  _ZN18CCardAccessor_VORNC1Ev _ZN18CCardAccessor_VORND1Ev _ZN18CCardAccessor_VORND0Ev
  _ZTV18CCardAccessor_VORN _ZTI18CCardAccessor_VORN
  CCardAccessor_VORN17isFunctionEnabled CCardAccessor_VORN17getDeviceUniqueID
  CCardAccessor_VORN15initialize_impl CCardAccessor_VORN14terminate_impl
  CCardAccessor_VORN4beep CCardAccessor_VORN15getHardwareType
  CCardAccessor_VORN20getSupportedCardType CCardAccessor_VORN15getHardwareName
  CCardAccessor_VORN4read CCardAccessor_VORN5write CCardAccessor_VORN8password
  CCardAccessor_VORN12getErrorInfo CCardAccessor_VORN8readCard CCardAccessor_VORN7scanImg
  CCardAccessor_VORN16getTotalFileName CCardAccessor_VORN15getHeadFileName)
foreach(name IN LISTS required)
  string(FIND "${table}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${MODULE} does not export ${name}")
  endif()
endforeach()

# The registrar and the plug-in's own namespace stay hidden.
foreach(name REGISTER_VORN_ALL _ZN4vorn _ZNK4vorn)
  string(FIND "${table}" "${name}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${MODULE} exports ${name}")
  endif()
endforeach()
