#!/usr/bin/env bash
# Runs every benchmark of a build and the start-up comparison.
set -euo pipefail
build=${1:-build/default}
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.2
done
hyperfine -N --warmup 200 --runs 3000 \
  "$build/bench/startup_empty_c" "$build/bench/startup_empty_vorx"
