// BorrowCell<T>: one exclusive borrow at a time, checked at run time.
//
// The standard output streams sit in a re-entrant lock, which lets the
// thread that holds them take them again (from a formatting function that
// prints, say). The cell turns such a second, overlapping use into the
// panic "already borrowed" instead of two writers over one buffer.
#pragma once

#include <utility>

#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::io::internal {

template <class T>
class BorrowCell {
 public:
  template <class... A>
  constexpr explicit BorrowCell(std::in_place_t, A&&... args) : value_(std::forward<A>(args)...) {}
  BorrowCell(const BorrowCell&) = delete;
  BorrowCell& operator=(const BorrowCell&) = delete;

  class [[nodiscard]] Ref {
   public:
    Ref(const Ref&) = delete;
    ~Ref() { cell_->flag_ = FREE; }
    T& operator*() const noexcept { return cell_->value_; }
    T* operator->() const noexcept { return &cell_->value_; }

   private:
    friend class BorrowCell;
    explicit Ref(const BorrowCell* cell) noexcept : cell_(cell) {}
    const BorrowCell* cell_;
  };

  // The value for the life of the Ref; panics while another Ref exists.
  Ref borrow_mut(core::panicking::Location here = core::panicking::Location::caller()) const {
    if (flag_ != FREE) [[unlikely]]
      core::panicking::panic("already borrowed", here);
    flag_ = WRITING;
    return Ref(this);
  }

  bool is_borrowed() const noexcept { return flag_ != FREE; }

 private:
  static constexpr isize FREE = 0;
  static constexpr isize WRITING = -1;

  mutable isize flag_ = FREE;
  mutable T value_;
};

}  // namespace vorx::io::internal
