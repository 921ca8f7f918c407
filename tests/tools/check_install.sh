#!/usr/bin/env bash
# Installs into a temporary prefix and builds a consumer against it twice:
# through pkg-config (in GNU mode, as users often compile) and through CMake's
# find_package.
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null

# Installed headers never spell the macros that GNU mode defines.
if grep -rnwE 'unix|linux' "$work/prefix/include/vorx"; then
  echo "an installed header names unix or linux"; exit 1
fi

consumer=$src/tests/tools/install_consumer.cpp
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
g++ -std=gnu++20 $(pkg-config --cflags vorx) "$consumer" -o "$work/pc_consumer" $(pkg-config --libs vorx)
out=$(LD_LIBRARY_PATH=$work/prefix/lib "$work/pc_consumer")
[ "$out" = "installed consumer ok" ] || { echo "pkg-config consumer printed: $out"; exit 1; }

mkdir -p "$work/cmake_consumer"
cat > "$work/cmake_consumer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(consumer CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(vorx REQUIRED)
add_executable(consumer $consumer)
target_link_libraries(consumer PRIVATE vorx::vorx)
CMAKE
cmake -S "$work/cmake_consumer" -B "$work/cmake_consumer/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake_consumer/build" >/dev/null
out=$(LD_LIBRARY_PATH=$work/prefix/lib "$work/cmake_consumer/build/consumer")
[ "$out" = "installed consumer ok" ] || { echo "CMake consumer printed: $out"; exit 1; }
echo "pkg-config and CMake consumers built and ran"
