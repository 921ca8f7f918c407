// Shared pieces of the channel tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "vorx/std/sync/mpsc/mpsc.hpp"

namespace vorx::channel_test {

// f(tx, rx) for a channel without a bound and for sync_channel(n) with
// each of `bounds` (0: a rendezvous).
template <class T, class F>
void each_kind(F&& f, std::initializer_list<usize> bounds = {0, 3}) {
  {
    SCOPED_TRACE("channel()");
    auto [tx, rx] = sync::mpsc::channel<T>();
    f(std::move(tx), std::move(rx));
  }
  for (usize bound : bounds) {
    SCOPED_TRACE(testing::Message() << "sync_channel(" << bound << ")");
    auto [tx, rx] = sync::mpsc::sync_channel<T>(bound);
    f(std::move(tx), std::move(rx));
  }
}

}  // namespace vorx::channel_test
