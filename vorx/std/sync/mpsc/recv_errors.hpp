// The errors of receiving from a channel.
//
//   RecvError                      "receiving on a closed channel"
//   TryRecvError::Empty            "receiving on an empty channel"
//   TryRecvError::Disconnected     "receiving on a closed channel"
//   RecvTimeoutError::Timeout      "timed out waiting on channel"
//   RecvTimeoutError::Disconnected "channel is empty and sending half is closed"
//
// Each is a plain tag; the Debug forms are the names ("RecvError", "Empty",
// "Disconnected", "Timeout").
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::sync::mpsc {

// recv found the channel empty with every sender gone.
struct RecvError {
  VORX_API core::fmt::Result fmt(core::fmt::Formatter& f) const;
  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;
  friend constexpr bool operator==(RecvError, RecvError) noexcept { return true; }
};

// Why try_recv gave no value.
enum class TryRecvErrorKind : u8 { Empty = 0, Disconnected = 1 };
struct TryRecvError {
  static constexpr TryRecvErrorKind Empty = TryRecvErrorKind::Empty;
  static constexpr TryRecvErrorKind Disconnected = TryRecvErrorKind::Disconnected;

  TryRecvErrorKind kind;

  constexpr TryRecvError(TryRecvErrorKind k) noexcept : kind(k) {}
  constexpr bool is_empty() const noexcept { return kind == Empty; }
  constexpr bool is_disconnected() const noexcept { return kind == Disconnected; }

  VORX_API core::fmt::Result fmt(core::fmt::Formatter& f) const;
  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;
  friend constexpr bool operator==(TryRecvError, TryRecvError) noexcept = default;
};

// Why recv_timeout gave no value.
enum class RecvTimeoutErrorKind : u8 { Timeout = 0, Disconnected = 1 };
struct RecvTimeoutError {
  static constexpr RecvTimeoutErrorKind Timeout = RecvTimeoutErrorKind::Timeout;
  static constexpr RecvTimeoutErrorKind Disconnected = RecvTimeoutErrorKind::Disconnected;

  RecvTimeoutErrorKind kind;

  constexpr RecvTimeoutError(RecvTimeoutErrorKind k) noexcept : kind(k) {}
  constexpr bool is_timeout() const noexcept { return kind == Timeout; }
  constexpr bool is_disconnected() const noexcept { return kind == Disconnected; }

  VORX_API core::fmt::Result fmt(core::fmt::Formatter& f) const;
  VORX_API core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;
  friend constexpr bool operator==(RecvTimeoutError, RecvTimeoutError) noexcept = default;
};

static_assert(sizeof(TryRecvError) == 1 && sizeof(RecvTimeoutError) == 1, "plain tags");

}  // namespace vorx::sync::mpsc
