#!/usr/bin/env bash
# Regenerates the decimal-to-float tables into a temporary file and compares
# them with the committed ones byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$root/tools/num/gen_dec2flt_tables.py" "$out"
if ! cmp -s "$out" "$root/vorx/core/num/dec2flt/tables.inc"; then
  echo "vorx/core/num/dec2flt/tables.inc differs from what tools/num/gen_dec2flt_tables.py generates"
  diff "$root/vorx/core/num/dec2flt/tables.inc" "$out" | head -20
  exit 1
fi
echo "the committed decimal-to-float tables are what the generator gives"
