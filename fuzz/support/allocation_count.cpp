/*
 * Keeps one process-wide atomic counter that allocations() reads back. The preprocessor picks what
 * feeds it: sanitizer builds register a malloc hook, other builds define note_c_allocation() ahead
 * of the wrapper header.
 */
#include "fuzz/support/allocation_count.hpp"

#include <errno.h>
#include <stdlib.h>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORX_FUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORX_FUZZ_SANITIZED 1
#endif

namespace {
// Constant-initialized, so it is usable before any dynamic initializer runs.
std::atomic<size_t> count{0};
}

namespace vorx::fuzz {
size_t allocations() noexcept { return count.load(std::memory_order_relaxed); }
}  // namespace vorx::fuzz

#ifdef VORX_FUZZ_SANITIZED

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void on_malloc(const volatile void*, size_t) { count.fetch_add(1, std::memory_order_relaxed); }
void on_free(const volatile void*) {}
// Exists for its initializer, which registers the hooks during static initialization without a
// call from main.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
}  // namespace

#else

namespace {
void note_c_allocation() { count.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#include "tests/support/wrapped_c_allocator.hpp"

#endif
