#!/usr/bin/env bash
# Builds the benchmarks and the soak program into build/bench and runs
# them: plugin_benchmarks prints each operation through the plug-in and its
# direct baseline, then the ratios; vorn-soak prints its heap, handle and
# module figures and fails when one grew. Extra arguments go to
# plugin_benchmarks (e.g. --benchmark_filter=port_search).
# BENCH_QUICK=1 makes one short repetition and a tenth of the soak: the
# check that scripts/test.sh runs so the benchmarks cannot break unseen.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_BUILD_DIR:-build/bench}"
repetitions="${BENCH_REPETITIONS:-10}"
min_time=()
soak=()
if [ "${BENCH_QUICK:-0}" = 1 ]; then
  repetitions=1
  min_time=(--benchmark_min_time=0.01)
  soak=(--quick)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DVORN_BUILD_BENCHMARKS=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target plugin_benchmarks vorn_soak
# The benchmark runs in a host folder of its own: every path it is given
# must be absolute.
build="$(cd "$build" && pwd)"

# Interleaved repetitions, so a slow spell of the machine falls on both arms.
"$build/bin/plugin_benchmarks" --benchmark_repetitions="$repetitions" "${min_time[@]}" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/plugin_benchmarks.json" --benchmark_out_format=json "$@"
echo
"$build/bin/vorn-soak" "${soak[@]}"
