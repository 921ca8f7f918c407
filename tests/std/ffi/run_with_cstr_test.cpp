// run_with_cstr: the C string the action sees on both sides of the stack
// buffer's limit, the NUL error before any action runs, and no allocation
// for a short path (counted by wrapping the C allocator for this thread).
#include <gtest/gtest.h>

#include <stddef.h>

#include <cstring>
#include <string>

#include "vorx/core/io/error.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/ffi/run_with_cstr.hpp"

#include "tests/support/counting_allocator.hpp"

namespace {

using vorx::u8;
using vorx::usize;
using vorx::ffi::CStr;
namespace io = vorx::core::io;

vorx::Slice<const u8> bytes(const std::string& s) { return {reinterpret_cast<const u8*>(s.data()), s.size()}; }

// What the action saw: the bytes up to the NUL and how many allocations
// had happened by then.
struct Seen {
  std::string text;
  int allocations_before_action = -1;
};

io::Result<Seen> run(const std::string& path) {
  t_allocations = 0;
  t_counting = true;
  auto r = vorx::ffi::run_with_cstr(bytes(path), [](CStr c) -> io::Result<Seen> {
    Seen seen;
    seen.allocations_before_action = t_allocations;
    t_counting = false;
    seen.text.assign(c.as_ptr(), std::strlen(c.as_ptr()));
    EXPECT_EQ(c.count_bytes(), seen.text.size());
    return vorx::Ok(std::move(seen));
  });
  t_counting = false;
  return r;
}

TEST(RunWithCstr, BothSidesOfTheStackBufferGiveTheSameCString) {
  for (usize len : {usize{0}, usize{1}, usize{200}, usize{382}, usize{383}, usize{384}, usize{385}, usize{4096}}) {
    SCOPED_TRACE(len);
    std::string path(len, 'p');
    for (usize i = 0; i < len; i += 7) path[i] = '/';
    auto r = run(path);
    ASSERT_TRUE(r.is_ok());
    EXPECT_EQ(r.value().text, path);
    if (VORX_COUNTING_ALLOCATIONS) {
      if (len <= 383) EXPECT_EQ(r.value().allocations_before_action, 0) << "a short path stays on the stack";
      else EXPECT_GE(r.value().allocations_before_action, 1) << "a long path is copied to the heap";
    }
  }
}

TEST(RunWithCstr, InteriorNulFailsWithoutCallingTheAction) {
  for (usize len : {usize{3}, usize{383}, usize{384}, usize{1000}}) {
    SCOPED_TRACE(len);
    std::string path(len, 'a');
    path[len / 2] = '\0';
    bool called = false;
    auto r = vorx::ffi::run_with_cstr(bytes(path), [&](CStr) -> io::Result<int> {
      called = true;
      return vorx::Ok(1);
    });
    EXPECT_FALSE(called);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), io::ErrorKind::InvalidInput);
    EXPECT_EQ(std::string_view(vorx::format<"{}">(r.error())), "file name contained an unexpected NUL byte");
  }
}

TEST(RunWithCstr, TheActionsErrorComesThrough) {
  auto r = vorx::ffi::run_with_cstr(vorx::ffi::OsStr("x"), [](CStr) -> io::Result<void> {
    return vorx::Err(io::Error::from_raw_os_error(2));
  });
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(2));
}

}  // namespace
