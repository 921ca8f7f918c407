#include "vorx/std/sync/poison/condvar.hpp"

#include "vorx/std/sync/nonpoison/condvar.hpp"

namespace vorx::sync::poison::condvar {

// Both condition variables are the same word, so one body serves both: the
// non-poisoning names are aliases of these symbols.
void Condvar::notify_one() noexcept { inner_.notify_one(); }
void Condvar::notify_all() noexcept { inner_.notify_all(); }

}  // namespace vorx::sync::poison::condvar

static_assert(sizeof(vorx::sync::poison::Condvar) == sizeof(vorx::sync::nonpoison::Condvar));

#define VORX_ALIAS(alias, target) \
  __asm__(".globl " #alias "\n.type " #alias ",@function\n.set " #alias "," #target)

VORX_ALIAS(_ZN4vorx4sync9nonpoison7condvar7Condvar10notify_oneEv,
           _ZN4vorx4sync6poison7condvar7Condvar10notify_oneEv);
VORX_ALIAS(_ZN4vorx4sync9nonpoison7condvar7Condvar10notify_allEv,
           _ZN4vorx4sync6poison7condvar7Condvar10notify_allEv);
