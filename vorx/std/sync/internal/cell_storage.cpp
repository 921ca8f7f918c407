/*
 * Raises the panic that ~CellStorage falls through to when its Once is neither complete,
 * incomplete nor poisoned.
 */
#include "vorx/std/sync/internal/cell_storage.hpp"

#include "vorx/core/panicking/panicking.hpp"

namespace vorx::sync::internal {

void invalid_state_on_drop() {
  core::panicking::panic("internal error: entered unreachable code: invalid Once state",
                         core::panicking::Location::caller());
}

}  // namespace vorx::sync::internal
