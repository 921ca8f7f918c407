#include "vorx/std/sync/internal/condvar.hpp"

namespace vorx::sync::internal {

void Condvar::notify_one() noexcept { inner_.notify_one(); }
void Condvar::notify_all() noexcept { inner_.notify_all(); }

}  // namespace vorx::sync::internal

// Programs built against the two public names of the condition variable call
// these symbols; both are this one body.
#define VORX_ALIAS(alias, target) \
  __asm__(".globl " #alias "\n.type " #alias ",@function\n.set " #alias "," #target)

VORX_ALIAS(_ZN4vorx4sync6poison7condvar7Condvar10notify_oneEv, _ZN4vorx4sync8internal7Condvar10notify_oneEv);
VORX_ALIAS(_ZN4vorx4sync6poison7condvar7Condvar10notify_allEv, _ZN4vorx4sync8internal7Condvar10notify_allEv);
VORX_ALIAS(_ZN4vorx4sync9nonpoison7condvar7Condvar10notify_oneEv, _ZN4vorx4sync8internal7Condvar10notify_oneEv);
VORX_ALIAS(_ZN4vorx4sync9nonpoison7condvar7Condvar10notify_allEv, _ZN4vorx4sync8internal7Condvar10notify_allEv);
