// ReadGuard: a held shared lock of either RwLock (poisoning or not), with
// const access to the value. Read guards never poison, so both locks share
// this one.
#pragma once

#include "vorx/core/base/construct.hpp"
#include <utility>

#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"

namespace vorx::sync::internal {

// Lock is the RwLock that made the guard and names it a friend; T is its
// value type.
template <class Lock, class T>
class [[nodiscard]] ReadGuard : public GuardedForms<ReadGuard<Lock, T>, T> {
 public:
  ReadGuard(ReadGuard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
  // Releases what this guard holds, then takes over `other`.
  ReadGuard& operator=(ReadGuard&& other) noexcept(false) {
    if (this != &other) {
      this->~ReadGuard();
      ::vorx::core::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~ReadGuard() noexcept(false) {
    if (lock_ != nullptr) lock_->inner_.read_unlock();
  }

  const T& operator*() const noexcept { return lock_->data_; }
  const T* operator->() const noexcept { return &lock_->data_; }

 private:
  friend Lock;
  // Takes over a shared lock that the caller has just acquired.
  explicit ReadGuard(Lock& lock) noexcept : lock_(&lock) {}

  Lock* lock_;
};

}  // namespace vorx::sync::internal
