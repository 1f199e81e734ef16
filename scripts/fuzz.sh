#!/usr/bin/env bash
# Builds the whole tree with the fuzz preset (clang, build/fuzz: the plug-in
# and its programs as well as the libFuzzer targets) and runs each target
# for FUZZ_SECONDS (default 60) on a copy of its seed corpus, with its
# dictionary when it has one. Every seed is run first, so the regression
# inputs in the corpus are replayed at every run. Fails on the first
# property broken, crash, leak, sanitizer report or hang; the input that
# caused it is kept in build/fuzz/artifacts/<target>/. FUZZ_TARGETS picks
# targets (space-separated). See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build=build/fuzz  # the fuzz preset's
# Every target has its corpus folder, named after it (fuzz/CMakeLists.txt
# refuses one without the other).
all_targets=()
for corpus in fuzz/corpus/*/; do
  all_targets+=("$(basename "$corpus")")
done
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
# One input that runs longer than this counts as a hang.
unit_timeout=10

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The targets work in folders of their own: every path they get is absolute.
build="$(cd "$build" && pwd)"
source_dir="$PWD"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

for target in "${targets[@]}"; do
  # The fuzzer adds what it finds to its corpus: never the seeds in the repo.
  corpus="$work/$target"
  cp -r "$source_dir/fuzz/corpus/$target" "$corpus"
  artifacts="$build/artifacts/$target"
  mkdir -p "$artifacts" "$work/tmp-$target"
  options=(-max_total_time="$seconds" -timeout="$unit_timeout" -print_final_stats=1
           -artifact_prefix="$artifacts/")
  dictionary="$source_dir/fuzz/dict/$target.dict"
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  echo "=== $target: ${seconds}s ==="
  # The targets' own host folders go into the work folder as well.
  if ! TMPDIR="$work/tmp-$target" "$build/bin/$target" "${options[@]}" "$corpus" \
      >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "$target failed; the input is in $artifacts/" >&2
    exit 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$work/$target.log" || true
  grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$target.log" | tail -n 1 || true
done
echo "Fuzzing passed."
