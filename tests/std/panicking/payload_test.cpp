// The payload kinds and their operations: what get, take_box, as_str and
// Display give, what each leaves behind, and when formatting happens.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/run_program.hpp"
#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/panicking/panic_payload.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/panic/begin_panic.hpp"
#include "vorx/std/panic/format_string_payload.hpp"
#include "vorx/std/panicking/payload_as_str.hpp"
#include "vorx/std/panicking/resume_unwind.hpp"
#include "vorx/std/panic/static_str_payload.hpp"

namespace {

using namespace vorx;
using core::panicking::PanicPayload;

// A payload's Display, as a format argument.
struct Shown {
  // Shown only carries the view; its fmt passes the formatter straight on, so the payload itself
  // decides what is written.
  PanicPayload payload;
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return payload.fmt(f); }
};
template <class P>
std::string display(P& p) {
  // The payload is viewed through PanicPayload::of, so the test goes through the same interface as
  // any other user of it. The copy into std::string uses data and size, not a terminating zero.
  String s = vorx::format<"{}">(Shown{PanicPayload::of(p)});
  return std::string(s.data(), s.size());
}

// A value that records how often it is formatted. The counter is static and shared between tests,
// so each test that reads it sets it to zero first.
struct Counting {
  static inline int calls = 0;
  core::fmt::Result fmt(core::fmt::Formatter& f) const {
    ++calls;
    return f.write_str("counted");
  }
};

TEST(StaticStrPayload, EveryViewIsTheText) {
  panicking::StaticStrPayload p("static");
  EXPECT_EQ(display(p), "static");
  EXPECT_EQ(std::string_view(*PanicPayload::of(p).as_str()), "static");
  EXPECT_EQ(*p.get().downcast_ref<Str>(), Str("static"));
  // take_box returns a raw pair of data and table. Wrapping it in an AnyBox gives it an owner that
  // releases it at the end of the test.
  AnyBox boxed = AnyBox::from_raw(p.take_box());
  EXPECT_EQ(*boxed.downcast_ref<Str>(), Str("static"));
  static_assert(sizeof(Str) == 2 * sizeof(void*), "the box holds two words");
}

TEST(FormatStringPayload, FormatsOnceOnFirstGetAndDisplaysWithoutKeeping) {
  Counting::calls = 0;
  const Counting value;
  // Formatting is deferred, so value and args are named objects that are still alive when display
  // or get runs later.
  const auto args = vorx::format_args<"value {}">(value);
  panicking::FormatStringPayload p(args);
  // Displayed before any get: rendered straight through, nothing kept.
  EXPECT_EQ(display(p), "value counted");
  EXPECT_EQ(display(p), "value counted");
  // One call for each display above, which shows that displaying does not store its result.
  EXPECT_EQ(Counting::calls, 2);
  EXPECT_TRUE(PanicPayload::of(p).as_str().is_none());
  // The first get formats and keeps; later views reuse the String.
  const String* kept = p.get().downcast_ref<String>();
  // An ASSERT, because the next check dereferences the pointer.
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string_view(*kept), "value counted");
  // Compares addresses, not text: the second get must return the very same String.
  EXPECT_EQ(p.get().downcast_ref<String>(), kept);
  EXPECT_EQ(display(p), "value counted");
  // Two displays before the first get plus that get make three. The display after it reads the
  // kept String and adds none.
  EXPECT_EQ(Counting::calls, 3);
  // take_box moves the String out and leaves an empty one.
  AnyBox boxed = AnyBox::from_raw(p.take_box());
  EXPECT_EQ(std::string_view(*boxed.downcast_ref<String>()), "value counted");
  // The emptied String still counts as kept, so this get must not format again; the count below
  // stays at three.
  EXPECT_EQ(std::string_view(*p.get().downcast_ref<String>()), "");
  EXPECT_EQ(Counting::calls, 3);
  static_assert(sizeof(String) == 3 * sizeof(void*), "the box holds three words");
}

TEST(FormatStringPayload, TakeBoxFormatsWhenNothingWasKept) {
  Counting::calls = 0;
  const Counting value;
  const auto args = vorx::format_args<"{}!">(value);
  panicking::FormatStringPayload p(args);
  // With no get before it, take_box has to do the formatting itself, exactly once.
  AnyBox boxed = AnyBox::from_raw(p.take_box());
  EXPECT_EQ(std::string_view(*boxed.downcast_ref<String>()), "counted!");
  EXPECT_EQ(Counting::calls, 1);
}

