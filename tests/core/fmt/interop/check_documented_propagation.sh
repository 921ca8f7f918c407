#!/usr/bin/env bash
# check_documented_propagation.sh COMPILER SOURCE_DIR
# The way the headers and the README show to pass an error up works for an
# error that moves but does not copy (io::Error): the opening example of
# core/result/result.hpp compiles with it, and no comment or README line
# shows `return r.err()` on a named Result, which copies the error.
set -uo pipefail
cxx=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example: the indented comment lines after the first line of the header.
example=$(sed -n '2,/^\/\/$/p' "$src/vorx/core/result/result.hpp" | sed -n 's|^//   ||p')
if [ -z "$example" ]; then
  echo "no example at the top of vorx/core/result/result.hpp"; exit 1
fi
{
  echo '#include "vorx/vorx.hpp"'
  echo 'using namespace vorx;'
  echo 'using Error = vorx::io::Error;'
  echo 'static_assert(!std::is_copy_constructible_v<Error>);'
  echo 'Result<long, Error> example() {'
  echo "$example"
  echo '  return Ok(long{x});'
  echo '}'
  echo 'int main() { return example().is_ok() ? 0 : 1; }'
} >"$work/example.cpp"
if ! out=$("$cxx" -std=c++20 -I"$src" -fsyntax-only "$work/example.cpp" 2>&1); then
  echo "the example of vorx/core/result/result.hpp does not compile with a move-only error:"
  cat -n "$work/example.cpp"
  echo "$out" | grep -E 'error' | head -10
  exit 1
fi

if bad=$(cd "$src" && grep -rnE '//.*return [A-Za-z_][A-Za-z0-9_]*\.err\(\)' vorx;
         grep -nE 'return [A-Za-z_][A-Za-z0-9_]*\.err\(\)' README.md | sed 's/^/README.md:/'); then
  echo "documented: return of err() on a named Result, which copies the error:"
  echo "$bad"
  exit 1
fi
echo "the documented forms pass a move-only error up"
