// The default panic hook: the report of a panic on standard error.
//
//   \nthread '{name}' ({tid}) panicked at {location}:\n{message}\n
//
// followed, in the Short and Full styles, by the backtrace, and in the Off
// style by a one-time hint at VORX_BACKTRACE. The whole report is written
// under the backtrace lock so that concurrent reports never interleave.
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/fmt/write.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/io/capture.hpp"
#include "vorx/std/panic/backtrace_style.hpp"
#include "vorx/std/panic/hook_registry.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sys/backtrace/lock.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/sys/stdio/raw_stderr_sink.hpp"
#include "vorx/std/thread/current.hpp"

namespace vorx::panicking {

// True until the hint line has been printed once.
constinit core::sync::Atomic<bool> BACKTRACE_NOTE_PENDING{true};

namespace {

using panic::BacktraceStyle;

// Reports up to this size reach the output in a single write.
constexpr usize REPORT_BUFFER = 512;

// A sink over a stack buffer that refuses what does not fit.
struct StackBuffer {
  char bytes[REPORT_BUFFER];
  usize size = 0;

  core::fmt::Result write_str(Str text) {
    if (text.size() > sizeof bytes - size) return Err(core::fmt::Error{});
    __builtin_memcpy(bytes + size, text.data(), text.size());
    size += text.size();
    return Ok();
  }
};

// The name a report gives the calling thread: its handle's, or "<unnamed>".
Str thread_name() {
  return thread::with_current_name([](Option<Str> name) { return name.unwrap_or(Str("<unnamed>")); });
}

core::fmt::Result write_first_line(core::fmt::Write out, Str name, u64 tid,
                                   const core::panicking::Location& location, Str message) {
  return vorx::write<"\nthread '{}' ({}) panicked at {}:\n{}\n">(out, name, tid, location, message);
}

// Where the backtrace of the panicking thread is printed, in `style` (Short
// or Full), as the Display of a captured backtrace.
void write_backtrace(core::fmt::Write, BacktraceStyle) {
  // The backtrace printer is not part of the library yet; the report ends
  // with its first line until it is.
}

void write_report(core::fmt::Write out, const core::panicking::Location& location, Str message,
                  Option<BacktraceStyle> style) {
  const sys::backtrace::BacktraceLock lock = sys::backtrace::lock();
  const Str name = thread_name();
  const u64 tid = sys::pal::unix::gettid();

  // Write errors are ignored: there is nowhere else to report them.
  StackBuffer buffer;
  if (write_first_line(core::fmt::Write::of(buffer), name, tid, location, message).is_ok()) {
    (void)out.write_str(Str(buffer.bytes, buffer.size));
  } else {
    (void)write_first_line(out, name, tid, location, message);
  }

  if (style.is_none()) return;
  switch (*style) {
    case BacktraceStyle::Short:
    case BacktraceStyle::Full: write_backtrace(out, *style); break;
    case BacktraceStyle::Off:
      if (BACKTRACE_NOTE_PENDING.exchange(false, core::sync::MemoryOrder::relaxed))
        (void)out.write_str("note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n");
      break;
  }
}

}  // namespace

void default_hook(const panic::PanicHookInfo& info) {
  // A panic during a panic (from a destructor run by unwinding) always gets
  // the full backtrace.
  Option<BacktraceStyle> style = None;
  if (!info.force_no_backtrace()) {
    style = panic_count::get_count() >= 2 ? Some(BacktraceStyle::Full) : panic::get_backtrace_style();
  }
  struct Report {
    const core::panicking::Location& location;
    Str message;
    Option<BacktraceStyle> style;
  } report{info.location(), info.payload_as_str(), style};
  // The thread's output capture (used by test harnesses) takes the report
  // instead of standard error.
  auto render = [](core::fmt::Write out, void* r) {
    const Report& rep = *static_cast<const Report*>(r);
    write_report(out, rep.location, rep.message, rep.style);
  };
  if (io::internal::write_to_capture_if_used(render, &report)) return;
  sys::stdio::RawStderr err;
  render(core::fmt::Write::of(err), &report);
}

}  // namespace vorx::panicking
