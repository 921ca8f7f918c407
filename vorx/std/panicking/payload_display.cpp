// The Display operation of the payload kinds, through the formatting engine.
#if __has_include("vorx/core/fmt/formatter.hpp")
#include "vorx/core/fmt/formatter.hpp"
#define VORX_FORMATTER_READY 1
#endif
#include "vorx/core/result/result.hpp"
#include "vorx/std/panicking/resume_unwind.hpp"

namespace vorx::panicking {

// PENDING(formatter): the guard goes when the engine is on main.
core::fmt::Result resume_unwind_detail::RewrapBox::fmt([[maybe_unused]] core::fmt::Formatter& f) {
#ifdef VORX_FORMATTER_READY
  return f.write_str("Box<dyn Any>");
#else
  return Err(core::fmt::Error{});
#endif
}

}  // namespace vorx::panicking
