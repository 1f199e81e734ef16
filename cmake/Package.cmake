# The package: `cmake --build --preset win32 --target package` writes
# hardware_VORN-<version>-win32.zip, laid out as a host folder:
#   hardware_VORN.dll and the C++ runtime DLLs it needs, at the top;
#   hardware/VORN/config.ini, every key at its default;
#   img/, where identity photos land;
#   tools/vorn-host.exe with the host stand-in and the runtime DLLs;
#   tools/tracing/ThirdInOne.dll (the tracing library) and tracing.ini;
#   README.txt.
# The maker's ThirdInOne.dll is not in it: each site brings its own.
if(NOT WIN32)
  return()
endif()

set(VORN_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/cmake/package)
if(MSVC)
  # Visual C++'s runtime DLLs (msvcp140.dll, vcruntime140.dll), as CMake
  # finds them; installed below, at the top and in tools/.
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS_SKIP TRUE)
  include(InstallRequiredSystemLibraries)
  set(VORN_PACKAGE_RUNTIME ${CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS})
else()
  set(VORN_PACKAGE_RUNTIME ${VORN_RUNTIME_DLLS})
endif()
set(VORN_DEVICE_FOLDER hardware/VORN)

# The modules go in stripped (CPACK_STRIP_FILES): a site needs no debug data.
install(TARGETS hardware_VORN RUNTIME DESTINATION .)
install(FILES ${VORN_PACKAGE_RUNTIME} DESTINATION .)
install(FILES ${VORN_PACKAGE_FILES}/config.ini DESTINATION ${VORN_DEVICE_FOLDER})
install(DIRECTORY DESTINATION img)
install(TARGETS vorn_host_tool vorn_host RUNTIME DESTINATION tools)
install(FILES ${VORN_PACKAGE_RUNTIME} DESTINATION tools)
install(TARGETS vorn_tracing_library LIBRARY DESTINATION tools/tracing)
install(FILES ${VORN_PACKAGE_FILES}/tracing.ini DESTINATION tools/tracing)
configure_file(${VORN_PACKAGE_FILES}/README.txt.in ${PROJECT_BINARY_DIR}/generated/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/generated/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME hardware_VORN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME hardware_VORN-${PROJECT_VERSION}-win32)
# Unpacked, the files are the host folder itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
