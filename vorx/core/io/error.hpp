// Error: the error value of every input/output operation, one machine word.
//
//   io::Result<usize> n = file.read(buf);
//   if (n.is_err()) {
//     if (n.error().kind() == io::ErrorKind::Interrupted) retry();
//     if (auto code = n.error().raw_os_error()) report(*code);
//   }
//
// An Error holds one of four things, chosen by the low two bits:
//   - a static message: the address of a StaticMessage (see messages.hpp);
//   - a custom error: an owned heap record with any error object inside
//     (Error::make, defined with the heap in vorx/alloc/io/error_new.hpp);
//   - an OS error: an errno code in the high 32 bits;
//   - a simple error: an ErrorKind in the high 32 bits.
// Only the custom form owns memory; the others are free to make and drop.
// A valid Error word is never zero, which lets io::Result<void> be the
// Error word alone, zero meaning success.
//
// Errors move but do not copy (the custom form owns its record).
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/error/dyn_error.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/io/custom.hpp"
#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/io/os_functions.hpp"
#include "vorx/core/io/static_message.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::io {

class Error;

namespace internal {
// Reaches the word of an Error; for io::Result<void>, which keeps only the
// word, and for the formatting code that looks inside each form.
struct ErrorAccess;
}  // namespace internal

class Error {
 public:
  // The four forms, as the low two bits of the word.
  enum class Form : u8 { StaticMessage = 0, Custom = 1, Os = 2, Simple = 3 };

  // The simple form: a kind and nothing else.
  constexpr Error(ErrorKind kind) noexcept : bits_((u64{static_cast<u8>(kind)} << 32) | 3) {}
  static constexpr Error from(ErrorKind kind) noexcept { return Error(kind); }

  // The static form. The record must outlive the error (it is static).
  Error(const StaticMessage& message) noexcept : bits_(reinterpret_cast<u64>(&message)) {}
  Error(const StaticMessage&&) = delete;

  // The OS form with an errno code. Its kind and text come from the
  // installed OsFunctions record.
  static constexpr Error from_raw_os_error(i32 code) noexcept {
    return Error(Bits{}, (u64{static_cast<u32>(code)} << 32) | 2);
  }
  // The calling thread's errno as an OS error; the operating-system layer
  // defines it and installs its OsFunctions record on the way.
  VORX_API static Error last_os_error() noexcept;

  // The custom form, owning the record.
  explicit Error(CustomOwner custom) noexcept
      : bits_(reinterpret_cast<u64>(std::move(custom).into_raw()) + 1) {}

  // A custom error of `kind` holding a heap copy of `text` (Display writes
  // it, Debug quotes it). Defined with the heap, in vorx/alloc/io.
  VORX_API static Error make(ErrorKind kind, Str text);
  // A custom error of `kind` holding `error` (any type with Display and
  // Debug) on the heap. Defined in vorx/alloc/io/error_new.hpp.
  template <class E>
    requires(!std::is_convertible_v<E &&, Str>)
  static Error make(ErrorKind kind, E&& error);
  // make(ErrorKind::Other, error).
  template <class E>
  static Error other(E&& error) {
    return make(ErrorKind::Other, std::forward<E>(error));
  }

  constexpr Error(Error&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
  constexpr Error& operator=(Error&& other) noexcept(false) {
    if (this != &other) {
      release();
      bits_ = std::exchange(other.bits_, 0);
    }
    return *this;
  }
  // Releasing a custom error runs its inner object's destructor, which may
  // panic.
  constexpr ~Error() noexcept(false) { release(); }

  // The category: stored in the static, custom and simple forms, decoded
  // from the code for the OS form.
  ErrorKind kind() const noexcept {
    switch (form()) {
      case Form::StaticMessage: return static_message()->kind;
      case Form::Custom: return custom()->kind;
      case Form::Os: return error::os_functions::get().decode_error_kind(os_code());
      case Form::Simple: break;
    }
    return static_cast<ErrorKind>(bits_ >> 32);
  }

  // The errno code of the OS form; None for the other forms.
  Option<i32> raw_os_error() const noexcept {
    if (form() != Form::Os) return None;
    return Some(os_code());
  }

  // Whether the failed call was interrupted (and is worth retrying).
  bool is_interrupted() const noexcept {
    if (form() == Form::Os) return error::os_functions::get().is_interrupted(os_code());
    return kind() == ErrorKind::Interrupted;
  }

  // The inner error object of the custom form.
  Option<core::error::ErrorRef> get_ref() const noexcept {
    if (form() != Form::Custom) return None;
    return Some(custom()->error_ref());
  }
  // What caused this error: the inner object's own source for the custom
  // form, none for the others.
  Option<core::error::ErrorRef> source() const {
    if (form() != Form::Custom) return None;
    return custom()->error_table->source(custom()->error);
  }
  Option<core::error::ErrorRef> cause() const {
    if (form() != Form::Custom) return None;
    return custom()->error_table->cause(custom()->error);
  }

  Form form() const noexcept { return static_cast<Form>(bits_ & 3); }

 private:
  friend struct internal::ErrorAccess;
  struct Bits {};
  constexpr Error(Bits, u64 bits) noexcept : bits_(bits) {}

  const StaticMessage* static_message() const noexcept {
    return reinterpret_cast<const StaticMessage*>(bits_);
  }
  Custom* custom() const noexcept { return reinterpret_cast<Custom*>(bits_ - 1); }
  i32 os_code() const noexcept { return static_cast<i32>(static_cast<u32>(bits_ >> 32)); }

  constexpr void release() {
    if ((bits_ & 3) == 1) release_custom();
    bits_ = 0;
  }
  void release_custom() { CustomOwner::release(custom()); }

  u64 bits_;
};

static_assert(sizeof(Error) == sizeof(u64));

namespace internal {
struct ErrorAccess {
  static constexpr Error from_bits(u64 bits) noexcept { return Error(Error::Bits{}, bits); }
  static constexpr u64 bits(const Error& e) noexcept { return e.bits_; }
  static const StaticMessage& static_message(const Error& e) noexcept { return *e.static_message(); }
  static const Custom& custom(const Error& e) noexcept { return *e.custom(); }
  static i32 os_code(const Error& e) noexcept { return e.os_code(); }
};
}  // namespace internal

}  // namespace vorx::core::io

namespace vorx::core::fmt {
template <>
struct Display<io::ErrorKind> {
  VORX_API static Result fmt(io::ErrorKind kind, Formatter& f);
};
template <>
struct Debug<io::ErrorKind> {
  VORX_API static Result fmt(io::ErrorKind kind, Formatter& f);
};
template <>
struct Display<io::Error> {
  VORX_API static Result fmt(const io::Error& error, Formatter& f);
};
template <>
struct Debug<io::Error> {
  VORX_API static Result fmt(const io::Error& error, Formatter& f);
};
}  // namespace vorx::core::fmt

namespace vorx::core {

// io::Result<void>: success or an Error, in the Error's one word (zero is
// success, which no Error word can be). It is Result<void, io::Error> with
// the interface of every Result; only its storage is the bare word.
template <>
struct internal::ResultNiche<io::Error> {
  static constexpr bool HAS = true;
  static constexpr io::Error none() noexcept { return io::internal::ErrorAccess::from_bits(0); }
  static constexpr bool is_none(const io::Error& e) noexcept { return io::internal::ErrorAccess::bits(e) == 0; }
};

static_assert(sizeof(Result<void, io::Error>) == sizeof(u64));

}  // namespace vorx::core

namespace vorx::core::io {
// The result of an I/O operation.
template <class T>
using Result = core::Result<T, Error>;
}  // namespace vorx::core::io
