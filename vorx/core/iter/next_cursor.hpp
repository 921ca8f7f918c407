// Range-for over anything with `Option<Item> next()`: the iterators of the
// library (path components, UTF-8 chunks, lines of a reader) give
//
//   Cursor begin() { return Cursor(*this); }
//   Sentinel end() const { return {}; }
//
// with `using Cursor = core::iter::NextCursor<ThisType>;`. Each step calls
// next() once; the loop ends at the first None. The item is handed out as an
// rvalue, so `for (auto x : it)` moves it out rather than copying.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/option/option.hpp"

namespace vorx::core::iter {

struct NextSentinel {};

template <class It>
class NextCursor {
  using NextResult = decltype(std::declval<It&>().next());

 public:
  using Item = typename NextResult::value_type;

  explicit NextCursor(It& it) noexcept(noexcept(it.next())) : it_(&it), current_(it.next()) {}

  Item&& operator*() noexcept { return std::move(*current_); }
  NextCursor& operator++() noexcept(noexcept(std::declval<It&>().next())) {
    current_ = it_->next();
    return *this;
  }
  friend bool operator==(const NextCursor& c, NextSentinel) noexcept { return c.current_.is_none(); }

 private:
  It* it_;
  NextResult current_;
};

}  // namespace vorx::core::iter
