#!/usr/bin/env bash
# The cost of including a header: CPU time (user + system) of compiling a
# one-line program that includes it, the median of N runs, beside the peers
# named in docs/performance.md. CPU time rather than wall time, so that the
# figure holds on a loaded machine.
#
#   tools/compile-time.sh [runs] [baseline]    (default 15; needs libfmt-dev)
#
# `baseline` is another copy of the tree (`git archive REV | tar -x -C dir`):
# its umbrella header then joins the same alternation, so that a change is
# measured against its base in one run.
set -euo pipefail
runs=${1:-15}
baseline=${2:+$(cd "$2" && pwd)}
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${CXX:-g++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#include "vorx/vorx.hpp"\nint main() {}\n' >"$work/vorx.cpp"
printf '#include <fmt/format.h>\nint main() {}\n' >"$work/fmt.cpp"
printf '#include <string>\n#include <vector>\nint main() {}\n' >"$work/string_vector.cpp"
printf 'int main() {}\n' >"$work/empty.cpp"

# The runs of the programs alternate, so that a change of the machine's load
# falls on all of them alike.
programs=(vorx fmt string_vector empty)
if [ -n "$baseline" ]; then
  cp "$work/vorx.cpp" "$work/baseline.cpp"
  programs+=(baseline)
fi
declare -A times
for _ in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    include=$root
    [ "$p" = baseline ] && include=$baseline
    t=$({ /usr/bin/time -f "%U %S" "$cxx" -std=c++20 -c -o /dev/null -I"$include" "$work/$p.cpp"; } 2>&1 |
        tail -1 | awk '{ printf "%d", ($1 + $2) * 1000 }')
    times[$p]="${times[$p]:-} $t"
  done
done
median_ms() { printf '%s\n' ${times[$1]} | sort -n | sed -n "$(((runs + 1) / 2))p"; }

vorx=$(median_ms vorx)
fmt=$(median_ms fmt)
sv=$(median_ms string_vector)
empty=$(median_ms empty)
echo "compiler: $($cxx --version | head -1)"
printf '%-28s %6s ms\n' "vorx/vorx.hpp" "$vorx" "<fmt/format.h>" "$fmt" "<string> + <vector>" "$sv" "nothing" "$empty"
awk -v a="$vorx" -v b="$fmt" 'BEGIN { printf "vorx/vorx.hpp / <fmt/format.h> = %.2f\n", a / b }'
if [ -n "$baseline" ]; then
  base=$(median_ms baseline)
  printf '%-28s %6s ms\n' "baseline vorx/vorx.hpp" "$base"
  awk -v a="$base" -v b="$fmt" 'BEGIN { printf "baseline / <fmt/format.h> = %.2f\n", a / b }'
fi
