#!/usr/bin/env bash
# Builds the five configurations and runs every suite: native, native under
# AddressSanitizer and UndefinedBehaviorSanitizer, native under
# ThreadSanitizer, and 32-bit Windows under wine twice: MinGW's (win32) and
# the MSVC ABI's (msvc-abi, with the package test).
# Then the Windows demo, the README's first command on a fresh Debian 12
# (as root only), the memory check and the bounded fuzzing, when present.
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything: both demos' packages, the MSVC-ABI build's and the tests' own.
scripts/install-deps.sh

export WINEDEBUG=-all
# A private wine prefix, created once, so the run needs no desktop session.
export WINEPREFIX="${WINEPREFIX:-$PWD/build/wine-prefix}"
# No debugger: a crash under wine then fails its test instead of exiting 0.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

for preset in native sanitize tsan win32 msvc-abi; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The Windows demo: the package unpacked and driven under wine, as README.md
# tells people to run it.
echo "=== scripts/demo.sh --win32 ==="
scripts/demo.sh --win32

echo "=== scripts/fresh-system-demo.sh: bash scripts/demo.sh on a fresh Debian 12 ==="
scripts/fresh-system-demo.sh

for extra in scripts/memcheck.sh scripts/fuzz.sh; do
  if [ -x "$extra" ]; then
    echo "=== $extra ==="
    "$extra"
  fi
done
echo "=== scripts/bench.sh, one short repetition ===" && BENCH_QUICK=1 scripts/bench.sh
echo "All suites passed."
