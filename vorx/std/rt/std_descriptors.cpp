/*
 * Hands the check of descriptors 0 to 2 to the sys layer.
 */
#include "vorx/std/rt/std_descriptors.hpp"

#include "vorx/std/sys/stdio/std_descriptors.hpp"

namespace vorx::rt::std_descriptors {

void make_valid() noexcept { sys::stdio::open_closed_std_descriptors(); }

}  // namespace vorx::rt::std_descriptors
