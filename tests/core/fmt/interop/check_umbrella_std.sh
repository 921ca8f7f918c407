#!/usr/bin/env bash
# check_umbrella_std.sh SOURCE_DIR
# The umbrella header formats the standard strings and containers whichever
# way a file orders its includes, beside the interop header or without it,
# with g++ and clang++, in standard and GNU mode and in the standard
# library's debug mode, warning-free.
set -uo pipefail
src=$1
file=$src/tests/core/fmt/interop/umbrella_std.cpp
warnings=(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
failed=0
check() {
  # shellcheck disable=SC2086  # the flag lists split on purpose
  if ! out=$("$@" "${warnings[@]}" -I"$src" -fsyntax-only "$file" 2>&1); then
    echo "fails: $*"
    echo "$out" | head -30
    failed=1
  fi
}
for cxx in g++ clang++; do
  for mode in "" -D_GLIBCXX_DEBUG; do
    for order in "" -DSTD_FIRST -DWITH_INTEROP "-DWITH_INTEROP -DINTEROP_FIRST" "-DSTD_FIRST -DWITH_INTEROP"; do
      # shellcheck disable=SC2086
      check "$cxx" -std=c++20 $mode $order
    done
  done
  check "$cxx" -std=gnu++20
  check "$cxx" -std=gnu++20 -DSTD_FIRST
done
[ "$failed" = 0 ] && echo "the standard types format through the umbrella header in every include order and mode"
exit "$failed"
