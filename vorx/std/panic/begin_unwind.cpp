// The panic handler: every panic entry point of core ends here.
//
// A plain static message becomes a StaticStrPayload (nothing allocated until
// the bridge boxes it); a message with arguments a FormatStringPayload,
// formatted only when first needed.
#include "vorx/core/panicking/panic_info.hpp"
#include "vorx/std/panic/format_string_payload.hpp"
#include "vorx/std/panicking/unwind_with_hook.hpp"
#include "vorx/std/panic/static_str_payload.hpp"

namespace {

using vorx::core::panicking::PanicInfo;
using vorx::core::panicking::PanicPayload;

[[noreturn, gnu::always_inline]] inline void begin_unwind(const PanicInfo& info) {
  namespace internal = vorx::panicking::internal;
  _Unwind_Exception* exception;
  if (vorx::Option<vorx::Str> text = info.message->as_str(); text.is_some()) {
    vorx::panicking::StaticStrPayload payload(*text);
    exception = internal::hook_then_exception(PanicPayload::of(payload), *info.location, info.can_unwind,
                                              info.force_no_backtrace);
  } else {
    vorx::panicking::FormatStringPayload payload(*info.message);
    exception = internal::hook_then_exception(PanicPayload::of(payload), *info.location, info.can_unwind,
                                              info.force_no_backtrace);
  }
  internal::raise(exception);
}

}  // namespace

namespace vorx::panicking {

// The handler's body in a frame of its own whose name marks where short
// backtraces end (it carries the marker's name). The exported entry
// __vorxc::vorx_begin_unwind (begin_unwind_entry.S) jumps here, so that this
// frame sits right below the panic entry point's.
[[noreturn, gnu::noinline]] void end_short_backtrace_of_panic(const PanicInfo* info) asm(
    "__vorx_end_short_backtrace_of_panic");

void end_short_backtrace_of_panic(const PanicInfo* info) {
  begin_unwind(*info);
}

}  // namespace vorx::panicking
