// Receiver<T>: the receiving half of a channel.
//
//   auto [tx, rx] = vorx::sync::mpsc::channel<int>();
//   vorx::thread::spawn([tx] { tx.send(7).unwrap(); });
//   int v = rx.recv().unwrap();                    // waits for a value
//   auto r = rx.recv_timeout(Duration::from_millis(10));
//   for (int x : rx) use(x);                       // until every sender is gone
//
// There is one receiver per channel; it moves but does not copy, and one
// thread at a time uses it. Values come out in the order each sender sent
// them. When the receiver goes, the channel closes for the senders and the
// values still queued are destroyed. A moved-from receiver may only be
// destroyed or assigned to.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/traits.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sync/mpmc/chan.hpp"
#include "vorx/std/sync/mpsc/recv_errors.hpp"
#include "vorx/std/time/instant.hpp"

namespace vorx::sync::mpsc {

template <class T>
class Sender;
template <class T>
class SyncSender;

template <class T>
class Receiver {
 public:
  Receiver(Receiver&& other) noexcept : chan_(std::exchange(other.chan_, nullptr)) {}
  Receiver& operator=(Receiver other) noexcept(core::traits::is_nothrow_destructible<T>) {
    std::swap(chan_, other.chan_);
    return *this;
  }
  ~Receiver() noexcept(core::traits::is_nothrow_destructible<T>) {
    if (chan_ != nullptr) mpmc::Chan<T>::release_receiver(chan_);
  }

  // The next value, waiting for one; Err(RecvError) once the channel is
  // empty and every sender is gone.
  core::Result<T, RecvError> recv() const {
    Option<T> out;
    if (chan_->recv(out, true, None) == mpmc::RecvStatus::Received) return core::Ok(std::move(*out));
    return core::Err(RecvError{});
  }

  // The next value if one is there now: Empty, or Disconnected once the
  // channel is empty and every sender is gone.
  core::Result<T, TryRecvError> try_recv() const {
    Option<T> out;
    switch (chan_->recv(out, false, None)) {
      case mpmc::RecvStatus::Received:
        return core::Ok(std::move(*out));
      case mpmc::RecvStatus::Empty:
        return core::Err(TryRecvError(TryRecvError::Empty));
      default:
        return core::Err(TryRecvError(TryRecvError::Disconnected));
    }
  }

  // As recv, waiting at most `timeout`: Timeout when it runs out first.
  core::Result<T, RecvTimeoutError> recv_timeout(core::time::Duration timeout) const {
    return recv_until(time::Instant::now().checked_add(timeout));
  }
  // As recv, waiting until `deadline` at the latest.
  core::Result<T, RecvTimeoutError> recv_deadline(time::Instant deadline) const { return recv_until(Some(deadline)); }

  // Range-for over the values, until the channel is empty and every sender
  // is gone: `for (T v : rx)`.
  class Iter {
   public:
    struct End {};
    T&& operator*() noexcept { return std::move(*current_); }
    T* operator->() noexcept { return &*current_; }
    Iter& operator++() {
      next();
      return *this;
    }
    friend bool operator==(const Iter& it, End) noexcept { return it.current_.is_none(); }

   private:
    friend class Receiver;
    explicit Iter(const Receiver* rx) : rx_(rx) { next(); }
    void next() {
      current_ = None;
      (void)rx_->chan_->recv(current_, true, None);
    }
    const Receiver* rx_;
    Option<T> current_;
  };
  Iter begin() const { return Iter(this); }
  typename Iter::End end() const noexcept { return {}; }

  // "Receiver { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("Receiver").finish_non_exhaustive();
  }

 private:
  template <class U>
  friend std::pair<Sender<U>, Receiver<U>> channel();
  template <class U>
  friend std::pair<SyncSender<U>, Receiver<U>> sync_channel(usize bound);

  explicit Receiver(mpmc::Chan<T>* chan) noexcept : chan_(chan) {}

  core::Result<T, RecvTimeoutError> recv_until(Option<time::Instant> deadline) const {
    Option<T> out;
    switch (chan_->recv(out, true, deadline)) {
      case mpmc::RecvStatus::Received:
        return core::Ok(std::move(*out));
      case mpmc::RecvStatus::Timeout:
        return core::Err(RecvTimeoutError(RecvTimeoutError::Timeout));
      default:
        return core::Err(RecvTimeoutError(RecvTimeoutError::Disconnected));
    }
  }

  mpmc::Chan<T>* chan_;
};

}  // namespace vorx::sync::mpsc
