// The exception object as a catch frame receives it: class, clean-up
// callback, canary, cause, size and alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/panic_unwind/exception.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/panicking/resume_unwind.hpp"

namespace {

using vorx::panic_unwind::Exception;

// One Seen object is the data pointer of both callbacks: the body reads payload_data from it, and
// the catch callback fills in the rest. The false and null defaults make the test fail if the
// catch callback never runs.
struct Seen {
  void* payload_data = nullptr;
  bool class_bytes = false;
  bool cleanup_callback = false;
  bool own_canary = false;
  bool aligned = false;
  void* cause_data = nullptr;
  vorx::core::RawAny returned{};
};

TEST(ExceptionObject, WhatTheLandingPadReceives) {
  Seen seen;
  vorx::core::RawAny payload = vorx::AnyBox::make(42).into_raw();
  seen.payload_data = payload.data;
  auto body = [](void* data) {
    auto* s = static_cast<Seen*>(data);
    // Only the data pointer travels through Seen, so the table named here must match the int boxed
    // above, or the downcast at the end would not find its type.
    vorx::panicking::resume_unwind(vorx::core::RawAny{s->payload_data, &vorx::core::any_table_for<int>});
  };
  auto on_catch = [](void* data, void* pointer) {
    auto* s = static_cast<Seen*>(data);
    const auto* e = static_cast<const Exception*>(pointer);
    // The tag has a zero as its fourth byte, so a string comparison would stop there; memcmp
    // covers all eight.
    s->class_bytes = std::memcmp(&e->header.exception_class, "QEL\0VORX", 8) == 0;
    s->cleanup_callback = e->header.exception_cleanup == &vorx::panic_unwind::internal::exception_cleanup;
    s->own_canary = e->canary == &vorx::panic_unwind::CANARY;
    s->aligned = reinterpret_cast<std::uintptr_t>(e) % 16 == 0;
    s->cause_data = e->cause.data;
    // This comes last because cleanup turns the exception pointer back into the payload, and e is
    // not read afterwards.
    s->returned = vorx::panicking::catch_unwind::cleanup(pointer);
  };
  EXPECT_EQ(__vorxc::__vorx_try(body, &seen, on_catch), 1);
  EXPECT_TRUE(seen.class_bytes);
  EXPECT_TRUE(seen.cleanup_callback);
  EXPECT_TRUE(seen.own_canary);
  EXPECT_TRUE(seen.aligned);
  // The cause is the payload itself, not a copy.
  EXPECT_EQ(seen.cause_data, seen.payload_data);
  EXPECT_EQ(seen.returned.data, seen.payload_data);
  // The temporary box lives until the end of this statement, so the reference is still valid when
  // compared.
  EXPECT_EQ(*vorx::AnyBox::from_raw(seen.returned).downcast_ref<int>(), 42);
  EXPECT_EQ(vorx::panicking::panic_count::get_count(), 0u);
}

TEST(ExceptionObject, NormalReturnIsZero) {
  int calls = 0;
  auto body = [](void* data) { ++*static_cast<int*>(data); };
  auto on_catch = [](void*, void*) { FAIL() << "nothing was raised"; };
  EXPECT_EQ(__vorxc::__vorx_try(body, &calls, on_catch), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
