#!/usr/bin/env bash
# Builds the benchmarks and the soak program into build/bench and runs
# them: plugin_benchmarks prints each operation through the plug-in and its
# direct baseline, then the ratios; vorn-soak prints its heap, handle and
# module figures and fails when one grew. Extra arguments go to
# plugin_benchmarks (e.g. --benchmark_filter=port_search).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BENCH_BUILD_DIR:-build/bench}"
repetitions="${BENCH_REPETITIONS:-10}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DVORN_BUILD_BENCHMARKS=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target plugin_benchmarks vorn_soak

# Interleaved repetitions, so a slow spell of the machine falls on both arms.
"$build/bin/plugin_benchmarks" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/plugin_benchmarks.json" --benchmark_out_format=json "$@"
echo
"$build/bin/vorn-soak"
