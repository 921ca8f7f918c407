#!/usr/bin/env bash
# check.sh COMPILER SOURCE_DIR CASE MESSAGE
# The good form of CASE compiles; the bad form fails with MESSAGE in the
# compiler's output.
set -uo pipefail
cxx=$1
src=$2
case_name=$3
message=$4
file=$src/tests/core/fmt/compile_fail/format_strings.cpp
flags=(-std=c++20 -fsyntax-only -I"$src" -DCASE_"$case_name")

if ! good=$("$cxx" "${flags[@]}" "$file" 2>&1); then
  echo "the good form of $case_name does not compile:"
  echo "$good"
  exit 1
fi
if bad=$("$cxx" "${flags[@]}" -DBAD "$file" 2>&1); then
  echo "the bad form of $case_name compiles"
  exit 1
fi
if ! grep -qF -- "$message" <<<"$bad"; then
  echo "the bad form of $case_name fails without saying: $message"
  echo "$bad" | head -40
  exit 1
fi
echo "$case_name: good form compiles, bad form fails with: $message"
