// The message of the panic that a callable raises, caught; the report is
// silenced while it runs.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"

namespace vorx::testing {

// The line the last caught panic reported.
inline u32 g_panic_line = 0;

// The panic message, or nothing when `f` returned.
template <class F>
std::optional<std::string> panic_message(F&& f) {
  panic::set_hook([](const panic::PanicHookInfo& info) { g_panic_line = info.location().line; });
  auto r = panic::catch_unwind([&] { std::forward<F>(f)(); });
  (void)panic::take_hook();
  if (r.is_ok()) return std::nullopt;
  const Str text = panic::payload_as_str(r.error());
  return std::string(text.data(), text.size());
}

}  // namespace vorx::testing
