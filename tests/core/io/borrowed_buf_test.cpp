// The borrowed read buffer: its three lengths through every operation, what
// each cursor counts, and the panics that keep the lengths in order.
#include "vorx/core/io/borrowed_buf.hpp"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "tests/support/panic_message.hpp"

namespace {

using vorx::u8;
using vorx::usize;
using vorx::core::io::BorrowedBuf;
using vorx::core::io::BorrowedCursor;

// Nonzero, so that a byte left alone can be told from one that was zeroed.
constexpr u8 GARBAGE = 0xAA;

enum class Op { Advance, Append, CursorSetInit, BufSetInit, EnsureInit, Clear };

// One operation and the absolute lengths expected after it. EnsureInit and Clear take no argument,
// so their n is ignored.
struct Step {
  Op op;
  usize n;
  usize len;   // after the step
  usize init;  // after the step
};

struct Sequence {
  int line;
  bool initialised;  // made over initialised bytes
  std::vector<Step> steps;
};

// Runs each sequence on one buffer, so every step starts from the lengths the previous one left,
// and checks filled <= initialised <= capacity after each.
TEST(BorrowedBuf, LengthsStayInOrderThroughEveryOperation) {
  constexpr usize CAP = 16;
  // In the first sequence, CursorSetInit 2 with 4 bytes filled gives 4 + 2 = 6. CursorSetInit 1
  // would give 5, so 6 stays. Append 3 then fills up to 7, past the initialised 6, and pulls that
  // length up with it.
  const Sequence cases[] = {
      {__LINE__, false,
       {{Op::Advance, 4, 4, 4},        // filling marks the bytes initialised
        {Op::CursorSetInit, 2, 4, 6},  // counted from the filled end
        {Op::CursorSetInit, 1, 4, 6},  // never lowers
        {Op::Append, 3, 7, 7},
        {Op::EnsureInit, 0, 7, 16},
        {Op::Clear, 0, 0, 16},  // what was initialised stays so
        {Op::Append, 16, 16, 16}}},
      {__LINE__, false,
       {{Op::BufSetInit, 10, 0, 10},  // counted from the start
        {Op::Advance, 12, 12, 12},
        {Op::BufSetInit, 5, 12, 12},
        {Op::Advance, 4, 16, 16}}},
      {__LINE__, true, {{Op::Append, 5, 5, 16}, {Op::Clear, 0, 0, 16}, {Op::Advance, 0, 0, 16}}},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.line);
    u8 storage[CAP];
    // Writes real bytes first, so the case made over initialised bytes keeps its precondition.
    memset(storage, GARBAGE, sizeof storage);
    BorrowedBuf buf = c.initialised ? BorrowedBuf(vorx::Slice<u8>(storage, CAP))
                                    : BorrowedBuf::uninit(vorx::Slice<u8>(storage, CAP));
    EXPECT_EQ(buf.init_len(), c.initialised ? CAP : 0u);
    const u8 source[CAP] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    for (const Step& s : c.steps) {
      // A new cursor for each step. BufSetInit and Clear change the buffer directly, and the
      // checks below still read through this cursor, so it has to follow the buffer's current
      // lengths.
      BorrowedCursor cur = buf.unfilled();
      switch (s.op) {
        case Op::Advance: cur.advance(s.n); break;
        case Op::Append: cur.append(vorx::Slice<const u8>(source, s.n)); break;
        case Op::CursorSetInit: cur.set_init(s.n); break;
        case Op::BufSetInit: buf.set_init(s.n); break;
        case Op::EnsureInit: cur.ensure_init(); break;
        case Op::Clear: buf.clear(); break;
      }
      EXPECT_EQ(buf.len(), s.len);
      EXPECT_EQ(buf.init_len(), s.init);
      EXPECT_EQ(buf.capacity(), CAP);
      // Fatal, because the differences below only make sense while the lengths are in this order.
      ASSERT_LE(buf.len(), buf.init_len());
      ASSERT_LE(buf.init_len(), buf.capacity());
      // The cursor's views partition the unfilled space.
      EXPECT_EQ(cur.capacity(), CAP - buf.len());
      // With 4 filled and 6 initialised of 16, the cursor has 12 bytes: 2 initialised and 10 not.
      EXPECT_EQ(cur.init_ref().size(), buf.init_len() - buf.len());
      EXPECT_EQ(cur.uninit_mut().size(), CAP - buf.init_len());
      EXPECT_EQ(cur.as_mut().data(), storage + buf.len());
      EXPECT_EQ(buf.filled().data(), storage);
    }
  }
}

TEST(BorrowedBuf, EnsureInitZeroesOnlyWhatWasNeverInitialised) {
  u8 storage[8];
  memset(storage, GARBAGE, sizeof storage);
  BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
  // append fills two bytes, and set_init(2) on the returned cursor counts from there, so four
  // bytes are initialised but only two filled.
  buf.unfilled().append(vorx::Slice<const u8>(reinterpret_cast<const u8*>("ab"), 2)).set_init(2);
  buf.unfilled().ensure_init();
  // "ab", two initialised bytes left as they were, four zeroed.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), 8), std::string("ab\xAA\xAA\0\0\0\0", 8));
}

TEST(BorrowedCursor, EachCursorCountsFromWhereItWasMade) {
  u8 storage[10];
  BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
  BorrowedCursor outer = buf.unfilled();
  outer.advance(2);
  BorrowedCursor copy = outer;
  // The reborrowed cursor starts at the current length, 2, whereas outer and copy both started at
  // 0. Advancing by 3 and then 1 brings the shared length to 6, so inner has written 6 - 2 = 4.
  BorrowedCursor inner = outer.reborrow();
  inner.advance(3);
  copy.advance(1);
  EXPECT_EQ(outer.written(), 6u);
  EXPECT_EQ(copy.written(), 6u);  // a copy counts from the same start
  EXPECT_EQ(inner.written(), 4u);
  EXPECT_EQ(outer.capacity(), 4u);
  EXPECT_EQ(buf.len(), 6u);
}

TEST(BorrowedCursor, GoingPastTheCapacityPanicsAndChangesNothing) {
  struct Case {
    int line;
    void (*act)(BorrowedBuf&);
    std::string message;
  };
  // Static, so the lambdas can use it without a capture; a capturing lambda would not convert to
  // the plain function pointer in act.
  static const u8 five[5] = {};
  // Two of four bytes are already filled, so 3 is one too many for each cursor operation.
  // BufferedBuf::set_init counts from the start and needs 5 to go past the end.
  const Case cases[] = {
      {__LINE__, [](BorrowedBuf& b) { b.unfilled().advance(3); }, "BorrowedCursor::advance beyond the capacity"},
      {__LINE__, [](BorrowedBuf& b) { b.unfilled().append(vorx::Slice<const u8>(five, 3)); },
       "BorrowedCursor::append beyond the capacity"},
      {__LINE__, [](BorrowedBuf& b) { b.unfilled().set_init(3); }, "BorrowedCursor::set_init beyond the capacity"},
      {__LINE__, [](BorrowedBuf& b) { b.set_init(5); }, "BorrowedBuf::set_init beyond the capacity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    u8 storage[4];
    BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
    buf.unfilled().advance(2);
    EXPECT_EQ(vorx::testing::panic_message([&] { c.act(buf); }), c.message);
    // Both lengths must still be the 2 left by the first advance, which shows the bound is checked
    // before anything is updated.
    EXPECT_EQ(buf.len(), 2u);
    EXPECT_EQ(buf.init_len(), 2u);
  }
}

}  // namespace
