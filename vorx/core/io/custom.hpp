// Custom: the heap record behind an Error of the custom form, and
// CustomOwner, the owning pointer to one.
//
// This layer has no heap, so the record carries its own release functions;
// the allocation layer fills them in when it makes the record (see
// vorx/alloc/io/custom_owner.hpp). Releasing runs the record's destructor,
// which releases the inner error object, then frees the record.
#pragma once

#include <utility>
#include <utility>

#include "vorx/core/error/dyn_error.hpp"
#include "vorx/core/io/error_kind.hpp"

namespace vorx::core::io {

struct Custom {
  using ReleaseError = void (*)(void* data, const core::error::ErrorVTable* table);
  using ReleaseSelf = void (*)(Custom* self);

  Custom(void* inner, const core::error::ErrorVTable* inner_table, ReleaseError release_inner,
         ReleaseSelf release_record, ErrorKind error_kind) noexcept
      : error(inner),
        error_table(inner_table),
        release_error(release_inner),
        release_self(release_record),
        kind(error_kind) {}
  // The record owns the inner object: copying would release it twice.
  Custom(const Custom&) = delete;
  Custom& operator=(const Custom&) = delete;

  // The owned inner error object.
  void* error;
  const core::error::ErrorVTable* error_table;
  // Runs the inner object's release operation and frees its storage.
  ReleaseError release_error;
  // Runs this record's destructor and frees the record.
  ReleaseSelf release_self;
  ErrorKind kind;

  // The inner object's destructor may panic.
  ~Custom() noexcept(false) { release_error(error, error_table); }

  core::error::ErrorRef error_ref() const noexcept { return {error, error_table}; }
};

// Owns a Custom record; releases it through the record's own function.
class CustomOwner {
 public:
  explicit CustomOwner(Custom* record) noexcept : record_(record) {}
  CustomOwner(CustomOwner&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  CustomOwner& operator=(CustomOwner&& other) noexcept(false) {
    if (this != &other) {
      reset();
      record_ = std::exchange(other.record_, nullptr);
    }
    return *this;
  }
  ~CustomOwner() noexcept(false) { reset(); }

  Custom* get() const noexcept { return record_; }
  Custom* into_raw() && noexcept { return std::exchange(record_, nullptr); }

  // Releases `record`, which the caller owns.
  static void release(Custom* record) { record->release_self(record); }

 private:
  void reset() {
    if (record_ != nullptr) release(std::exchange(record_, nullptr));
  }
  Custom* record_;
};

}  // namespace vorx::core::io
