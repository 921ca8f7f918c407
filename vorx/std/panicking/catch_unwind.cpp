/*
 * Extracts the payload first and lowers the panic counts after, since a foreign exception ends the
 * process in between.
 */
#include "vorx/std/panicking/catch_unwind.hpp"

#include "vorx/panic_unwind/bridge.hpp"
#include "vorx/std/panicking/panic_count.hpp"

namespace vorx::panicking::catch_unwind {

core::RawAny cleanup(void* exception) {
  const core::RawAny payload = __vorxc::__vorx_panic_cleanup(exception);
  panic_count::decrease();
  return payload;
}

}  // namespace vorx::panicking::catch_unwind
