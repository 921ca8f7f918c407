// StaticMessage: a fixed error text with its kind, kept in read-only memory
// for the life of the process. An Error of the static form is the address
// of one of these, so making it costs nothing and releasing it does nothing.
//
//   inline constexpr io::StaticMessage TOO_BIG{"value too big", io::ErrorKind::InvalidInput};
//   return io::Error(TOO_BIG);
//
// The records cannot be copied: an Error keeps the address, so a copy on
// the stack would leave it dangling.
#pragma once

#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::io {

struct StaticMessage {
  // `text` is UTF-8 with static storage duration.
  constexpr StaticMessage(Str text, ErrorKind error_kind) noexcept : message(text), kind(error_kind) {}
  StaticMessage(const StaticMessage&) = delete;
  StaticMessage& operator=(const StaticMessage&) = delete;

  Str message;
  ErrorKind kind;
};

// The low two bits of an Error word select its form, so the record must
// leave them clear.
static_assert(alignof(StaticMessage) >= 4);

}  // namespace vorx::core::io
