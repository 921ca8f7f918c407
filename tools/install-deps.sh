#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need. As root
# it runs apt-get; otherwise it prints the line to run.
set -euo pipefail
packages=(cmake ninja-build g++ clang binutils pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev libabsl-dev
          unicode-data zlib1g-dev hyperfine)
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
