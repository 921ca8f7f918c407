// Starting a C++ program through the runtime.
//
//   int main(int argc, char** argv) { return vorx::rt::start(argc, argv, entry); }
//
// `entry` is any callable taking nothing and returning
//   void                       exit code 0
//   int                        that code
//   vorx::process::ExitCode    that code (any type whose to_i32() gives an
//                              exit status does)
//   Result<void, E>            0, or "Error: " and the Debug form of the error
//                              on standard error and exit code 1
// A panic that leaves `entry` is reported and gives exit code 101. Standard
// output is written out when `entry` returns. The SIGPIPE policy defaults to
// ignoring the signal, so a write to a closed pipe is an error, not a death.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/io/print.hpp"
#include "vorx/std/rt/lang_start.hpp"

namespace vorx::rt {

namespace internal {

template <class R>
struct IsVoidResult : std::false_type {};
template <class E>
struct IsVoidResult<core::Result<void, E>> : std::true_type {};

// An exit status: process::ExitCode, named by what it gives rather than by
// its type, which belongs to the module that ends processes above this one.
template <class R>
concept ExitStatus = requires(const R& r) {
  { r.to_i32() } -> std::same_as<i32>;
};

template <class F>
i32 run_entry(F& entry) {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    entry();
    return 0;
  } else if constexpr (ExitStatus<R>) {
    return entry().to_i32();
  } else if constexpr (IsVoidResult<R>::value) {
    R r = entry();
    if (r.is_ok()) return 0;
    vorx::eprintln<"Error: {:?}">(r.error());
    return 1;
  } else {
    static_assert(std::is_convertible_v<R, i32>,
                  "the entry returns void, int, process::ExitCode or Result<void, E>");
    return static_cast<i32>(entry());
  }
}

template <class F>
inline constexpr MainTable main_table_for{core::dyn_header<F>(),
                                          [](void* self) { return run_entry(*static_cast<F*>(self)); }};

}  // namespace internal

template <class F>
int start(int argc, char** argv, F&& entry, SigpipePolicy policy = SigpipePolicy::Default) {
  using Fn = std::remove_reference_t<F>;
  if constexpr (std::is_function_v<Fn>) {  // a function's name: run it through a pointer
    Fn* pointer = entry;
    return start(argc, argv, pointer, policy);
  } else {
    MainRef ref{const_cast<std::remove_const_t<Fn>*>(::vorx::core::addressof(entry)),
                &internal::main_table_for<std::remove_const_t<Fn>>};
    return static_cast<int>(lang_start_internal(ref, argc, reinterpret_cast<const u8* const*>(argv),
                                                static_cast<u8>(policy)));
  }
}

}  // namespace vorx::rt
