#!/usr/bin/env bash
# Builds the whole tree with the fuzz preset (clang, build/fuzz: the plug-in
# and its programs as well as the libFuzzer targets) and runs each target
# for FUZZ_SECONDS (default 60) on a copy of its seed corpus, with its
# dictionary when it has one, one per core at once (FUZZ_JOBS). Every seed is run first, so the regression inputs in the
# corpus are replayed at every run. Fails when a target finds a property
# broken, a crash, a leak, a sanitizer report or a hang; the input that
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

# Runs one target for its time; its output goes to its own log.
fuzz_target() {
  local target="$1"
  # The fuzzer adds what it finds to its corpus: never the seeds in the repo.
  local corpus="$work/$target"
  cp -r "$source_dir/fuzz/corpus/$target" "$corpus"
  local artifacts="$build/artifacts/$target"
  mkdir -p "$artifacts" "$work/tmp-$target"
  local options=(-max_total_time="$seconds" -timeout="$unit_timeout" -print_final_stats=1
                 -artifact_prefix="$artifacts/")
  local dictionary="$source_dir/fuzz/dict/$target.dict"
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  # The targets' own host folders go into the work folder as well.
  TMPDIR="$work/tmp-$target" "$build/bin/$target" "${options[@]}" "$corpus" \
    >"$work/$target.log" 2>&1
}

# Says how a finished target went; fails for a target that found something.
report_target() {
  local target="$1" status="$2"
  echo "=== $target: ${seconds}s ==="
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/$target.log"
    echo "$target failed; the input is in $build/artifacts/$target/" >&2
    return 1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$work/$target.log" || true
  grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$target.log" | tail -n 1 || true
}

# One target per core at a time, four at most (FUZZ_JOBS to choose): each
# still gets its full time, and the run takes a fraction of the sum. Four
# keep the targets' memory (up to libFuzzer's 2 GB each) within a machine's.
cores="$(nproc)"
jobs="${FUZZ_JOBS:-$((cores < 4 ? cores : 4))}"
failed=0
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for target in "${batch[@]}"; do
    fuzz_target "$target" &
    pids+=("$!")
  done
  for i in "${!batch[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report_target "${batch[$i]}" "$status" || failed=1
  done
  [ "$failed" -eq 0 ] || exit 1
done
echo "Fuzzing passed."
