#!/usr/bin/env bash
# Installs into a temporary prefix and builds a consumer against it: through
# pkg-config with g++ and with clang++, in GNU and in standard C++20 mode, the
# warnings users turn on made errors (the installed headers are warning-free
# under them), and through CMake's find_package (the target alone asks for
# C++20). Neither consumer is told where the library is at run time: what
# pkg-config and the CMake package give must be enough.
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

# Installed headers include no operating-system header: only the C headers
# of the language itself, and nothing from the system's own (the platform
# layer's headers are not installed).
if grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]+\.h>' "$work/prefix/include/vorx" |
    grep -vE '<(stddef|stdint|string|stdlib|unwind)\.h>'; then
  echo "an installed header includes an operating-system header"; exit 1
fi
# Nor do they bring in the system's names some other way: a program that
# includes everything still sees none of the clock, thread, descriptor,
# signal and socket names until it includes their headers itself.
cat > "$work/no_os_names.cpp" <<'CPP'
#include "vorx/vorx.hpp"
#if defined(CLOCK_MONOTONIC) || defined(PTHREAD_STACK_MIN) || defined(O_CLOEXEC) || defined(SIGPIPE) || \
    defined(AF_INET) || defined(POLLNVAL)
#error "an installed header brought in an operating-system header"
#endif
int main() {}
CPP

consumer=$src/tests/tools/install_consumer.cpp
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
warnings="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror"
for cxx in g++ clang++; do
  for std in gnu++20 c++20; do
    # shellcheck disable=SC2086  # the flag lists split on purpose
    "$cxx" -std=$std $warnings $(pkg-config --cflags vorx) -fsyntax-only "$work/no_os_names.cpp" ||
      { echo "the installed headers bring in operating-system names under $cxx -std=$std"; exit 1; }
    # shellcheck disable=SC2086
    "$cxx" -std=$std $warnings $(pkg-config --cflags vorx) "$consumer" -o "$work/pc_consumer" $(pkg-config --libs vorx) ||
      { echo "the consumer does not build cleanly with $cxx -std=$std"; exit 1; }
    # No LD_LIBRARY_PATH: the flags pkg-config gives make the program find the library.
    out=$("$work/pc_consumer")
    [ "$out" = "installed consumer ok" ] || { echo "pkg-config consumer ($cxx -std=$std) printed: $out"; exit 1; }
  done
done

mkdir -p "$work/cmake_consumer"
cat > "$work/cmake_consumer/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(consumer CXX)
find_package(vorx REQUIRED)
add_executable(consumer $consumer)
target_link_libraries(consumer PRIVATE vorx::vorx)
CMAKE
cmake -S "$work/cmake_consumer" -B "$work/cmake_consumer/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/cmake_consumer/build" >/dev/null
out=$("$work/cmake_consumer/build/consumer")
[ "$out" = "installed consumer ok" ] || { echo "CMake consumer printed: $out"; exit 1; }
echo "pkg-config consumers (g++, clang++; GNU and standard mode) and the CMake consumer built and ran"
