#!/usr/bin/env bash
# check_std_headers.sh SOURCE_DIR
# The standard containers and strings come into the library only through
# the optional interop header: no other file under vorx/ includes them or
# that header.
set -uo pipefail
src=$1
interop=vorx/core/fmt/impls/std.hpp
cd "$src" || exit 1
bad=$(grep -rlE '#include <(string|vector|optional|span|tuple|iterator|list|map|deque)>|#include "vorx/core/fmt/impls/std.hpp"' vorx |
  grep -vx "$interop")
if [ -n "$bad" ]; then
  echo "standard containers or the interop header included outside $interop:"
  echo "$bad"
  exit 1
fi
echo "only $interop includes the standard containers"
