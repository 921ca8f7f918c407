// Channels: values passed from any number of senders to one receiver.
//
//   auto [tx, rx] = vorx::sync::mpsc::channel<int>();    // no bound
//   auto [stx, srx] = vorx::sync::mpsc::sync_channel<int>(16);
//   auto [htx, hrx] = vorx::sync::mpsc::sync_channel<int>(0);  // rendezvous
//
// Each value sent is received exactly once, or destroyed with the
// receiver, and no value is ever lost or duplicated. A blocked send or
// receive sleeps through its thread's parker.
#pragma once

#include <utility>

#include "vorx/core/base/types.hpp"
#include "vorx/std/sync/mpmc/chan.hpp"
#include "vorx/std/sync/mpsc/receiver.hpp"
#include "vorx/std/sync/mpsc/recv_errors.hpp"
#include "vorx/std/sync/mpsc/send_errors.hpp"
#include "vorx/std/sync/mpsc/sender.hpp"

namespace vorx::sync::mpsc {

// A channel without a bound: send never waits.
template <class T>
std::pair<Sender<T>, Receiver<T>> channel() {
  mpmc::Chan<T>* chan = mpmc::Chan<T>::make(mpmc::UNBOUNDED);
  return {Sender<T>(chan), Receiver<T>(chan)};
}

// A channel that holds at most `bound` values; 0 makes a rendezvous, where
// each send waits for the receiver to take its value.
template <class T>
std::pair<SyncSender<T>, Receiver<T>> sync_channel(usize bound) {
  mpmc::Chan<T>* chan = mpmc::Chan<T>::make(bound);
  return {SyncSender<T>(chan), Receiver<T>(chan)};
}

}  // namespace vorx::sync::mpsc
