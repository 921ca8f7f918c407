/*
 * Raises the panic for LazyLock::force() on a poisoned Once; it depends on neither T nor F.
 */
#include "vorx/std/sync/lazy_lock.hpp"

namespace vorx::sync::lazy_lock {

void panic_poisoned() {
  core::panicking::panic("LazyLock instance has previously been poisoned",
                         core::panicking::Location::caller());
}

}  // namespace vorx::sync::lazy_lock
