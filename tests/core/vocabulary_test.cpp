#include <gtest/gtest.h>

#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace {
using namespace vorx;

TEST(Option, HoldsAndReleasesValue) {
  Option<int> a = Some(3);
  Option<int> b = None;
  EXPECT_TRUE(a.is_some());
  EXPECT_TRUE(b.is_none());
  EXPECT_EQ(a.unwrap(), 3);
  EXPECT_EQ(b.unwrap_or(7), 7);
  EXPECT_EQ(a.take().unwrap(), 3);
  EXPECT_TRUE(a.is_none());
}
}  // namespace
