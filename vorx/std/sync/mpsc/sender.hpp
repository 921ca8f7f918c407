// Sender<T> and SyncSender<T>: the sending halves of a channel.
//
//   auto [tx, rx] = vorx::sync::mpsc::channel<int>();
//   auto tx2 = tx;                    // another sender of the same channel
//   tx.send(1).unwrap();              // Err(SendError(1)) once rx is gone
//
// Copies share the channel; it stays open while any sender is alive, and
// the receiver sees it closed once the last one is gone. A Sender never
// waits (its channel has no bound); a SyncSender waits while its channel is
// full, and on a rendezvous channel until a receiver takes the value. Any
// number of threads may send through their own copies or one shared copy.
// A moved-from sender may only be destroyed or assigned to.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sync/mpmc/chan.hpp"
#include "vorx/std/sync/mpsc/send_errors.hpp"

namespace vorx::sync::mpsc {

template <class T>
class Receiver;

namespace internal {

// The count-keeping part both senders share.
template <class T>
class SenderHandle {
 public:
  SenderHandle(const SenderHandle& other) noexcept : chan_(other.chan_) { chan_->acquire_sender(); }
  SenderHandle(SenderHandle&& other) noexcept : chan_(std::exchange(other.chan_, nullptr)) {}
  SenderHandle& operator=(SenderHandle other) noexcept {
    std::swap(chan_, other.chan_);
    return *this;
  }
  ~SenderHandle() {
    if (chan_ != nullptr) mpmc::Chan<T>::release_sender(chan_);
  }

  // Two senders of one channel.
  bool same_channel(const SenderHandle& other) const noexcept { return chan_ == other.chan_; }

 protected:
  explicit SenderHandle(mpmc::Chan<T>* chan) noexcept : chan_(chan) {}

  mpmc::Chan<T>* chan_;
};

}  // namespace internal

template <class T>
class Sender : public internal::SenderHandle<T> {
 public:
  // Queues `value` for the receiver; never waits. Err(SendError(value))
  // when the receiver is gone.
  core::Result<void, SendError<T>> send(T value) const {
    if (this->chan_->send(value, false) == mpmc::SendStatus::Sent) return core::Ok();
    return core::Err(SendError<T>(std::move(value)));
  }

  // "Sender { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("Sender").finish_non_exhaustive();
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> channel();
  explicit Sender(mpmc::Chan<T>* chan) noexcept : internal::SenderHandle<T>(chan) {}
};

template <class T>
class SyncSender : public internal::SenderHandle<T> {
 public:
  // Sends `value`, waiting while the channel is full (on a rendezvous
  // channel: until the receiver takes it). Err(SendError(value)) when the
  // receiver is gone, also while waiting.
  core::Result<void, SendError<T>> send(T value) const {
    if (this->chan_->send(value, true) == mpmc::SendStatus::Sent) return core::Ok();
    return core::Err(SendError<T>(std::move(value)));
  }

  // Sends `value` only if that needs no waiting: Full (a rendezvous channel
  // without a waiting receiver is full) or Disconnected, with the value.
  core::Result<void, TrySendError<T>> try_send(T value) const {
    switch (this->chan_->send(value, false)) {
      case mpmc::SendStatus::Sent:
        return core::Ok();
      case mpmc::SendStatus::Full:
        return core::Err(TrySendError<T>(TrySendErrorKind::Full, std::move(value)));
      default:
        return core::Err(TrySendError<T>(TrySendErrorKind::Disconnected, std::move(value)));
    }
  }

  // "SyncSender { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("SyncSender").finish_non_exhaustive();
  }

 private:
  template <class U>
  friend std::pair<SyncSender<U>, Receiver<U>> sync_channel(usize bound);
  explicit SyncSender(mpmc::Chan<T>* chan) noexcept : internal::SenderHandle<T>(chan) {}
};

}  // namespace vorx::sync::mpsc
