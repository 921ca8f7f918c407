// The errors of sending on a channel. Each gives the value back, so that a
// failed send loses nothing:
//
//   auto r = tx.send(std::move(job));
//   if (r.is_err()) retry_later(std::move(r.error()).into_inner());
//
//   SendError<T>                   "sending on a closed channel"
//   TrySendError<T>::Full          "sending on a full channel"
//   TrySendError<T>::Disconnected  "sending on a closed channel"
//
// The Debug forms hide the value: "SendError { .. }", "Full(..)",
// "Disconnected(..)".
#pragma once

#include <utility>

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::sync::mpsc {

// The receiver is gone; the value that could not be sent.
template <class T>
class SendError {
 public:
  explicit SendError(T value) : value_(std::move(value)) {}
  SendError(SendError&&) = default;
  SendError& operator=(SendError&&) = default;

  T into_inner() && { return std::move(value_); }
  T& get() noexcept { return value_; }
  const T& get() const noexcept { return value_; }

  core::fmt::Result fmt(core::fmt::Formatter& f) const { return f.pad("sending on a closed channel"); }
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("SendError").finish_non_exhaustive();
  }

 private:
  T value_;
};

enum class TrySendErrorKind : u8 { Full = 0, Disconnected = 1 };

// Why try_send did not send: the buffer was full (or, for a rendezvous
// channel, no receiver was waiting), or the receiver is gone.
template <class T>
class TrySendError {
 public:
  static constexpr TrySendErrorKind Full = TrySendErrorKind::Full;
  static constexpr TrySendErrorKind Disconnected = TrySendErrorKind::Disconnected;

  TrySendError(TrySendErrorKind kind, T value) : value_(std::move(value)), kind_(kind) {}
  TrySendError(TrySendError&&) = default;
  TrySendError& operator=(TrySendError&&) = default;

  TrySendErrorKind kind() const noexcept { return kind_; }
  bool is_full() const noexcept { return kind_ == Full; }
  bool is_disconnected() const noexcept { return kind_ == Disconnected; }

  T into_inner() && { return std::move(value_); }
  T& get() noexcept { return value_; }
  const T& get() const noexcept { return value_; }

  core::fmt::Result fmt(core::fmt::Formatter& f) const {
    return f.pad(kind_ == Full ? "sending on a full channel" : "sending on a closed channel");
  }
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.write_str(kind_ == Full ? "Full(..)" : "Disconnected(..)");
  }

 private:
  T value_;
  TrySendErrorKind kind_;
};

}  // namespace vorx::sync::mpsc
