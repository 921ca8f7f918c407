// Panics with every report and abort line of the panic machinery, one
// scenario per run (the first argument). The scenario's own observations go
// to standard output; the library's reports to standard error.
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "vorx/std/panic/panic_with_hook.hpp"
#include "vorx/std/panic/begin_panic.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"
#include "vorx/fmt.hpp"
#include "vorx/vorx.hpp"

namespace {

namespace panic = vorx::panic;
namespace panicking = vorx::core::panicking;
using vorx::Str;

const panicking::Location HERE{"prog.cpp", 1, 2};

void say(Str text) { printf("%.*s\n", static_cast<int>(text.size()), text.data()); }

// Runs f and reports what it caught.
template <class F>
void catching(F&& f) {
  auto r = panic::catch_unwind(std::forward<F>(f));
  if (r.is_err()) {
    printf("caught: ");
    say(panic::payload_as_str(r.error()));
  } else {
    say("returned");
  }
}

[[noreturn]] void boom(Str text = "boom") { panicking::panic(text, HERE); }

// A value whose Display counts its calls.
struct Counting {
  static inline int calls = 0;
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const {
    ++calls;
    return f.write_str("counted");
  }
};

// A payload that is not text.
struct NumberPayload {
  int value;
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) { return vorx::write<"{}">(f, value); }
  vorx::core::RawAny take_box() { return vorx::AnyBox::make(value).into_raw(); }
  vorx::core::AnyRef get() { return vorx::core::AnyRef::of(value); }
  vorx::Option<Str> as_str() { return vorx::None; }
};

struct PanicsOnDrop {
  ~PanicsOnDrop() noexcept(false) {
    catching([] { boom("second panic, from a destructor"); });
  }
};

struct SetsHookOnDrop {
  ~SetsHookOnDrop() noexcept(false) {
    catching([] { panic::set_hook([](const panic::PanicHookInfo&) {}); });
  }
};

