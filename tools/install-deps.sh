#!/usr/bin/env bash
# Installs the Debian packages one use of the tree needs: `build` (the
# library and the demo: a compiler, CMake and Ninja), `test` (the suite: also
# Python for the layering check, the test framework, clang for the
# landing-pad fixtures, the Unicode data and the install check's tools) or `bench` (also the benchmark framework and the
# peers), or `fuzz` (clang's fuzzing runtime). As root it runs apt-get;
# otherwise it prints the line to run.
set -euo pipefail
profile=${1:-test}
build=(cmake ninja-build g++)
test=("${build[@]}" python3 clang binutils pkg-config libgtest-dev libgmock-dev unicode-data zlib1g-dev)
case "$profile" in
  build) packages=("${build[@]}") ;;
  test) packages=("${test[@]}") ;;
  bench) packages=("${test[@]}" libbenchmark-dev libfmt-dev libabsl-dev hyperfine) ;;
  fuzz) packages=("${build[@]}" clang libclang-rt-14-dev) ;;
  *) echo "usage: $0 [build|test|bench|fuzz]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "missing packages; run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
