#!/usr/bin/env bash
# Installs what a purpose needs on a Debian 12 machine, and only what is
# missing. This is the one list of the project's packages: a new dependency
# is added here, to the purpose that needs it.
#
#   bash scripts/install-deps.sh [PURPOSE...]
#
#   demo        bash scripts/demo.sh: the plug-in, the simulated reader and
#               vorn-host, built natively (the presets configure the suites
#               too, so GoogleTest and Google Benchmark are in it)
#   win32-demo  bash scripts/demo.sh --win32, on top of demo: the MinGW-w64
#               compiler, 32-bit wine and GoogleTest's sources
#   msvc-abi    the msvc-abi preset, on top of win32-demo: clang-cl,
#               lld-link and the LLVM tools (llvm-dlltool, llvm-lib,
#               llvm-rc, llvm-readobj), and wine's headers and PE DLLs
#               (libwine-dev:i386), whose import libraries the build makes
#   tests       bash scripts/test.sh, on top of the demos and msvc-abi:
#               valgrind, clang's fuzzing runtime, git and
#               debootstrap for the fresh-system run (a clone of the
#               commit), the zh_CN.UTF-8 locale (the Windows suites run
#               under code page 936), headless Chromium with a Chinese
#               font, which opens the pages that vorn-host writes, and
#               gettext, whose tools check that every text of vorn-host has
#               its translation
#
# Without a purpose: all four. Needs root, or sudo, when something is
# missing; without either it says what to run as root and stops.
set -euo pipefail

purposes=(demo win32-demo msvc-abi tests)
declare -A packages_for=(
  [demo]="cmake ninja-build g++ libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libstb-dev libdtl-dev"
  [win32-demo]="g++-mingw-w64-i686 wine wine32:i386 googletest"
  [msvc-abi]="clang-tools-14 lld-14 llvm-14 libwine-dev:i386"
  [tests]="valgrind clang libclang-rt-14-dev git debootstrap locales chromium fonts-wqy-microhei gettext"
)
# The locale that the tests purpose generates, as locale.gen names it.
chinese_locale="zh_CN.UTF-8 UTF-8"

wanted_purposes=("$@")
[ ${#wanted_purposes[@]} -gt 0 ] || wanted_purposes=("${purposes[@]}")

wanted=()
needs_locale=false
for purpose in "${wanted_purposes[@]}"; do
  if [ -z "${packages_for[$purpose]+set}" ]; then
    echo "install-deps: unknown purpose '$purpose'; purposes: ${purposes[*]}" >&2
    exit 2
  fi
  read -ra listed <<<"${packages_for[$purpose]}"
  wanted+=("${listed[@]}")
  [ "$purpose" = tests ] && needs_locale=true
done

missing=()
for package in "${wanted[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
# locale -a writes zh_CN.utf8 for zh_CN.UTF-8.
if "$needs_locale" && locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  needs_locale=false
fi
[ ${#missing[@]} -eq 0 ] && ! "$needs_locale" && exit 0

needs_i386=false
for package in "${missing[@]}"; do
  case "$package" in *:i386) needs_i386=true ;; esac
done
if "$needs_i386" && dpkg --print-foreign-architectures | grep -qx i386; then
  needs_i386=false
fi

locale_commands=(
  "sed -i 's/^# *\\($chinese_locale\\)\$/\\1/' /etc/locale.gen"
  "grep -qxF '$chinese_locale' /etc/locale.gen || echo '$chinese_locale' >>/etc/locale.gen"
  "locale-gen"
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      [ ${#missing[@]} -gt 0 ] && echo "install-deps: these packages are missing: ${missing[*]}"
      "$needs_locale" && echo "install-deps: the locale ${chinese_locale%% *} is missing"
      echo "install-deps: there is no sudo here; please run as root:"
      if [ ${#missing[@]} -gt 0 ]; then
        "$needs_i386" && echo "  dpkg --add-architecture i386"
        echo "  apt-get update"
        echo "  env DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
      fi
      if "$needs_locale"; then
        printf '  %s\n' "${locale_commands[@]}"
      fi
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "$needs_i386" && "${as_root[@]}" dpkg --add-architecture i386
  "${as_root[@]}" apt-get update -qq
  # sudo resets the environment, so the variable goes through env.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if "$needs_locale"; then
  echo "Generating the locale ${chinese_locale%% *}"
  for command in "${locale_commands[@]}"; do
    "${as_root[@]}" sh -c "$command"
  done
fi
