#!/usr/bin/env bash
# The demo: builds the plug-in, the simulated reader and vorn-host, lays out
# a host folder in build/demo-run/ from demo/, and reads the EM card, the
# Mifare card and the identity card that demo/hardware/VORN/scenario.txt puts
# on the simulated reader. Exits non-zero when a read fails or the identity
# photo is missing. Works on a fresh Debian 12 machine: it installs what it
# needs (and only what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/native
run_dir=build/demo-run
device_dir="$run_dir/hardware/VORN"
targets=(hardware_VORN vorn_simulated_reader vorn_host_tool)
card_types=(em mifare id)
# The native preset configures the test suites too, so GoogleTest is needed.
packages=(cmake ninja-build g++ libgtest-dev)
declare -A package_command=([cmake]=cmake [ninja-build]=ninja [g++]=g++)

install_missing_packages() {
  local missing=()
  for package in "${packages[@]}"; do
    local command="${package_command[$package]:-}"
    if [ -n "$command" ] && command -v "$command" >/dev/null 2>&1; then continue; fi
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "demo: please install as root: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "demo: installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

build_targets() {
  cmake --preset native
  cmake --build --preset native --target "${targets[@]}"
}

# A fresh host folder: the device folder with its settings, its cards and
# the simulated ThirdInOne.dll.
lay_out_run_folder() {
  rm -rf "$run_dir"
  mkdir -p "$run_dir"
  cp -R demo/. "$run_dir/"
  cp "$build_dir/bin/simulated/ThirdInOne.dll" "$device_dir/"
}

install_missing_packages
build_targets
lay_out_run_folder

status=0
for type in "${card_types[@]}"; do
  echo
  echo "\$ vorn-host --root $run_dir read --type $type"
  if ! "$build_dir/bin/vorn-host" --root "$run_dir" read --type "$type"; then
    echo "demo: the $type read failed" >&2
    status=1
  fi
done

identity_number="$(sed -n 's/^id\.number *= *//p' "$device_dir/scenario.txt" | tr -d '\r')"
photo="$run_dir/img/P$identity_number.bmp"
echo
if [ -f "$photo" ]; then
  echo "identity photo: $photo ($(wc -c <"$photo") bytes)"
else
  echo "demo: no identity photo at $photo" >&2
  status=1
fi
exit "$status"
