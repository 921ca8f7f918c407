// The Display operation of the payload kinds that live in the library.
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/panicking/resume_unwind.hpp"

namespace vorx::panicking {

core::fmt::Result internal::RewrapBox::fmt(core::fmt::Formatter& f) {
  return f.write_str("Box<dyn Any>");
}

}  // namespace vorx::panicking
