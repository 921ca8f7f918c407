// The Debug builders in every shape: compact and pretty, finished and
// non-exhaustive, nested, through the one-call shortcuts, and their misuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/core/fmt/sink.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::Str;
using vorx::core::fmt::DebugValue;
using vorx::core::fmt::Formatter;
using vorx::core::fmt::Result;
using vorx::testing::CollectSink;
using vorx::testing::render;

// A value whose Debug is the given builder sequence.
struct Shape {
  // Holds the whole builder chain as a callable, so it runs anew on each render and one Shape can
  // be printed compact and then pretty. A lambda stored here that captures by reference must not
  // outlive what it captured.
  std::function<Result(Formatter&)> fn;
  // With this member a Shape works both as the argument of {:?} and as a field or entry inside
  // another builder, which is how INNER gets nested. An empty fn would throw
  // std::bad_function_call here.
  Result fmt_debug(Formatter& f) const { return fn(f); }
};

// One Shape with the text expected under {:?} and under {:#?}. The row stores its own line because
// a failure inside the checking loop would otherwise point only at the loop.
struct Case {
  int line;
  Shape shape;
  std::string compact;
  std::string pretty;
};

// Captureless lambdas in CASES can name this directly because it has namespace scope. Nested in a
// pretty parent, its field moves from 4 to 8 columns, since each level of builder adds one indent.
const Shape INNER{[](Formatter& f) { return f.debug_struct("Inner").field("x", 1).finish(); }};

// With no fields a struct or tuple prints just its name, while a list, set or map still prints its
// brackets. An unnamed tuple of one element is "(1,)" in compact form, but "Foo(1)" takes no
// comma. The pretty form puts a comma after each entry but none after "..", and a builder without
// entries stays on one line even when it is non-exhaustive.
const Case CASES[] = {
    // DebugStruct
    {__LINE__, {[](Formatter& f) { return f.debug_struct("Foo").finish(); }}, "Foo", "Foo"},
    {__LINE__, {[](Formatter& f) { return f.debug_struct("Foo").field("a", 1).field("b", Str("x")).finish(); }},
     "Foo { a: 1, b: \"x\" }", "Foo {\n    a: 1,\n    b: \"x\",\n}"},
    {__LINE__, {[](Formatter& f) { return f.debug_struct("Foo").finish_non_exhaustive(); }}, "Foo { .. }",
     "Foo { .. }"},
    {__LINE__, {[](Formatter& f) { return f.debug_struct("Foo").field("a", 1).finish_non_exhaustive(); }},
     "Foo { a: 1, .. }", "Foo {\n    a: 1,\n    ..\n}"},
    {__LINE__, {[](Formatter& f) { return f.debug_struct("Outer").field("inner", INNER).finish(); }},
     "Outer { inner: Inner { x: 1 } }", "Outer {\n    inner: Inner {\n        x: 1,\n    },\n}"},
    // DebugTuple
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("Foo").finish(); }}, "Foo", "Foo"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("").field(1).finish(); }}, "(1,)", "(\n    1,\n)"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("").field(1).field(2).finish(); }}, "(1, 2)",
     "(\n    1,\n    2,\n)"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("Foo").field(1).finish(); }}, "Foo(1)", "Foo(\n    1,\n)"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("Foo").finish_non_exhaustive(); }}, "Foo(..)", "Foo(..)"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("Foo").field(1).finish_non_exhaustive(); }},
     "Foo(1, ..)", "Foo(\n    1,\n    ..\n)"},
    {__LINE__, {[](Formatter& f) { return f.debug_tuple("W").field(INNER).finish(); }}, "W(Inner { x: 1 })",
     "W(\n    Inner {\n        x: 1,\n    },\n)"},
    // DebugList
    {__LINE__, {[](Formatter& f) { return f.debug_list().finish(); }}, "[]", "[]"},
    {__LINE__, {[](Formatter& f) { return f.debug_list().entry(1).entry(2).finish(); }}, "[1, 2]",
     "[\n    1,\n    2,\n]"},
    {__LINE__, {[](Formatter& f) { return f.debug_list().finish_non_exhaustive(); }}, "[..]", "[..]"},
    {__LINE__, {[](Formatter& f) { return f.debug_list().entry(1).finish_non_exhaustive(); }}, "[1, ..]",
     "[\n    1,\n    ..\n]"},
    {__LINE__, {[](Formatter& f) { const int v[] = {1, 2, 3}; return f.debug_list().entries(v).finish(); }},
     "[1, 2, 3]", "[\n    1,\n    2,\n    3,\n]"},
    // DebugSet
    {__LINE__, {[](Formatter& f) { return f.debug_set().finish(); }}, "{}", "{}"},
    {__LINE__, {[](Formatter& f) { return f.debug_set().entry(1).entry(2).finish(); }}, "{1, 2}",
     "{\n    1,\n    2,\n}"},
    {__LINE__, {[](Formatter& f) { return f.debug_set().finish_non_exhaustive(); }}, "{..}", "{..}"},
    {__LINE__, {[](Formatter& f) { return f.debug_set().entry(1).finish_non_exhaustive(); }}, "{1, ..}",
     "{\n    1,\n    ..\n}"},
    // DebugMap
    {__LINE__, {[](Formatter& f) { return f.debug_map().finish(); }}, "{}", "{}"},
    {__LINE__, {[](Formatter& f) { return f.debug_map().entry(Str("a"), 1).key(Str("b")).value(2).finish(); }},
     "{\"a\": 1, \"b\": 2}", "{\n    \"a\": 1,\n    \"b\": 2,\n}"},
    {__LINE__, {[](Formatter& f) { return f.debug_map().finish_non_exhaustive(); }}, "{..}", "{..}"},
    {__LINE__, {[](Formatter& f) { return f.debug_map().entry(Str("a"), 1).finish_non_exhaustive(); }},
     "{\"a\": 1, ..}", "{\n    \"a\": 1,\n    ..\n}"},
    {__LINE__, {[](Formatter& f) { return f.debug_map().entry(Str("k"), INNER).finish(); }},
     "{\"k\": Inner { x: 1 }}", "{\n    \"k\": Inner {\n        x: 1,\n    },\n}"},
    // Pointers with metadata
    {__LINE__,
     {[](Formatter& f) { return vorx::core::fmt::wide_pointer_fmt_inner(0x10, DebugValue::of(3), f); }},
     // "#" also makes the address full width.
     "Pointer { addr: 0x10, metadata: 3 }", "Pointer {\n    addr: 0x0000000000000010,\n    metadata: 3,\n}"},
};

