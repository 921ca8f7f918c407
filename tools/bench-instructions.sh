#!/usr/bin/env bash
# Instructions per iteration of Google Benchmark functions, counted by
# callgrind: unlike times they do not move with the load of the machine, and
# this VM has no hardware counters for `perf stat`.
#
#   tools/bench-instructions.sh build/default/bench/fmt_bench 'u64_(vorx_write|fmt_format_to_compile)/0'
#
# Counts every instruction of each benchmark function (what it calls
# included) over all the runs the library makes, estimation runs included,
# and divides by their iterations. Both arguments of a function that matches
# are summed, so filter on one argument at a time.
set -euo pipefail
binary=$1
filter=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
log=$(valgrind --tool=callgrind --callgrind-out-file="$out" "$binary" --benchmark_filter="$filter" \
  --benchmark_min_time=0.05 --v=2 2>&1)
annotated=$(callgrind_annotate --threshold=100 --inclusive=yes "$out" 2>/dev/null)
for fn in $(sed -n 's/.*Running \([^ /]*\).* for .*/\1/p' <<<"$log" | sort -u); do
  iterations=$(sed -n "s|.*Running $fn/[^ ]* for \([0-9]*\)|\1|p; s|.*Running $fn for \([0-9]*\)|\1|p" <<<"$log" | paste -sd+ | bc)
  ir=$(grep -E "\.cpp:(\(anonymous namespace\)::)?$fn\(" <<<"$annotated" | grep -v '\[' | head -1 | awk '{gsub(",", "", $1); print $1}')
  printf '%s: %.1f instructions per iteration (%s over %s)\n' "$fn" "$(bc -l <<<"$ir / $iterations")" "$ir" "$iterations"
done
