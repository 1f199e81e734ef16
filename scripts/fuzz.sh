#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each one
# for FUZZ_SECONDS (default 60) on a copy of its seed corpus, with its
# dictionary when it has one. Every seed is run first, so the regression
# inputs in the corpus are replayed at every run. Fails on the first
# property broken, crash, leak, sanitizer report or hang; the input that
# caused it is kept in build/fuzz/artifacts/<target>/. FUZZ_TARGETS picks
# targets (space-separated). See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"
all_targets=(fuzz_identity_block fuzz_card_number fuzz_ini_reader fuzz_read_card
             fuzz_tracing_settings fuzz_translation_table fuzz_host_options fuzz_scenario
             fuzz_module_file fuzz_config_fix)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
# One input that runs longer than this counts as a hang.
unit_timeout=10

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVORN_BUILD_FUZZERS=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"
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
