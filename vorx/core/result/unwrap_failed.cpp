#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::core::detail {

void unwrap_failed(Str message, const void* value, fmt::FmtFn debug, const panicking::Location& location) {
  const fmt::Erased shown{value, debug};
  panicking::panic_fmt(vorx::format_args<"{}: {:?}">(message, shown), location);
}

}  // namespace vorx::core::detail
