#!/usr/bin/env bash
# Runs the native plug-in suites and the demo reads under valgrind memcheck.
# Any memory error, and any definite or indirect leak, fails the run. It
# needs build/native built (scripts/test.sh builds it first); a suite or a
# demo piece that is not there is skipped, and the script says so.
# Logs: build/memcheck/<name>.log (program) and <name>.valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${MEMCHECK_BUILD_DIR:-build/native}/bin"
logs="${MEMCHECK_LOG_DIR:-build/memcheck}"
suites=(host_tests plugin_tests card_records_tests plugin_linked_tests fault_matrix_tests
        host_program_tests tracing_library_tests)
demo_types=(em mifare id)
valgrind_options=(--error-exitcode=1 --leak-check=full
                  --errors-for-leak-kinds=definite,indirect
                  --show-leak-kinds=definite,indirect
                  --num-callers=40)

if ! command -v valgrind >/dev/null 2>&1; then
  echo "memcheck: valgrind is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ ! -d "$bin" ]; then
  echo "memcheck: $bin does not exist; build the native preset first" >&2
  exit 1
fi
rm -rf "$logs"
mkdir -p "$logs"

names=()
pids=()
# Starts one program under valgrind in the background.
start() {
  local name="$1"
  shift
  valgrind "${valgrind_options[@]}" --log-file="$logs/$name.valgrind" "$@" \
    >"$logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
}

# The suites are independent processes, each in its own temporary folders:
# they run side by side, which keeps the whole check to about a minute.
for suite in "${suites[@]}"; do
  if [ -x "$bin/$suite" ]; then
    start "$suite" "$bin/$suite"
  else
    echo "memcheck: skipped $suite: $bin/$suite not built"
  fi
done

# The demo as scripts/demo.sh lays it out: a copy of demo/ with the
# simulated reader in its device folder, read by vorn-host.
demo_root=""
if [ ! -x "$bin/vorn-host" ]; then
  echo "memcheck: skipped the demo: $bin/vorn-host not built"
elif [ ! -d demo/hardware/VORN ]; then
  echo "memcheck: skipped the demo: no demo/hardware/VORN"
elif [ ! -f "$bin/simulated/ThirdInOne.dll" ]; then
  echo "memcheck: skipped the demo: no simulated reader in $bin/simulated"
else
  demo_root="$(mktemp -d)"
  trap 'rm -rf "$demo_root"' EXIT
  cp -R demo/. "$demo_root/"
  cp "$bin/simulated/ThirdInOne.dll" "$demo_root/hardware/VORN/"
  # One after another: the reads share the demo folder.
  demo() {
    local status=0
    for type in "${demo_types[@]}"; do
      valgrind "${valgrind_options[@]}" --log-file="$logs/demo-read-$type.valgrind" \
        "$bin/vorn-host" --root "$demo_root" read --type "$type" \
        >"$logs/demo-read-$type.log" 2>&1 || status=1
    done
    return "$status"
  }
  demo &
  names+=("demo reads")
  pids+=("$!")
fi

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "memcheck: ${names[$i]}: clean"
  else
    echo "memcheck: ${names[$i]}: FAILED" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  for report in "$logs"/*.valgrind; do
    if grep -qE '== (ERROR SUMMARY: [1-9]|.*(definitely|indirectly) lost: [1-9])' "$report"; then
      echo "--- $report" >&2
      tail -n 80 "$report" >&2
    fi
  done
  echo "memcheck failed; logs in $logs/" >&2
  exit 1
fi
echo "Memory check passed."