int run(const std::string& mode) {
  if (mode == "static") {
    catching([] { boom(); });
  } else if (mode == "formatted") {
    catching([] { panicking::panic_fmt(vorx::format_args<"{} is {:?}">(7, "seven"), HERE); });
  } else if (mode == "twice") {
    catching([] { boom("first"); });
    catching([] { boom("second"); });
  } else if (mode == "style") {
    const auto style = panic::get_backtrace_style();
    const char* names[] = {"short", "full", "off"};
    say(style.is_some() ? names[static_cast<int>(*style)] : "none");
    catching([] { boom(); });
  } else if (mode == "set-style-off") {
    panic::set_backtrace_style(panic::BacktraceStyle::Off);
    catching([] { boom("first"); });
    catching([] { boom("second"); });
  } else if (mode == "nested") {
    // The first panic runs no hook; the second, raised by a destructor while
    // the first unwinds, is a panic during a panic and chooses the full
    // style (no hint); the third is an ordinary one and prints the hint,
    // which was still pending.
    catching([] {
      PanicsOnDrop guard;
      panic::resume_unwind(vorx::AnyBox::make(Str("first, resumed")));
    });
    catching([] { boom("third"); });
  } else if (mode == "hook-panics") {
    panic::set_hook([](const panic::PanicHookInfo&) { boom("from the hook"); });
    catching([] { boom(); });
  } else if (mode == "hook-panics-formatted") {
    panic::set_hook([](const panic::PanicHookInfo&) {
      panicking::panic_fmt(vorx::format_args<"from the hook, {}">(1), HERE);
    });
    catching([] { boom(); });
  } else if (mode == "hook-resumes") {
    panic::set_hook([](const panic::PanicHookInfo&) { panic::resume_unwind(vorx::AnyBox::make(1)); });
    catching([] { boom(); });
  } else if (mode == "always-abort") {
    vorx::panicking::panic_count::set_always_abort();
    catching([] { boom(); });
  } else if (mode == "always-abort-formatted") {
    vorx::panicking::panic_count::set_always_abort();
    catching([] { panicking::panic_fmt(vorx::format_args<"value {}">(42), HERE); });
  } else if (mode == "resume-always-abort") {
    vorx::panicking::panic_count::set_always_abort();
    catching([] { panic::resume_unwind(vorx::AnyBox::make(1)); });
  } else if (mode == "nounwind") {
    catching([] { panicking::panic_nounwind_fmt(vorx::format_args<"cannot go on, {}">(3), false, HERE); });
  } else if (mode == "nounwind-nobacktrace") {
    catching([] { panicking::panic_nounwind_nobacktrace("quietly"); });
  } else if (mode == "custom-hook") {
    panic::set_hook([](const panic::PanicHookInfo& info) {
      vorx::String line = vorx::format<"hook: {} | unwind={}">(info, info.can_unwind());
      say(line);
    });
    catching([] { boom(); });
    catching([] { panicking::panic_fmt(vorx::format_args<"n={}">(5), HERE); });
    catching([] {
      NumberPayload p{11};
      vorx::panicking::panic_with_hook(panicking::PanicPayload::of(p), HERE, true, false);
    });
  } else if (mode == "take-default") {
    // Taken while none was set: a callable that reports like the default.
    panic::BoxedHook taken = panic::take_hook();
    panic::set_hook([](const panic::PanicHookInfo&) { say("replaced"); });
    catching([] { boom("under the replacement"); });
    panic::set_hook(std::move(taken));
    catching([] { boom("under the taken default"); });
  } else if (mode == "take-set") {
    panic::set_hook([](const panic::PanicHookInfo& info) {
      printf("my hook: ");
      say(info.payload_as_str());
    });
    panic::BoxedHook mine = panic::take_hook();
    catching([] { boom("default again"); });
    const Str text = "called by hand";
    mine(panic::PanicHookInfo(vorx::core::AnyRef::of(text), HERE, true, false));
  } else if (mode == "set-hook-while-panicking") {
    catching([] {
      SetsHookOnDrop guard;
      panic::resume_unwind(vorx::AnyBox::make(1));
    });
  } else if (mode == "long") {
    static const std::string text(600, 'x');
    catching([] { boom(Str(text.data(), text.size())); });
  } else if (mode == "other-payload") {
    catching([] {
      NumberPayload p{11};
      vorx::panicking::panic_with_hook(panicking::PanicPayload::of(p), HERE, true, false);
    });
  } else if (mode == "thread") {
    std::thread([] { catching([] { boom("in a thread"); }); }).join();
  } else if (mode == "tid") {
    printf("%llu\n", static_cast<unsigned long long>(syscall(SYS_gettid)));
    catching([] { boom(); });
  } else if (mode == "format-once") {
    panic::set_hook([](const panic::PanicHookInfo& info) {
      say(info.payload_as_str());
      say(info.payload_as_str());
    });
    catching([] { panicking::panic_fmt(vorx::format_args<"{}">(Counting{}), HERE); });
    printf("formatted %d time(s)\n", Counting::calls);
  } else if (mode == "raise") {
    catching([] { panic::raise<"{} and {}">(1, "two"); });
  } else if (mode == "empty-panic") {
    catching([] { vorx::panicking::EMPTY_PANIC("explicit panic"); });
  } else if (mode == "concurrent") {
    // Reports longer than the stack buffer are written in pieces; the
    // backtrace lock keeps each whole.
    std::thread threads[6];
    for (int t = 0; t < 6; ++t) {
      threads[t] = std::thread([t] {
        const std::string text(700, static_cast<char>('a' + t));
        for (int i = 0; i < 20; ++i) {
          (void)panic::catch_unwind([&] { boom(Str(text.data(), text.size())); });
        }
      });
    }
    for (std::thread& t : threads) t.join();
  } else if (mode == "uncaught") {
    boom();
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) return 2;
  // What the runtime start-up does; "foreign-main" leaves it out, as a
  // program does whose main is not the library's (the library still
  // recorded its initial thread when it was loaded).
  std::string mode = argv[1];
  if (mode == "foreign-main") {
    mode = "static";
  } else {
    vorx::thread::main_thread::set(vorx::thread::current_id());
  }
  return run(mode);
}
