// Drives the unwinding bridge from a program linked to the shared library:
// catching, C++ frames on the way, foreign exceptions and foreign catch
// frames. The first argument picks the scenario; what it observes goes to
// standard output, the library's own reports to standard error.
#include <stdio.h>
#include <string.h>
#include <unwind.h>

#include "vorx/panic_unwind/bridge.hpp"
#include "vorx/panic_unwind/exception.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/vorx.hpp"

namespace {

namespace panic = vorx::panic;
namespace panic_count = vorx::panicking::panic_count;

// Prints as it is destroyed, so standard output shows which frames were unwound and in what order.
struct Loud {
  const char* name;
  ~Loud() { printf("drop %s\n", name); }
};

// A payload type with an observable destructor.
struct Counted {
  // Objects constructed minus objects destroyed, moved-from ones included. It returns to 0 when
  // each is destroyed exactly once; a leak leaves it above 0, a second release takes it below.
  static inline int alive = 0;
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  // Counts too, since the moved-from source still runs its own destructor.
  Counted(Counted&& o) noexcept : value(o.value) { ++alive; }
  ~Counted() { --alive; }
};

// Kept out of line so that each level is a frame of its own to unwind. deep(1) calls deep(0),
// which raises, so "drop innermost" is printed before "drop outer".
[[gnu::noinline]] void deep(int depth) {
  Loud guard{depth == 0 ? "innermost" : "outer"};
  if (depth == 0) panic::resume_unwind(vorx::AnyBox::make(vorx::Str("from the depths")));
  deep(depth - 1);
  printf("not reached\n");
}

int caught_then_report() {
  auto r = panic::catch_unwind([] {
    deep(1);
    return 5;
  });
  // Read after the catch, so the count shows what is left once the panic has been caught.
  printf("is_err=%d payload=%.*s count=%zu\n", r.is_err(),
         static_cast<int>(panic::payload_as_str(r.error()).size()),
         panic::payload_as_str(r.error()).data(), panic_count::get_count());
  return 0;
}

int ok_value() {
  auto r = panic::catch_unwind([] { return 42; });
  printf("is_ok=%d value=%d\n", r.is_ok(), *r);
  auto v = panic::catch_unwind([] {});
  printf("void is_ok=%d\n", v.is_ok());
  return 0;
}

int payload_kinds() {
  struct Case {
    vorx::AnyBox payload;
  };
  // Sends one payload through a raise and a catch. r stays alive until the text is printed,
  // because s may point into the payload it owns.
  auto show = [](vorx::AnyBox payload) {
    auto r = panic::catch_unwind([&] { panic::resume_unwind(std::move(payload)); });
    vorx::Str s = panic::payload_as_str(r.error());
    printf("%.*s\n", static_cast<int>(s.size()), s.data());
  };
  show(vorx::AnyBox::make(vorx::Str("static text")));
  show(vorx::AnyBox::make(vorx::String::from("owned text")));
  // An int is neither of the two text types, so this shows what payload_as_str answers for other
  // payloads.
  show(vorx::AnyBox::make(17));
  return 0;
}

int payload_released_once() {
  {
    // The temporary Counted(9) dies as the closure unwinds, which leaves only the boxed object: 1
    // alive while r is held, 0 once the block ends.
    auto r = panic::catch_unwind([] { panic::resume_unwind(vorx::AnyBox::make(Counted(9))); });
    printf("alive while held=%d value=%d\n", Counted::alive, r.error().downcast_ref<Counted>()->value);
  }
  printf("alive after drop=%d\n", Counted::alive);
  return 0;
}

int nested_catch_and_resume() {
  auto outer = panic::catch_unwind([] {
    auto inner = panic::catch_unwind([] {
      Loud guard{"inner frame"};
      panic::resume_unwind(vorx::AnyBox::make(1));
    });
    // Must come before the next line, which moves the box out of inner. The same payload, 1, then
    // reaches the outer catch.
    printf("inner caught=%d count=%zu\n", *inner.error().downcast_ref<int>(), panic_count::get_count());
    panic::resume_unwind(std::move(inner.error()));
  });
  printf("outer caught=%d count=%zu\n", *outer.error().downcast_ref<int>(), panic_count::get_count());
  return 0;
}

int cxx_exception_under_catch() {
  panic::catch_unwind([] {
    Loud guard{"frame of the C++ throw"};
    throw 7;
  });
  printf("not reached\n");
  return 0;
}

int cxx_catch_all_rethrows() {
  auto r = panic::catch_unwind([] {
    try {
      panic::resume_unwind(vorx::AnyBox::make(vorx::Str("through C++")));
    } catch (...) {
      printf("C++ catch(...) saw it\n");
      // Rethrows the exception still in flight, so the payload goes on to catch_unwind; leaving
      // the handler without this would end the exception here.
      throw;
    }
  });
  printf("caught again: %.*s\n", static_cast<int>(panic::payload_as_str(r.error()).size()),
         panic::payload_as_str(r.error()).data());
  return 0;
}

// No catch_unwind is involved: when the handler ends, the C++ runtime releases the foreign
// exception through its cleanup function, before the last printf.
int cxx_catch_all_swallows() {
  try {
    panic::resume_unwind(vorx::AnyBox::make(vorx::Str("swallowed")));
  } catch (...) {
    printf("C++ catch(...) ends here\n");
  }
  printf("not reached\n");
  return 0;
}

// An exception of the same class raised by another copy of the runtime.
int other_runtime_copy() {
  // Told apart by its address, not its value. Static like the exception, so both outlive the
  // frames being unwound.
  static const vorx::u8 other_canary = 0;
  static vorx::panic_unwind::Exception exception;
  exception.header.exception_class = vorx::panic_unwind::EXCEPTION_CLASS;
  exception.canary = &other_canary;
  panic::catch_unwind([] {
    // Counted by hand, as the raise below goes straight to the unwinder and bypasses the panic
    // entry points.
    panic_count::increase(false);
    _Unwind_RaiseException(&exception.header);
  });
  printf("not reached\n");
  return 0;
}

// A payload whose destructor panics, released by a foreign runtime's
// deletion: the destructor may not unwind into the unwinder.
struct PanicsWhenDropped {
  bool armed = true;
  PanicsWhenDropped() = default;
  // Disarms the source, so temporaries die quietly and only the object that ends up in the box
  // panics.
  PanicsWhenDropped(PanicsWhenDropped&& other) noexcept { other.armed = false; }
  // Destructors are noexcept by default, and a panic leaving one would then terminate the process.
  ~PanicsWhenDropped() noexcept(false) {
    if (armed) vorx::core::panicking::panic("payload destructor", vorx::panic::Location{"drop.cpp", 3, 4});
  }
};

int cxx_swallows_panicking_payload() {
  try {
    panic::resume_unwind(vorx::AnyBox::make(PanicsWhenDropped()));
  } catch (...) {
    printf("C++ catch(...) ends here\n");
  }
  printf("not reached\n");
  return 0;
}

// The same payload dropped by the program after catch_unwind: its panic
// unwinds out of the drop like any other and an outer catch stops it.
int drop_panicking_payload() {
  auto outer = panic::catch_unwind([] {
    // inner is destroyed when the outer closure returns, after its printf and with no other
    // unwinding under way, so the destructor's panic can travel to the outer catch.
    auto inner = panic::catch_unwind([] { panic::resume_unwind(vorx::AnyBox::make(PanicsWhenDropped())); });
    printf("inner caught=%d\n", inner.is_err());
  });
  vorx::Str s = panic::payload_as_str(outer.error());
  printf("outer caught=%.*s count=%zu\n", static_cast<int>(s.size()), s.data(), panic_count::get_count());
  return 0;
}

int abort_entry() { __vorxc::__vorx_abort(); }

int uncaught() {
  // Nothing between here and main catches, so this guard shows whether the frame is unwound when
  // no catch exists.
  Loud guard{"main frame"};
  panic::resume_unwind(vorx::AnyBox::make(1));
}

int resume_with_always_abort() {
  panic_count::set_always_abort();
  panic::resume_unwind(vorx::AnyBox::make(1));
}

}  // namespace

int main(int argc, char** argv) {
  // Unbuffered, because a scenario may end in an abort, which would discard lines still held in
  // the buffer.
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) return 2;
  const char* mode = argv[1];
  struct Scenario {
    const char* name;
    int (*run)();
  };
  const Scenario scenarios[] = {
      {"caught", caught_then_report},
      {"ok-value", ok_value},
      {"payload-kinds", payload_kinds},
      {"payload-released-once", payload_released_once},
      {"nested", nested_catch_and_resume},
      {"cxx-exception", cxx_exception_under_catch},
      {"cxx-rethrows", cxx_catch_all_rethrows},
      {"cxx-swallows", cxx_catch_all_swallows},
      {"other-copy", other_runtime_copy},
      {"uncaught", uncaught},
      {"cxx-swallows-panicking-payload", cxx_swallows_panicking_payload},
      {"drop-panicking-payload", drop_panicking_payload},
      {"abort", abort_entry},
      {"resume-always-abort", resume_with_always_abort},
  };
  for (const Scenario& s : scenarios)
    if (strcmp(mode, s.name) == 0) return s.run();
  // An unknown scenario gives the same status as a missing argument.
  return 2;
}
