#!/usr/bin/env bash
# No file includes a layer above its own. From the bottom up:
#
#   core          neither alloc, std nor the unwinding bridge
#   alloc         neither std nor the unwinding bridge
#   std/sys       no std module above the platform layer
#   panic_unwind  no std module but the platform layer
#
# and none of them includes the umbrella header. Prints each upward include
# and fails when there is one. The argument is the repository root.
set -euo pipefail
root=${1:-.}
cd "$root"

# forbidden <folder> <included paths it may not name> [<the exception to them>]
status=0
forbidden() {
  local folder=$1 pattern=$2 allowed=${3:-^$}
  [ -d "$folder" ] || return 0
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)" "$folder" \
           --include='*.hpp' --include='*.cpp' --include='*.h' --include='*.inc' --include='*.def' \
           --include='*.S' | grep -vE "include[[:space:]]*[\"<]($allowed)" || true)
  if [ -n "$hits" ]; then
    echo "$folder includes a higher layer:"
    echo "$hits"
    status=1
  fi
}

umbrella='vorx/vorx\.hpp'
forbidden vorx/core "vorx/alloc/|vorx/std/|vorx/panic_unwind/|$umbrella"
forbidden vorx/alloc "vorx/std/|vorx/panic_unwind/|$umbrella"
forbidden vorx/std/sys "vorx/std/|$umbrella" "vorx/std/sys/"
forbidden vorx/panic_unwind "vorx/std/|$umbrella" "vorx/std/sys/"

[ $status -eq 0 ] && echo "every include points down or sideways"
exit $status
