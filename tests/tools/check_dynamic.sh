#!/usr/bin/env bash
# The shared object needs only the C library, the shared unwinder and the
# loader, and exports nothing of the C++ support library.
set -euo pipefail
lib=$1
status=0

needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
for n in $needed; do
  case "$n" in
    libc.so.6|libgcc_s.so.1|ld-linux-x86-64.so.2) ;;
    *) echo "unexpected dependency: $n"; status=1 ;;
  esac
done

exports=$(nm -D --defined-only "$lib" | awk '{print $3}')
# Anything of the C++ support library: its namespaces, the ABI runtime and
# the C++ personality routine.
# The vtables and type records of the library's own exported classes (the
# stream types, which programs derive from or hold) are its surface.
leaks=$(grep -E '^(_ZNSt|_ZSt|_ZNKSt|_ZN9__gnu_cxx|_ZN10__cxxabiv1|_ZTI|_ZTS|_ZTV|__cxa_|__gxx_|_ZdlPv|_Znwm|_ZdaPv|_Znam)' <<<"$exports" |
        grep -Ev '^_ZT[ISV]N4vorx' || true)
if [ -n "$leaks" ]; then
  echo "C++ support library symbols exported:"; echo "$leaks" | head -20; status=1
fi
for sym in __vorx_alloc __vorx_dealloc __vorx_realloc __vorx_alloc_zeroed \
           __vorx_alloc_error_handler __rdl_alloc __rdl_dealloc __rdl_realloc \
           __rdl_alloc_zeroed __rdl_alloc_error_handler __vorx_no_alloc_shim_is_unstable_v2 \
           vorx_begin_unwind vorx_eh_personality vorx_panic __vorx_start_panic \
           __vorx_panic_cleanup __vorx_drop_panic __vorx_foreign_exception __vorx_abort __vorx_try; do
  grep -qx "$sym" <<<"$exports" || { echo "missing unmangled export: $sym"; status=1; }
done
# Every exported variable stays preemptible (the dynamic list names each):
# a program that reads one directly holds the copy the library must use.
list=$(dirname "$0")/../../vorx/exported_entry_points.list
variables=$(readelf --dyn-syms -W "$lib" | awk '$4 == "OBJECT" && $7 != "UND" {print $8}' | grep -v '^_ZT[ISV]' || true)
for v in $variables; do
  grep -q "^ *$v;" "$list" || { echo "exported variable not in $list: $v"; status=1; }
done
# A pure virtual call must reach the C++ library's handler, not address 0.
if readelf --dyn-syms -W "$lib" | awk '$7 == "UND"' | grep -q '__cxa_pure_virtual'; then
  echo "__cxa_pure_virtual is left undefined"; status=1
fi
[ $status -eq 0 ] && echo "dynamic section and exports as expected ($(wc -l <<<"$exports") symbols)"
exit $status
