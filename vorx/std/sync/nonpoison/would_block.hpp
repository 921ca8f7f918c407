// WouldBlock: why a non-poisoning try-lock gave no guard (the lock is held).
#pragma once

#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"

namespace vorx::sync::nonpoison {

// The lock was held by somebody else. Debug form "WouldBlock"; display form
// "try_lock failed because the operation would block".
struct WouldBlock {
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const { return f.write_str("WouldBlock"); }
  core::fmt::Result fmt(core::fmt::Formatter& f) const {
    return f.pad("try_lock failed because the operation would block");
  }
  friend constexpr bool operator==(WouldBlock, WouldBlock) noexcept { return true; }
};

// What the non-poisoning try-locks return.
template <class G>
using TryLockResult = core::Result<G, WouldBlock>;

}  // namespace vorx::sync::nonpoison
