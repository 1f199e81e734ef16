#!/usr/bin/env bash
# The demo: reads the EM card, the Mifare card and the identity card that
# demo/hardware/VORN/scenario.txt puts on the simulated reader, through the
# plug-in and the reference host program vorn-host. Exits non-zero when a
# read fails or the identity photo is missing. Works on a fresh Debian 12
# machine: it installs what it needs (and only what is missing).
#
#   bash scripts/demo.sh           Linux build: lays out a host folder in
#                                  build/demo-run/ from demo/ and runs
#                                  build/native/bin/vorn-host.
#   bash scripts/demo.sh --win32   Windows build: makes the package
#                                  build/msvc-abi/hardware_VORN-<version>-win32.zip
#                                  (the MSVC-ABI modules, as sites get them),
#                                  unpacks it into build/demo-win32/host/, puts
#                                  the simulated reader in and runs the packaged
#                                  tools\vorn-host.exe under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=native
case "${1:-}" in
  "") ;;
  --win32) mode=win32 ;;
  *)
    echo "usage: bash scripts/demo.sh [--win32]" >&2
    exit 2
    ;;
esac

card_types=(em mifare id)
scenario=demo/hardware/VORN/scenario.txt

install_missing_packages() {
  local purposes=(demo)
  [ "$mode" = win32 ] && purposes+=(win32-demo msvc-abi)
  scripts/install-deps.sh "${purposes[@]}"
}

run_native() {
  local build_dir=build/native
  local run_dir=build/demo-run
  local device_dir="$run_dir/hardware/VORN"
  cmake --preset native
  cmake --build --preset native --target hardware_VORN vorn_simulated_reader vorn_host_tool

  # A fresh host folder: the device folder with its settings, its cards and
  # the simulated ThirdInOne.dll.
  rm -rf "$run_dir"
  mkdir -p "$run_dir"
  cp -R demo/. "$run_dir/"
  cp "$build_dir/bin/simulated/ThirdInOne.dll" "$device_dir/"

  local status=0 output photo=""
  for type in "${card_types[@]}"; do
    echo
    # In English whatever the locale, so that the photo's line is known.
    echo "\$ vorn-host --lang en --root $run_dir read --type $type"
    local failed=0
    output="$("$build_dir/bin/vorn-host" --lang en --root "$run_dir" read --type "$type")" || failed=1
    echo "$output"
    if [ "$failed" = 1 ]; then
      echo "demo: the $type read failed" >&2
      status=1
    fi
    # The photo's name as the plug-in gave it, relative to the host folder.
    photo="${photo:-$(sed -n 's/^photo: \(.*\) ([^()]*)$/\1/p' <<<"$output")}"
  done

  echo
  if [ -z "$photo" ]; then
    echo "demo: no read named an identity photo" >&2
    status=1
  elif [ -f "$run_dir/$photo" ]; then
    echo "identity photo: $run_dir/$photo ($(wc -c <"$run_dir/$photo") bytes)"
  else
    echo "demo: no identity photo at $run_dir/$photo" >&2
    status=1
  fi
  return "$status"
}

run_win32() {
  local build_dir=build/msvc-abi
  export WINEDEBUG="${WINEDEBUG:--all}"
  # A private wine prefix, created once, so the run needs no desktop session.
  export WINEPREFIX="${WINEPREFIX:-$PWD/build/wine-prefix}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
  cmake --preset msvc-abi
  # The package's modules and the simulated reader, not the suites.
  cmake --build --preset msvc-abi --target vorn_package vorn_simulated_reader

  local package
  package="$(ls -t "$build_dir"/hardware_VORN-*-win32.zip | head -n 1)"
  # The same steps as the package test of the msvc-abi suites.
  cmake -DPACKAGE="$package" -DRUN_DIR=build/demo-win32 \
        -DREADER="$build_dir/bin/simulated/ThirdInOne.dll" -DSCENARIO="$scenario" \
        -DWINE="$(command -v wine)" -DOBJDUMP="$(command -v llvm-objdump-14)" \
        -P tests/deploy/package_run.cmake
}

install_missing_packages
"run_$mode"