TEST(Builders, CompactAndPrettyForms) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(render<"{:?}">(c.shape), c.compact);
    EXPECT_EQ(render<"{:#?}">(c.shape), c.pretty);
  }
}

TEST(Builders, PrettyInnerFormatterKeepsTheOptions) {
  // The entries are formatted with the outer options: "#" and the debug-hex flag.
  const Shape s{[](Formatter& f) { return f.debug_list().entry(255).finish(); }};
  // Here "#" acts twice: it breaks the list into indented lines and adds the 0x prefix to the
  // number. If the entry's formatter lost the x flag, 255 would print in decimal.
  EXPECT_EQ(render<"{:#x?}">(s), "[\n    0xff,\n]");
  // Without "#" there is neither a line break nor a prefix, but the hex flag still has to reach
  // the entry.
  EXPECT_EQ(render<"{:x?}">(s), "[ff]");
}

// The shortcuts give what the builder sequences give.
TEST(Builders, OneCallShortcuts) {
  // Both columns of the table below format these same variables, directly through field(a) or
  // wrapped as va, so a difference in output can only come from the calls themselves.
  const int a = 1, b = 2, c = 3, d = 4, e = 5;
  const DebugValue va = DebugValue::of(a), vb = DebugValue::of(b), vc = DebugValue::of(c),
                   vd = DebugValue::of(d), ve = DebugValue::of(e);
  // Two ways to write the same value: the left one in a single call, the right one as a builder
  // chain. Only their agreement is compared, so no expected text is stored.
  struct Pair {
    int line;
    Shape shortcut;
    Shape builders;
  };
  // The lambdas capture the locals above by reference, which holds because the table is used and
  // destroyed within the test.
  const Pair pairs[] = {
      {__LINE__, {[&](Formatter& f) { return f.debug_struct_field1_finish("S", "a", va); }},
       {[&](Formatter& f) { return f.debug_struct("S").field("a", a).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_struct_field2_finish("S", "a", va, "b", vb); }},
       {[&](Formatter& f) { return f.debug_struct("S").field("a", a).field("b", b).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_struct_field3_finish("S", "a", va, "b", vb, "c", vc); }},
       {[&](Formatter& f) { return f.debug_struct("S").field("a", a).field("b", b).field("c", c).finish(); }}},
      {__LINE__,
       {[&](Formatter& f) { return f.debug_struct_field4_finish("S", "a", va, "b", vb, "c", vc, "d", vd); }},
       {[&](Formatter& f) {
         return f.debug_struct("S").field("a", a).field("b", b).field("c", c).field("d", d).finish();
       }}},
      {__LINE__,
       {[&](Formatter& f) {
         return f.debug_struct_field5_finish("S", "a", va, "b", vb, "c", vc, "d", vd, "e", ve);
       }},
       {[&](Formatter& f) {
         return f.debug_struct("S").field("a", a).field("b", b).field("c", c).field("d", d).field("e", e).finish();
       }}},
      {__LINE__,
       {[&](Formatter& f) {
         // The array form takes names and values as two separate sequences that are paired by
         // position, so both need the same length; unequal lengths panic, as the death test at the
         // end shows.
         const Str names[] = {"a", "b"};
         const DebugValue values[] = {va, vb};
         return f.debug_struct_fields_finish("S", names, values);
       }},
       {[&](Formatter& f) { return f.debug_struct("S").field("a", a).field("b", b).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_tuple_field1_finish("", va); }},
       {[&](Formatter& f) { return f.debug_tuple("").field(a).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_tuple_field2_finish("T", va, vb); }},
       {[&](Formatter& f) { return f.debug_tuple("T").field(a).field(b).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_tuple_field3_finish("T", va, vb, vc); }},
       {[&](Formatter& f) { return f.debug_tuple("T").field(a).field(b).field(c).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_tuple_field4_finish("T", va, vb, vc, vd); }},
       {[&](Formatter& f) { return f.debug_tuple("T").field(a).field(b).field(c).field(d).finish(); }}},
      {__LINE__, {[&](Formatter& f) { return f.debug_tuple_field5_finish("T", va, vb, vc, vd, ve); }},
       {[&](Formatter& f) { return f.debug_tuple("T").field(a).field(b).field(c).field(d).field(e).finish(); }}},
      {__LINE__,
       {[&](Formatter& f) {
         // The tuple form has no names to pair up, so one array is enough.
         const DebugValue values[] = {va, vb, vc};
         return f.debug_tuple_fields_finish("T", values);
       }},
       {[&](Formatter& f) { return f.debug_tuple("T").field(a).field(b).field(c).finish(); }}},
  };
  // Each pair is rendered both ways because a shortcut could match in compact form and still
  // differ in the line breaks and indentation of the pretty one.
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.line);
    EXPECT_EQ(render<"{:?}">(p.shortcut), render<"{:?}">(p.builders));
    EXPECT_EQ(render<"{:#?}">(p.shortcut), render<"{:#?}">(p.builders));
  }
  // Agreement alone would also hold if both columns were wrong in the same way, so one result is
  // checked against literal text. Index 4 is the five-field struct row; inserting or moving rows
  // above it changes what this line checks.
  EXPECT_EQ(render<"{:?}">(pairs[4].shortcut), "S { a: 1, b: 2, c: 3, d: 4, e: 5 }");
}

