#!/usr/bin/env bash
# Runs every benchmark binary of a build with the flags of
# docs/performance.md, the start-up comparison in alternation, and prints
# the median ratios of the document's rows (tools/bench-ratios.py).
#
#   tools/run-benchmarks.sh [build] [out]     (defaults: build/default, /tmp/perf-run)
#
# Each binary's console output goes to out/NAME.txt and its aggregates to
# out/NAME.json. Single-threaded binaries run pinned to one core at real-time
# priority, two-thread ones on three cores; the eight-thread rows, the
# channels and the contention harness run unpinned. CORES (default 12-14)
# names the cores to pin to; the first of them takes the one-core runs.
set -euo pipefail
build=${1:-build/default}
out=${2:-/tmp/perf-run}
cores=${CORES:-12-14}
one=${cores%%[-,]*}
mkdir -p "$out"
root=$(cd "$(dirname "$0")/.." && pwd)
agg=(--benchmark_report_aggregates_only=true --benchmark_out_format=json)
mix=--benchmark_enable_random_interleaving=true

# run FILE PIN BINARY FLAGS...: PIN is a core list, or - for unpinned.
run() {
  local file=$1 pin=$2 bin=$3
  shift 3
  local cmd=("$build/bench/$bin" "$@" "${agg[@]}" --benchmark_out="$out/$file.json")
  [ "$pin" = - ] || cmd=(chrt -f 50 taskset -c "$pin" "${cmd[@]}")
  echo "${cmd[*]}" | tee -a "$out/commands.txt"
  "${cmd[@]}" >"$out/$file.txt" 2>&1
}

run fmt_bench "$one" fmt_bench --benchmark_min_time=0.5 --benchmark_repetitions=10 $mix
run float_bench "$one" float_bench --benchmark_min_time=0.5 --benchmark_repetitions=10 $mix
run parse_bench "$one" parse_bench --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
run addr_bench "$one" addr_bench --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
for b in time_bench io_error_bench panicking_bench panic_bench platform_strings_bench read_bench; do
  run "$b" "$one" "$b" --benchmark_min_time=0.3 --benchmark_repetitions=15 $mix
done
# The one-thread rows come before the after-a-thread rows: registration order.
run single_thread_bench "$one" single_thread_bench --benchmark_min_time=0.2 --benchmark_repetitions=9
run sync_bench-single "$one" sync_bench '--benchmark_filter=Uncontended|Completed' \
  --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
run sync_bench-threads "$cores" sync_bench --benchmark_filter=PingPong \
  --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
run sync_bench-8threads - sync_bench '--benchmark_filter=Contended8|ReadMostly8' \
  --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
run stdio_bench "$cores" stdio_bench --benchmark_min_time=0.2 --benchmark_repetitions=15 $mix
run thread_bench "$cores" thread_bench --benchmark_min_time=0.1 --benchmark_repetitions=15 $mix
run channel_bench - channel_bench --benchmark_repetitions=5 $mix
echo "$build/bench/mutex_contention_bench 41" | tee -a "$out/commands.txt"
"$build/bench/mutex_contention_bench" 41 >"$out/mutex_contention_bench.txt" 2>&1

cc -O2 "$root/tools/spawn-interleaved.c" -o "$out/spawn-interleaved"
startup=(chrt -f 50 taskset -c "$cores" "$out/spawn-interleaved" 4000)
for p in startup_empty_c startup_empty_vorx startup_empty_c_with_lib startup_empty_rt_start; do
  startup+=("$build/bench/$p")
done
echo "${startup[*]}" | tee -a "$out/commands.txt"
"${startup[@]}" | tee "$out/startup.txt"

# The installed layout: the library found through the loader's cache, not a
# run path. As root, a private copy of the cache is mounted over the
# machine's in a mount namespace of this run only.
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$out/inst/lib"
  cp "$build"/libvorx.so.0.*.* "$out/inst/lib/libvorx.so.0"
  g++ -std=c++20 -O2 -I"$root" "$root/bench/startup/empty_vorx.cpp" -o "$out/inst/empty_vorx_installed" "$out/inst/lib/libvorx.so.0"
  cp /etc/ld.so.cache "$out/inst/ld.so.cache"
  ldconfig -X -C "$out/inst/ld.so.cache" "$out/inst/lib"
  installed="mount --bind $out/inst/ld.so.cache /etc/ld.so.cache && ${startup[*]:0:8} $build/bench/startup_empty_c $out/inst/empty_vorx_installed $build/bench/startup_empty_vorx"
  echo "unshare -m sh -c '$installed'" | tee -a "$out/commands.txt"
  unshare -m sh -c "$installed" | tee "$out/startup-installed.txt"
fi

cat "$out/mutex_contention_bench.txt"
"$root/tools/bench-ratios.py" "$out" | tee "$out/ratios.txt"
