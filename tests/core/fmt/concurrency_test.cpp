// The engine keeps no global state: threads format at the same time and each
// gets exactly its own text.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "vorx/fmt.hpp"

namespace {

// Eight threads format the same shapes with their own values by two routes, and the main thread
// reads the mismatch counts after joining them.
TEST(FormatConcurrency, ThreadsFormatIndependently) {
  constexpr int THREADS = 8;
  constexpr int ROUNDS = 2000;
  // Sized up front, with one element per thread, so the counting needs no lock.
  std::vector<int> mismatches(THREADS, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([t, &mismatches] {
      for (int i = 0; i < ROUNDS; ++i) {
        const vorx::Vec<int> v{t, i};
        const vorx::String s = vorx::format<"{:>4}|{:#x}|{:?}|{:e}">(t, i, v, i * 1000 + t);
        const vorx::String again =
            vorx::alloc::fmt::format::format_inner(vorx::format_args<"{:>4}|{:#x}|{:?}|{:e}">(t, i, v, i * 1000 + t));
        // Three spaces fill width 4 because t is a single digit, 0 to 7.
        std::string want = std::string(3, ' ') + std::to_string(t) + "|0x";
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", i);
        want += hex;
        want += "|[" + std::to_string(t) + ", " + std::to_string(i) + "]|";
        // want stops before the {:e} part, which is checked only by the two routes agreeing.
        if (std::string_view(s).substr(0, want.size()) != want || !(s == again)) ++mismatches[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < THREADS; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(mismatches[t], 0);
  }
}

}  // namespace
