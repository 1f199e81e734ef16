#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, and
# only what is missing. With package names as arguments, installs just those
# (scripts/demo.sh does so). Needs root, or sudo, when something is missing;
# without either it says what to run as root and stops.
set -euo pipefail

native_packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev valgrind clang
                 libclang-rt-14-dev libcli11-dev nlohmann-json3-dev)
win32_packages=(g++-mingw-w64-i686 wine wine32:i386 googletest)

if [ $# -gt 0 ]; then
  wanted=("$@")
else
  wanted=("${native_packages[@]}" "${win32_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=false
for package in "${missing[@]}"; do
  case "$package" in *:i386) needs_i386=true ;; esac
done
if "$needs_i386" && dpkg --print-foreign-architectures | grep -qx i386; then
  needs_i386=false
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "install-deps: these packages are missing: ${missing[*]}"
      echo "install-deps: there is no sudo here; please run as root:"
      "$needs_i386" && echo "  dpkg --add-architecture i386"
      echo "  apt-get update"
      echo "  env DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"$needs_i386" && "${as_root[@]}" dpkg --add-architecture i386
"${as_root[@]}" apt-get update -qq
# sudo resets the environment, so the variable goes through env.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
