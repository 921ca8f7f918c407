// Passing an error up to the caller, in the forms the headers document, with
// io::Error: it moves but does not copy, and its custom form owns a heap
// record that must arrive intact (and be freed once: the asan build checks).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "vorx/vorx.hpp"

namespace {

namespace io = vorx::io;
using vorx::usize;

static_assert(!std::is_copy_constructible_v<io::Error>, "the fixture needs a move-only error");

io::Result<usize> produce(bool fail) {
  if (fail) return vorx::Err(io::Error::make(io::ErrorKind::InvalidData, "line 3 is not text"));
  return vorx::Ok(usize{7});
}

// The spelled-out form: check, then move the error out.
io::Result<usize> twice_by_hand(bool fail) {
  io::Result<usize> r = produce(fail);
  if (r.is_err()) return std::move(r).err();
  return vorx::Ok(r.unwrap() * 2);
}

// The macro form: the value, or a return of the error.
io::Result<usize> twice_by_macro(bool fail) {
  const usize n = VORX_TRY(produce(fail));
  return vorx::Ok(n * 2);
}

// Into a Result of another value type, void included.
io::Result<void> checked(bool fail) {
  VORX_TRY(twice_by_macro(fail));
  io::Result<usize> r = twice_by_hand(fail);
  if (r.is_err()) return std::move(r).err();
  return vorx::Ok();
}

std::string shown(const io::Error& e) {
  const vorx::String s = vorx::format<"{}">(e);
  return std::string(std::string_view(s));
}

TEST(ResultPropagation, TheDocumentedFormsMoveAMoveOnlyError) {
  using Fn = io::Result<usize> (*)(bool);
  for (Fn f : {&twice_by_hand, &twice_by_macro}) {
    EXPECT_EQ(f(false).unwrap(), 14u);
    io::Result<usize> r = f(true);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), io::ErrorKind::InvalidData);
    EXPECT_EQ(shown(r.error()), "line 3 is not text");
  }
  EXPECT_TRUE(checked(false).is_ok());
  io::Result<void> v = checked(true);
  ASSERT_TRUE(v.is_err());
  EXPECT_EQ(shown(v.error()), "line 3 is not text");
}

}  // namespace
