# Header-only libraries of the system that the host program and its tests
# use: CLI11 for the command line, nlohmann/json for JSON, stb_image and
# stb_image_write for the card page's photo, and dtl for the unified diff of
# doctor --fix. The plug-in uses none. A private folder under the build
# holds links to just these header trees, so a cross build sees them without
# the rest of the system's include folder.

find_path(VORN_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_path(VORN_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_path(VORN_STB_INCLUDE stb/stb_image.h stb/stb_image_write.h PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_path(VORN_DTL_INCLUDE dtl/dtl.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VORN_CLI11_INCLUDE OR NOT VORN_NLOHMANN_JSON_INCLUDE OR NOT VORN_STB_INCLUDE
   OR NOT VORN_DTL_INCLUDE)
  # The command that installs what the demo needs, these among it.
  message(FATAL_ERROR
          "CLI11, nlohmann/json, stb and dtl are needed: bash scripts/install-deps.sh demo")
endif()
# The headers found, for the test that their packages are in install-deps.sh.
set(VORN_THIRD_PARTY_HEADERS ${VORN_CLI11_INCLUDE}/CLI/CLI.hpp
                             ${VORN_NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp)

set(VORN_THIRD_PARTY_INCLUDE ${PROJECT_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${VORN_THIRD_PARTY_INCLUDE})
set(VORN_TREE_CLI ${VORN_CLI11_INCLUDE}/CLI)
set(VORN_TREE_nlohmann ${VORN_NLOHMANN_JSON_INCLUDE}/nlohmann)
set(VORN_TREE_stb ${VORN_STB_INCLUDE}/stb)
set(VORN_TREE_dtl ${VORN_DTL_INCLUDE}/dtl)
foreach(tree CLI nlohmann stb dtl)
  set(source ${VORN_TREE_${tree}})
  if(NOT EXISTS ${VORN_THIRD_PARTY_INCLUDE}/${tree})
    file(CREATE_LINK ${source} ${VORN_THIRD_PARTY_INCLUDE}/${tree} SYMBOLIC)
  endif()
endforeach()

add_library(vorn_third_party INTERFACE)
# As system headers: their own warnings are not ours.
target_include_directories(vorn_third_party SYSTEM INTERFACE ${VORN_THIRD_PARTY_INCLUDE})
