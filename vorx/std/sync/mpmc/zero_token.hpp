// ZeroToken: the token of a rendezvous operation, the address of the slot
// through which the value passes from sender to receiver.
//
// Its debug form is the address as an unsigned number: hexadecimal when the
// formatter asks for debug-hex ({:x?}, {:X?}), decimal otherwise.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::sync::mpmc::zero {

struct ZeroToken {
  void* packet = nullptr;

  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;
};

static_assert(sizeof(ZeroToken) == sizeof(void*), "a token is one pointer");

}  // namespace vorx::sync::mpmc::zero