// A failing sink: the first error is kept, nothing more is written, and
// finish reports it.
TEST(Builders, ErrorIsSticky) {
  // "S { a: 1, b: 2 }" takes ten writes; failing any one of them stops there.
  for (int fail_at = 1; fail_at <= 10; ++fail_at) {
    SCOPED_TRACE(fail_at);
    CollectSink sink;
    // Counted from 1: the call with this number is the one that fails, which is why the expected
    // call count below equals it.
    sink.fail_at = fail_at;
    Formatter f(vorx::core::fmt::Write::of(sink));
    // The chain does not stop at the error. With fail_at at 3, the later field and finish calls
    // still run, but they must return the stored error without touching the sink.
    EXPECT_TRUE(f.debug_struct("S").field("a", 1).field("b", 2).finish().is_err());
    // A higher count would mean that the builder went on writing after the failure, a lower one
    // that it reported an error before the sink did.
    EXPECT_EQ(sink.calls, fail_at);
  }
  // A sink that never fails confirms the loop's upper bound. If the builder came to split its
  // output into more writes, this check would fail instead of the loop silently missing the last
  // ones.
  CollectSink sink;
  Formatter f(vorx::core::fmt::Write::of(sink));
  ASSERT_TRUE(f.debug_struct("S").field("a", 1).field("b", 2).finish().is_ok());
  EXPECT_EQ(sink.calls, 10);
}

