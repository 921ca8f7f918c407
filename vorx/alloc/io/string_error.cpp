/*
 * Passes the stored text to the formatter and returns the formatter's own result, so a failed
 * write reaches the caller.
 */
#include "vorx/alloc/io/string_error.hpp"

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::fmt {

Result Display<alloc::io::StringError>::fmt(const alloc::io::StringError& e, Formatter& f) {
  return f.write_str(e.text.as_str());
}

Result Debug<alloc::io::StringError>::fmt(const alloc::io::StringError& e, Formatter& f) {
  return debug_str(e.text.as_str(), f);
}

}  // namespace vorx::core::fmt
