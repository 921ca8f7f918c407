#include "vorx/std/sys/args/args.hpp"

namespace vorx::sys::args {

isize SAVED_ARGC = 0;
const u8* const* SAVED_ARGV = nullptr;

void init(isize argc, const u8* const* argv) noexcept {
  __atomic_store_n(&SAVED_ARGC, argc, __ATOMIC_RELAXED);
  __atomic_store_n(&SAVED_ARGV, argv, __ATOMIC_RELAXED);
}

Saved saved() noexcept {
  return Saved{__atomic_load_n(&SAVED_ARGC, __ATOMIC_RELAXED), __atomic_load_n(&SAVED_ARGV, __ATOMIC_RELAXED)};
}

namespace {

// The loader calls each initialiser-array entry with the C library's three
// start-up arguments. Saving the first two is all that happens here: the
// rest of the runtime is set up by the start-up or on first use.
void init_wrapper(int argc, char** argv, char** /*envp*/) {
  init(argc, reinterpret_cast<const u8* const*>(argv));
}

[[gnu::used, gnu::section(".init_array")]] void (*const ARGV_INIT_ARRAY)(int, char**, char**) = &init_wrapper;

}  // namespace

}  // namespace vorx::sys::args
