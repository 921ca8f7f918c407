#include "vorx/std/rt/lang_start.hpp"

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/rt/cleanup.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/rt/std_descriptors.hpp"
#include "vorx/std/sys/args/args.hpp"
#include "vorx/std/sys/exit/exit.hpp"
#include "vorx/std/sys/io/sigpipe.hpp"
#include "vorx/std/sys/pal/unix/stack_overflow/guard.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"

namespace vorx::rt {

constinit core::sync::Atomic<bool> BROKEN_PIPE_POLICY_SET{false};

namespace {

constexpr isize PANIC_EXIT_CODE = 101;

void apply_sigpipe_policy(u8 policy) {
  sys::io::BrokenPipe action = sys::io::BrokenPipe::Ignore;
  switch (static_cast<SigpipePolicy>(policy)) {
    case SigpipePolicy::Default: action = sys::io::BrokenPipe::Ignore; break;
    case SigpipePolicy::Inherit: break;
    case SigpipePolicy::Ignore: action = sys::io::BrokenPipe::Ignore; break;
    case SigpipePolicy::RestoreDefault: action = sys::io::BrokenPipe::Kill; break;
    default: core::panicking::panic("internal error: entered unreachable code", core::panicking::Location::caller());
  }
  if (policy != static_cast<u8>(SigpipePolicy::Default))
    BROKEN_PIPE_POLICY_SET.store(true, core::sync::MemoryOrder::relaxed);
  if (policy != static_cast<u8>(SigpipePolicy::Inherit) &&
      sys::io::on_broken_pipe(action).is_err())
    sys::pal::unix::fatal_runtime_error("assertion failed: signal(libc::SIGPIPE, handler) != libc::SIG_ERR");
}

void init(isize argc, const u8* const* argv, u8 sigpipe) {
  thread::main_thread::set(thread::id::get_or_init());
  std_descriptors::make_valid();
  apply_sigpipe_policy(sigpipe);
  sys::pal::unix::stack_overflow::init();
  // Saved at load already; what the start code passed is what counts.
  sys::args::init(argc, argv);
}

// A payload nobody will look at again is left as it is: releasing it could
// run code of a broken program.
void leak(panic::Payload payload) noexcept { (void)std::move(payload).into_raw(); }

// Releases a payload the entry panicked with; a panic of its destructor is
// fatal.
void drop_payload(panic::Payload payload) {
  const core::RawAny raw = std::move(payload).into_raw();
  auto dropped = panic::catch_unwind([&] {
    if (raw.table->header.release != nullptr) raw.table->header.release(raw.data);
  });
  if (raw.table->header.size != 0)
    __vorxc::__vorx_dealloc(raw.data, raw.table->header.size, raw.table->header.align);
  if (dropped.is_err()) {
    leak(std::move(dropped.error()));
    sys::pal::unix::fatal_runtime_error("drop of the panic payload panicked");
  }
}

}  // namespace

// A forced unwind out of the entry (pthread_exit, or cancellation of the
// main thread) passes these catches like every other: the C library then
// ends the main thread alone, and the last thread to end exits the process
// with status 0. The exit is claimed by nobody then, and the standard
// output goes out through the at-exit clean-up registered at load, as a
// plain C++ program's buffered output does in that case.
isize lang_start_internal(MainRef main, isize argc, const u8* const* argv, u8 sigpipe) {
  auto started = panic::catch_unwind([&] { init(argc, argv, sigpipe); });
  if (started.is_err()) {
    leak(std::move(started.error()));
    sys::pal::unix::fatal_runtime_error("initialization or cleanup bug");
  }

  isize code;
  auto ran = panic::catch_unwind([&] { return main.table->call(main.data); });
  if (ran.is_ok()) {
    code = static_cast<isize>(ran.value());
  } else {
    drop_payload(std::move(ran.error()));
    code = PANIC_EXIT_CODE;
  }

  auto finished = panic::catch_unwind([] {
    cleanup();
    sys::exit::unique_thread_exit();
  });
  if (finished.is_err()) {
    leak(std::move(finished.error()));
    sys::pal::unix::fatal_runtime_error("initialization or cleanup bug");
  }
  return code;
}

}  // namespace vorx::rt
