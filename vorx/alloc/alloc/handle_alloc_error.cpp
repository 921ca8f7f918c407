/*
 * Passes a failed request's size and alignment to the runtime's error handler.
 */
#include "vorx/alloc/alloc/global.hpp"

namespace vorx::alloc::alloc {

void handle_alloc_error(Layout layout) {
  __vorxc::__vorx_alloc_error_handler(layout.size, layout.align);
}

}  // namespace vorx::alloc::alloc
