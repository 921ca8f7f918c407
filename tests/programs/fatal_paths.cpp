// Drives one fatal or allocation-failure path of the library, chosen by the
// first argument, so the tests can check exit status and exact output.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "vorx/vorx.hpp"

namespace {

using vorx::alloc::alloc::Layout;
namespace panic_count = vorx::panicking::panic_count;

void custom_hook(Layout layout) {
  char line[64];
  const int n = snprintf(line, sizeof line, "custom hook: %zu/%zu\n", layout.size, layout.align);
  if (write(2, line, static_cast<size_t>(n)) < 0) _exit(3);
}

[[noreturn]] void panicking_hook(Layout layout) { vorx::panic::raise<"hook panics for {}">(layout.size); }

const char* reason(vorx::Option<panic_count::MustAbort> r) {
  if (r.is_none()) return "none";
  return *r == panic_count::MustAbort::AlwaysAbort ? "always-abort" : "in-hook";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* mode = argv[1];
  if (!strcmp(mode, "fatal")) vorx::rt::runtime_fatal("the runtime is broken");
  if (!strcmp(mode, "abort-unflushed")) {
    fputs("buffered but never flushed", stdout);
    vorx::process::abort();
  }
  if (!strcmp(mode, "oom-default")) vorx::alloc::alloc::handle_alloc_error(Layout{1234, 8});
  if (!strcmp(mode, "oom-hook")) {
    vorx::alloc::set_alloc_error_hook(custom_hook);
    vorx::alloc::alloc::handle_alloc_error(Layout{4096, 64});
  }
  if (!strcmp(mode, "oom-panicking-hook")) {
    vorx::alloc::set_alloc_error_hook(panicking_hook);
    auto r = vorx::panic::catch_unwind([] { vorx::alloc::alloc::handle_alloc_error(Layout{555, 8}); });
    printf("unwound out of the allocation failure: %d\n", r.is_err());
    return 0;
  }
  if (!strcmp(mode, "oom-entry")) __vorxc::__vorx_alloc_error_handler(99, 1);
  if (!strcmp(mode, "oom-report-twice")) {
    vorx::alloc::default_alloc_error_hook(Layout{10, 1});
    vorx::alloc::default_alloc_error_hook(Layout{20, 1});
    return 0;
  }
  if (!strcmp(mode, "oom-no-os-layer")) __vorxc::__rdl_alloc_error_handler(77, 8);
  if (!strcmp(mode, "vec-too-large")) {
    vorx::Vec<vorx::u64> v;
    v.reserve(SIZE_MAX / 4);  // more than the largest request
    return 0;
  }
  if (!strcmp(mode, "vec-alloc-fails")) {
    vorx::Vec<vorx::u8> v;
    v.reserve(static_cast<size_t>(INTPTR_MAX) - 1);  // a valid request no allocator grants
    return 0;
  }
  if (!strcmp(mode, "unwrap-none")) {
    vorx::Option<int> nothing;
    return nothing.unwrap();
  }
  if (!strcmp(mode, "counts-always-abort")) {
    // A counted panic on this thread, then the always-abort bit: increase
    // reports always-abort whatever the thread's state, and the masked count
    // still answers the panicking test.
    printf("%s\n", reason(panic_count::increase(false)));
    panic_count::set_always_abort();
    printf("%s\n", reason(panic_count::increase(true)));
    printf("panicking=%d count=%zu\n", vorx::thread::panicking(), panic_count::get_count());
    panic_count::decrease();
    panic_count::decrease();
    printf("panicking=%d bit=%d\n", vorx::thread::panicking(),
           (panic_count::GLOBAL_PANIC_COUNT.load() & panic_count::ALWAYS_ABORT_FLAG) != 0);
    return 0;
  }
  return 2;
}