TEST(PadAdapter, IndentsEveryLine) {
  CollectSink sink;
  // The flag lives outside the adapter and carries over from one write to the next. Starting at
  // true is what makes the very first line get its indent.
  bool on_newline = true;
  vorx::core::fmt::PadAdapter pad(vorx::core::fmt::Write::of(sink), &on_newline);
  // An empty line is indented too: the second of the two adjacent newlines comes out as four
  // spaces and a newline.
  ASSERT_TRUE(pad.write_str("a\nb\n\nc").is_ok());
  EXPECT_FALSE(on_newline);
  // The previous write ended in the middle of a line, so this character joins "c" without an
  // indent and gives "cd".
  ASSERT_TRUE(pad.write_char(U'd').is_ok());
  ASSERT_TRUE(pad.write_char(U'\n').is_ok());
  EXPECT_TRUE(on_newline);
  // A newline only sets the flag; the indent is written when the next character arrives. Here that
  // is a multi-byte one, which must come through whole behind its four spaces.
  ASSERT_TRUE(pad.write_char(U'é').is_ok());
  EXPECT_EQ(sink.text, "    a\n    b\n    \n    cd\n    é");
}

TEST(FromFn, FormatsWithTheCallable) {
  // Using pad rather than write_str makes the callable honour the width: "custom" has 6
  // characters, so {:>8} puts 2 spaces in front. The same callable serves {} and {:?} and may run
  // repeatedly, unlike DebugOnce below.
  const auto v = vorx::core::fmt::from_fn([](Formatter& f) { return f.pad("custom"); });
  EXPECT_EQ(render<"[{:>8}] [{:?}]">(v, v), "[  custom] [custom]");
}

TEST(DebugOnce, FirstUseFormats) {
  // The wrapper gives up its callable on first use, so one object can be formatted a single time;
  // a second use panics.
  vorx::core::fmt::DebugOnce once([](Formatter& f) { return f.write_str("once"); });
  CollectSink sink;
  ASSERT_TRUE(vorx::write<"{:?}">(sink, once).is_ok());
  EXPECT_EQ(sink.text, "once");
}

using BuildersDeathTest = ::testing::Test;

// Each EXPECT_DEATH statement runs in a child process, so a panic there leaves this process's sink
// and formatter as they were, and all the checks can share them. GoogleTest runs suites whose
// names end in DeathTest before the others.
TEST_F(BuildersDeathTest, MisusePanicsWithTheFixedTexts) {
  CollectSink sink;
  Formatter f(vorx::core::fmt::Write::of(sink));
  EXPECT_DEATH((void)f.debug_map().value(1), "attempted to format a map value before its key");
  // A key without a value is caught by both ways of finishing, so each is checked.
  EXPECT_DEATH((void)f.debug_map().key(1).finish(), "attempted to finish a map with a partial entry");
  EXPECT_DEATH((void)f.debug_map().key(1).finish_non_exhaustive(), "attempted to finish a map with a partial entry");
  EXPECT_DEATH((void)f.debug_map().key(1).key(2),
               "attempted to begin a new map entry without completing the previous one");
  // The first placeholder uses up the closure and succeeds; the panic comes from the second one,
  // which names the same object.
  EXPECT_DEATH(
      {
        vorx::core::fmt::DebugOnce once([](Formatter& g) { return g.write_str("x"); });
        (void)vorx::write<"{:?}{:?}">(sink, once, once);
      },
      "formatting closure called more than once");
  // The statements sit in a lambda because the comma in the names initialiser is not inside
  // parentheses and would split the macro's argument in two.
  const auto mismatched = [&] {
    const Str names[] = {"a", "b"};
    const DebugValue values[] = {DebugValue::of(1)};
    (void)f.debug_struct_fields_finish("S", names, values);
  };
  // Left is the number of names and right the number of values.
  EXPECT_DEATH(mismatched(), "assertion `left == right` failed\n  left: 2\n right: 1");
}

}  // namespace
