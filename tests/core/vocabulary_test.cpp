#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace {
using namespace vorx;

// Counts live instances, to check that Option and Result construct and
// destroy exactly once.
struct Tracked {
  static inline int live = 0;
  int v;
  explicit Tracked(int x) : v(x) { ++live; }
  Tracked(const Tracked& o) : v(o.v) { ++live; }
  Tracked(Tracked&& o) noexcept : v(o.v) { ++live; }
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return v == o.v; }
};

TEST(Option, HoldsTakesAndReplaces) {
  Option<int> a = Some(3);
  Option<int> b = None;
  EXPECT_TRUE(a.is_some());
  EXPECT_TRUE(b.is_none());
  EXPECT_EQ(a.unwrap(), 3);
  EXPECT_EQ(b.unwrap_or(7), 7);
  EXPECT_EQ(a.replace(4).unwrap(), 3);
  EXPECT_EQ(a.take().unwrap(), 4);
  EXPECT_TRUE(a.is_none());
  EXPECT_EQ(Option<int>(Some(2)).map([](int x) { return x * 10; }), Option<int>(Some(20)));
}

TEST(Option, ValueLifetimeIsExact) {
  {
    Option<Tracked> o = Some(Tracked(1));
    Option<Tracked> copy = o;
    Option<Tracked> moved = std::move(o);
    EXPECT_EQ(Tracked::live, 3);  // a moved-from Option still holds its (moved-from) value
    copy = None;
    EXPECT_EQ(Tracked::live, 2);
    moved = copy;
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Option, ReferenceFormIsAPointer) {
  int x = 5;
  Option<int&> r = SomeRef(x);
  static_assert(sizeof(Option<int&>) == sizeof(int*));
  r.unwrap() = 6;
  EXPECT_EQ(x, 6);
  EXPECT_TRUE(Option<int&>().is_none());
}

Result<int, std::string> parse_digit(char c) {
  if (c < '0' || c > '9') return Err(std::string("not a digit"));
  return Ok(c - '0');
}

Result<int, std::string> sum_digits(const char* s) {
  int total = 0;
  for (; *s; ++s) total += VORX_TRY(parse_digit(*s));
  return Ok(total);
}

TEST(Result, PropagatesTheFirstError) {
  EXPECT_EQ(sum_digits("123").value(), 6);
  auto bad = sum_digits("1x3");
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error(), "not a digit");
  EXPECT_EQ(std::move(bad).err_opt().unwrap(), "not a digit");
}

TEST(Result, VoidFormAndMapping) {
  Result<void, int> ok = Ok();
  Result<void, int> err = Err(4);
  EXPECT_TRUE(ok.is_ok());
  EXPECT_EQ(err.error(), 4);
  auto mapped = std::move(err).map_err([](int e) { return e + 1; });
  EXPECT_EQ(mapped.error(), 5);
  Result<int, int> r = Ok(2);
  EXPECT_EQ(std::move(r).map([](int v) { return v * 3; }).value(), 6);
}

TEST(Result, DestroysTheActiveSideOnly) {
  {
    Result<Tracked, Tracked> a = Ok(Tracked(1));
    Result<Tracked, Tracked> b = Err(Tracked(2));
    EXPECT_EQ(Tracked::live, 2);
    a = std::move(b);
    EXPECT_TRUE(a.is_err());
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Str, ComparesBytewiseWithShorterPrefixFirst) {
  EXPECT_TRUE(Str("ab") < Str("abc"));
  EXPECT_TRUE(Str("abc") < Str("abd"));
  EXPECT_TRUE(Str("\xff") > Str("a"));  // bytes compare unsigned
  EXPECT_EQ(Str("x\0y", 3).size(), 3u);
  EXPECT_TRUE(Str("hello").starts_with("he"));
  EXPECT_TRUE(Str("hello").ends_with("llo"));
  EXPECT_FALSE(Str("lo").ends_with("hello"));
  EXPECT_EQ(std::string_view(Str("view")), "view");
}

TEST(Slice, CheckedAccess) {
  int values[] = {1, 2, 3};
  Slice<int> s(values);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.get(2).unwrap(), 3);
  EXPECT_TRUE(s.get(3).is_none());
  Slice<const int> c = s;
  EXPECT_EQ(c[1], 2);
}

TEST(TypeId, DistinguishesTypesAndIgnoresSpelling) {
  EXPECT_TRUE(core::TypeId::of<int>() == core::TypeId::of<int>());
  EXPECT_TRUE(core::TypeId::of<int>() != core::TypeId::of<unsigned>());
  EXPECT_TRUE(core::TypeId::of<Str>() != core::TypeId::of<const char*>());
  EXPECT_TRUE(core::TypeId::of<const char*>() == core::TypeId::of<const char *>());
}

}  // namespace
