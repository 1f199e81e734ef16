# The package: `cmake --build --preset win32 --target package` writes
# hardware_VORN-<version>-win32.zip, laid out as a host folder:
#   hardware_VORN.dll and the C++ runtime DLLs it needs, at the top;
#   hardware/VORN/config.ini, every key at its default;
#   img/, where identity photos land;
#   tools/vorn-host.exe with the host stand-in and the runtime DLLs;
#   tools/tracing/ThirdInOne.dll (the tracing library) and tracing.ini;
#   docs/, the integrator's guide, with Windows line ends;
#   README.txt.
# The maker's ThirdInOne.dll is not in it: each site brings its own.
# `cmake --build --preset win32 --target vorn_package` builds only the
# package's modules and writes the ZIP; the target `package` builds every
# suite first.
if(NOT WIN32)
  return()
endif()

set(VORN_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/cmake/package)
if(VORN_MSVC_ABI)
  # The Visual C++ 2015-2022 Redistributable (x86) that a site's host
  # installs holds the runtime; wine's DLLs are not shipped.
  set(VORN_PACKAGE_RUNTIME "")
elseif(MSVC)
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
# The integrator's guide, every page, as Notepad reads it: Windows line
# ends. Read at configure time, so a changed or added page reconfigures.
file(GLOB VORN_GUIDE_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
set(VORN_PACKAGED_GUIDE ${PROJECT_BINARY_DIR}/generated/docs)
file(REMOVE_RECURSE ${VORN_PACKAGED_GUIDE})
foreach(page IN LISTS VORN_GUIDE_PAGES)
  file(READ ${page} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  get_filename_component(name ${page} NAME)
  file(WRITE ${VORN_PACKAGED_GUIDE}/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
endforeach()
install(DIRECTORY ${VORN_PACKAGED_GUIDE}/ DESTINATION docs)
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

# cpack runs the install step, which here builds nothing: the package's own
# target below has built its modules, and `package` has built everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(vorn_package
                  COMMAND ${CMAKE_CPACK_COMMAND} -C $<CONFIG>
                          --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} USES_TERMINAL VERBATIM)
add_dependencies(vorn_package hardware_VORN vorn_host_tool vorn_host vorn_tracing_library)
