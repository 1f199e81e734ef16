#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, and
# only what is missing. Needs root (or sudo) when something is missing.
set -euo pipefail

native_packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev valgrind clang
                 libclang-rt-14-dev libcli11-dev nlohmann-json3-dev)
win32_packages=(g++-mingw-w64-i686 wine wine32:i386 googletest)

missing=()
for package in "${native_packages[@]}" "${win32_packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
