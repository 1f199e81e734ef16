# The Windows version resource of the shipped modules: FileVersion,
# ProductVersion, FileDescription, ProductName and OriginalFilename, all from
# project(VERSION) and the table at the end of this file.

set(VORN_PRODUCT_NAME hardware_VORN)

# Gives target a version resource describing it as description.
function(vorn_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(VORN_RC_FILETYPE VFT_APP)
  else()
    set(VORN_RC_FILETYPE VFT_DLL)
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  get_target_property(suffix ${target} SUFFIX)
  if(NOT suffix)
    if(type STREQUAL "EXECUTABLE")
      set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
    else()
      set(suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
    endif()
  endif()
  set(VORN_RC_FILE ${name}${suffix})
  set(VORN_RC_INTERNAL_NAME ${name})
  set(VORN_RC_DESCRIPTION "${description}")
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(WIN32)
  vorn_version_resource(hardware_VORN "VORN three-in-one card reader plug-in")
  vorn_version_resource(vorn_tracing_library
                        "VORN reader tracing library (forwards to the maker's ThirdInOne.dll)")
  vorn_version_resource(vorn_host_tool "vorn-host, reference host program for hardware_VORN")
endif()
