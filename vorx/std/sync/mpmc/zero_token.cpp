/*
 * Debug output goes through the integer formatter on the pointer's value; the slot is never read.
 */
#include "vorx/std/sync/mpmc/zero_token.hpp"

#include "vorx/core/fmt/builtin.hpp"

namespace vorx::sync::mpmc::zero {

core::fmt::Result ZeroToken::fmt_debug(core::fmt::Formatter& f) const {
  const usize address = reinterpret_cast<usize>(packet);
  return core::fmt::Debug<usize>::fmt(address, f);
}

}  // namespace vorx::sync::mpmc::zero
