/*
 * Holds the panic, shared by all LazyCell instantiations, that force() raises on finding the state
 * POISONED.
 */
#include "vorx/core/cell/lazy_cell.hpp"

#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::cell::lazy {

void panic_poisoned() {
  panicking::panic("LazyCell instance has previously been poisoned",
                   panicking::Location::caller());
}

}  // namespace vorx::core::cell::lazy
