#!/usr/bin/env bash
# Regenerates the Unicode tables into a temporary file and compares them with
# the committed ones byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$root/tools/unicode/gen_tables.py" /usr/share/unicode "$out"
if ! cmp -s "$out" "$root/vorx/core/unicode/unicode_data.cpp"; then
  echo "vorx/core/unicode/unicode_data.cpp differs from what tools/unicode/gen_tables.py generates"
  diff "$root/vorx/core/unicode/unicode_data.cpp" "$out" | head -20
  exit 1
fi
echo "the committed Unicode tables are what the generator gives"