TEST(BeginPanicPayload, GivesTheTextOnce) {
  panicking::internal::Payload p("once");
  EXPECT_EQ(display(p), "once");
  EXPECT_EQ(*p.get().downcast_ref<Str>(), Str("once"));
  // as_str gives nothing here even though get does expose a Str, so callers cannot rely on as_str
  // alone to find the text.
  EXPECT_TRUE(p.as_str().is_none());
  AnyBox boxed = AnyBox::from_raw(p.take_box());
  EXPECT_EQ(*boxed.downcast_ref<Str>(), Str("once"));
}

TEST(BeginPanicPayloadDeathTest, EmptiedPayloadAborts) {
  // Called inside each death statement, so the emptying and the abort both happen in the child
  // process and the parent's state is untouched.
  auto emptied = [] {
    auto* p = new panicking::internal::Payload("once");
    (void)AnyBox::from_raw(p->take_box());
    return p;
  };
  // The pattern "^$" demands empty standard error: the abort must come without any message.
  EXPECT_EXIT((void)emptied()->take_box(), ::testing::KilledBySignal(SIGABRT), "^$");
  EXPECT_EXIT((void)emptied()->get(), ::testing::KilledBySignal(SIGABRT), "^$");
  EXPECT_EXIT((void)display(*emptied()), ::testing::KilledBySignal(SIGABRT), "^$");
}

// Counts live objects. The move constructor must add one too, because the destructor of a
// moved-from object also subtracts one; without it the count would drop below zero.
struct Counted {
  static inline int alive = 0;
  Counted() { ++alive; }
  Counted(Counted&&) noexcept { ++alive; }
  ~Counted() { --alive; }
};

TEST(RewrapBox, HandsTheInnerPayloadOverUnchanged) {
  core::RawAny inner = AnyBox::make(Counted()).into_raw();
  {
    panicking::internal::RewrapBox p(inner);
    EXPECT_EQ(display(p), "Box<dyn Any>");
    EXPECT_TRUE(p.as_str().is_none());
    EXPECT_EQ(p.get().data, inner.data);
    // Both halves must match: data shows the object was not moved or wrapped in a second box, and
    // table shows it is still treated as the same type.
    const core::RawAny taken = p.take_box();
    EXPECT_EQ(taken.data, inner.data);
    EXPECT_EQ(taken.table, inner.table);
    // What stays behind is the empty value, not the payload.
    EXPECT_FALSE(p.get().is<Counted>());
    // The temporary box takes ownership and releases the payload at once, while p is still alive.
    AnyBox::from_raw(taken);
  }
  // Checked after p is gone too: a second release by its destructor would make this -1, and a
  // missed one would leave 1.
  EXPECT_EQ(Counted::alive, 0);
}

TEST(RewrapBox, ReleasesAPayloadNeverTaken) {
  { panicking::internal::RewrapBox p(AnyBox::make(Counted()).into_raw()); }
  // Nobody called take_box, so the destructor of RewrapBox is what must bring the count back to
  // zero.
  EXPECT_EQ(Counted::alive, 0);
}

TEST(PayloadAsStr, TextStringOrBoxDynAny) {
  const Str text = "text";
  const String owned = String::from("owned");
  const int number = 3;
  const Str unit_like = "";
  EXPECT_EQ(panicking::payload_as_str(core::AnyRef::of(text)), Str("text"));
  EXPECT_EQ(panicking::payload_as_str(core::AnyRef::of(owned)), Str("owned"));
  // A type that is neither Str nor String falls back to the fixed text.
  EXPECT_EQ(panicking::payload_as_str(core::AnyRef::of(number)), Str("Box<dyn Any>"));
  EXPECT_EQ(panicking::payload_as_str(core::AnyRef::of(unit_like)), Str(""));
}

}  // namespace

namespace {

// Payloads made by the shared library are recognised by a program's own
// downcasts, and the other way round: the types match across the boundary.
TEST(PayloadIdentity, TextTypesMatchAcrossTheSharedLibrary) {
  // Runs a separate program, since the question is whether type identity holds between that
  // program and the shared library.
  auto r = vorx::testing::run_program("payload_identity");
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "library Str, program downcast: static text\n"
            "library Str as String: no\n"
            "library String, program downcast: formatted 7\n"
            "program Str, library view: mine\n"
            "program String, library view: owned\n"
            "program Opaque, library view: Box<dyn Any>\n");
}

}  // namespace
