#include <gtest/gtest.h>

#include <string>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/raw_vec/raw_vec.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"

namespace {
using namespace vorx;

struct Tracked {
  static inline int live = 0;
  std::string s;  // not trivially copyable: growth must move, not memcpy
  explicit Tracked(int v) : s(std::to_string(v) + std::string(30, '.')) { ++live; }
  Tracked(const Tracked& o) : s(o.s) { ++live; }
  Tracked(Tracked&& o) noexcept : s(std::move(o.s)) { ++live; }
  Tracked& operator=(Tracked&&) = default;
  ~Tracked() { --live; }
};

TEST(Vec, GrowsAndKeepsElements) {
  Vec<int> v;
  for (int i = 0; i < 1000; ++i) v.push(i);
  ASSERT_EQ(v.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(v[static_cast<usize>(i)], i);
  v.insert(0, -1);
  EXPECT_EQ(v[0], -1);
  EXPECT_EQ(v.remove(1), 0);
  EXPECT_EQ(v.pop().unwrap(), 999);
  v.truncate(3);
  EXPECT_EQ(v, (Vec<int>{-1, 1, 2}));
}

TEST(Vec, MovesNonTrivialElementsOnGrowth) {
  {
    Vec<Tracked> v;
    for (int i = 0; i < 100; ++i) v.emplace(i);
    EXPECT_EQ(Tracked::live, 100);
    EXPECT_EQ(v[57].s.substr(0, 2), "57");
    Vec<Tracked> copy = v;
    EXPECT_EQ(Tracked::live, 200);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(RawVec, AmortizedCapacity) {
  struct Case {
    int line;
    usize cap, len, additional, elem_size, expected;
  };
  const Case cases[] = {
      {__LINE__, 0, 0, 1, 1, 8},        // bytes start at 8
      {__LINE__, 0, 0, 1, 4, 4},        // small elements at 4
      {__LINE__, 0, 0, 1, 2048, 1},     // large elements at 1
      {__LINE__, 8, 8, 1, 1, 16},       // doubling
      {__LINE__, 8, 8, 100, 1, 108},    // or what is required
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(alloc::raw_vec::amortized_capacity(c.cap, c.len, c.additional, c.elem_size).value(),
              c.expected);
  }
  EXPECT_TRUE(alloc::raw_vec::amortized_capacity(0, SIZE_MAX, 1, 1).is_err());
  EXPECT_TRUE(alloc::raw_vec::array_layout(SIZE_MAX / 8, 8, 8).is_err());
  EXPECT_TRUE(alloc::raw_vec::array_layout(static_cast<usize>(INTPTR_MAX) / 8, 8, 8).is_ok());
}

TEST(Vec, TryReserveReportsInsteadOfFailing) {
  Vec<u64> v;
  auto overflow = v.try_reserve(SIZE_MAX / 4);
  ASSERT_TRUE(overflow.is_err());
  EXPECT_TRUE(overflow.error().capacity_overflow);
  auto too_big = v.try_reserve(static_cast<usize>(INTPTR_MAX) / 8 - 1);
  ASSERT_TRUE(too_big.is_err());
  EXPECT_FALSE(too_big.error().capacity_overflow);
  EXPECT_EQ(too_big.error().layout.align, 8u);
  EXPECT_EQ(v.capacity(), 0u);
}

TEST(String, AppendsUtf8) {
  String s = String::from("a");
  s.push(U'é');
  s.push(U'€');
  s.push(U'😀');
  s.push_str("z");
  EXPECT_EQ(std::string_view(s), "aé€😀z");
  EXPECT_EQ(s.size(), 1u + 2 + 3 + 4 + 1);
}

struct Shape {
  core::DynHeader header;
  int (*area)(const void* self);
};
struct Square {
  int side;
  int* destroyed;
  ~Square() { ++*destroyed; }
};
constexpr Shape kSquareShape{core::dyn_header<Square>(),
                             [](const void* s) { return static_cast<const Square*>(s)->side * static_cast<const Square*>(s)->side; }};

TEST(Box, OwnsValuesAndTypeErasedObjects) {
  auto b = Box<int>::make(41);
  *b += 1;
  EXPECT_EQ(*b, 42);

  int destroyed = 0;
  {
    auto d = DynBox<Shape>::make(Square{3, &destroyed}, &kSquareShape);
    destroyed = 0;  // the temporary moved into the box
    EXPECT_EQ(d.table()->area(d.data()), 9);
    EXPECT_EQ(d.table()->header.size, sizeof(Square));
    auto moved = std::move(d);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);  // released once, through the table
}

}  // namespace
