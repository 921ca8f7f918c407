// OnceCell<T>: a cell written at most once, for one thread.
//
//   vorx::cell::OnceCell<String> name;
//   const String& n = name.get_or_init([] { return compute_name(); });
//
// The single-threaded counterpart of OnceLock: no atomics, no waiting. Not
// to be shared between threads. An initialiser that fills the same cell
// through re-entry makes the outer call panic with "reentrant init".
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/option/option.hpp"
#include "vorx/core/cell/debug_cell.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/traits.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"

namespace vorx::core::cell::once {

// What try_insert hands back when the cell is already full: the value there
// (`first`) and the rejected one (`second`). Debug shows both as a tuple.
template <class T>
struct Occupied : std::pair<const T&, T> {
  using std::pair<const T&, T>::pair;
  fmt::Result fmt_debug(fmt::Formatter& f) const requires fmt::Implements<fmt::Debug, T> {
    return f.debug_tuple("").field(this->first).field(this->second).finish();
  }
};

template <class T>
class OnceCell {
 public:
  constexpr OnceCell() noexcept = default;
  OnceCell(const OnceCell&) = delete;
  OnceCell& operator=(const OnceCell&) = delete;

  Option<const T&> get() const noexcept { return value_.as_ref(); }
  Option<T&> get_mut() noexcept {
    return value_.is_some() ? SomeRef(*value_) : Option<T&>();
  }

  // Stores `value` if the cell is empty; otherwise hands it back.
  Result<void, T> set(T value) {
    if (value_.is_some()) return Err(std::move(value));
    value_.emplace(std::move(value));
    return Ok();
  }

  // Stores `value` if empty and returns it; otherwise the value already there
  // and the rejected one.
  Result<const T&, Occupied<T>> try_insert(T value) {
    if (value_.is_some()) return Err(Occupied<T>(*value_, std::move(value)));
    return OkRef(std::as_const(value_.emplace(std::move(value))));
  }

  // The value, running `f()` to produce it when the cell is empty.
  template <class F>
  const T& get_or_init(F&& f, panicking::Location location = panicking::Location::caller()) {
    if (value_.is_some()) return *value_;
    return try_init(std::forward<F>(f)(), location);
  }

  // The value, running the fallible `f()` (a Result<T, E>) when the cell is
  // empty; an error leaves the cell empty and is returned.
  template <class F, class R = std::invoke_result_t<F&&>, class E = typename R::error_type>
  Result<const T&, E> get_or_try_init(F&& f,
                                      panicking::Location location = panicking::Location::caller()) {
    if (value_.is_some()) return OkRef(std::as_const(*value_));
    R r = std::forward<F>(f)();
    if (r.is_err()) return std::move(r).err();
    return OkRef(try_init(std::move(r.value()), location));
  }

  Option<T> take() { return value_.take(); }

  // "OnceCell(5)", or "OnceCell(<uninit>)" while empty.
  fmt::Result fmt_debug(fmt::Formatter& f) const requires fmt::Implements<fmt::Debug, T> {
    return internal::debug_cell(f, "OnceCell", value_.is_some() ? core::addressof(*value_) : nullptr);
  }
  Option<T> into_inner() && { return std::move(value_); }

 private:
  // Stores a value the initialiser computed, unless the initialiser filled
  // the cell itself meanwhile.
  const T& try_init(T&& value, const panicking::Location& location) {
    if (value_.is_some()) {
      { [[maybe_unused]] T dropped = std::move(value); }
      panicking::panic("reentrant init", location);
    }
    return value_.emplace(std::move(value));
  }

  Option<T> value_;
};

}  // namespace vorx::core::cell::once

namespace vorx::core::cell {
using once::OnceCell;
}
namespace vorx::cell {
using core::cell::OnceCell;
}
