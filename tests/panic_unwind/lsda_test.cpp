// The LSDA interpreter on hand-made tables: every call-site value format,
// the landing-pad bases, the action kinds, and broken tables. Each table is
// placed right before an inaccessible page, so a read past its end crashes
// the test instead of passing unnoticed.
#include "vorx/panic_unwind/lsda.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorx::u8;
using vorx::usize;
using namespace vorx::panic_unwind::lsda;

using Bytes = std::vector<u8>;

// Little-endian fixed-width values, appended to a table.
Bytes le(vorx::u64 v, int size) {
  Bytes b;
  // The shift grows by 8 per byte, so size may be at most 8. Bytes of v above the size are
  // dropped, which is how negative fields are written: le(static_cast<u32>(-4), 4) gives fc ff ff
  // ff.
  for (int i = 0; i < size; ++i) b.push_back(static_cast<u8>(v >> (8 * i)));
  return b;
}
// A braced byte list counts as a part, so raw header bytes and le() fields can stand side by side
// in one table.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A table copied to the very end of an accessible page.
class GuardedTable {
 public:
  // Maps two pages, closes the second and puts the table's last byte right before it: with
  // 4096-byte pages, an 8-byte table starts at offset 4088. The table has to fit in one page. Its
  // start gets whatever alignment its size leaves. A read before the start is not caught, because
  // it lands in the open page.
  explicit GuardedTable(const Bytes& bytes) {
    page_ = static_cast<usize>(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // EXPECT_ rather than ASSERT_, because a fatal gtest assertion returns from its function and
    // cannot be used in a constructor.
    EXPECT_NE(p, MAP_FAILED);
    base_ = static_cast<u8*>(p);
    EXPECT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
    start_ = base_ + page_ - bytes.size();
    std::memcpy(start_, bytes.data(), bytes.size());
  }
  ~GuardedTable() { munmap(base_, 2 * page_); }
  const u8* data() const { return start_; }

 private:
  usize page_;
  // Start of the mapping, kept for munmap; start_ points inside the first page and is what the
  // tests read from.
  u8* base_;
  u8* start_;
};

// A made-up function start. It serves address sums only, and expected landing pads are written
// relative to it.
constexpr usize FUNC = 0x400000;

// When malformed is set, the other two fields are ignored. The landing pad is ignored for None and
// Terminate too, which is why found() lets it default to 0.
struct Expect {
  bool malformed;
  Action action;
  usize landing_pad;
};
constexpr Expect MALFORMED{true, Action::None, 0};
constexpr Expect found(Action a, usize lp = 0) { return Expect{false, a, lp}; }

struct Case {
  int line;
  const char* what;
  Bytes table;
  usize ip_offset;  // ip = FUNC + ip_offset
  Expect expect;
  // In order: ip, function start, text base, data base. The ip given here does not matter, since
  // check() overwrites it.
  Frame frame_bases = {0, FUNC, 0, 0};
};

void check(const Case& c) {
  SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.what);
  GuardedTable table(c.table);
  Frame frame = c.frame_bases;
  // The ip is built from the case's own function start, not from FUNC: a case with function start
  // 0 and offset 4 runs with ip 4.
  frame.ip = frame.func_start + c.ip_offset;
  vorx::Option<Found> got = find_action(table.data(), frame);
  // An empty result means a malformed table. A sound table with nothing to do gives a value
  // holding Action::None, so the two must not be confused.
  if (c.expect.malformed) {
    EXPECT_TRUE(got.is_none());
    return;
  }
  // Fatal, because the lines below dereference the result. It ends this call only, and the
  // caller's loop goes on to the next case.
  ASSERT_TRUE(got.is_some());
  EXPECT_EQ(static_cast<int>(got->action), static_cast<int>(c.expect.action));
  if (c.expect.action != Action::None && c.expect.action != Action::Terminate) {
    EXPECT_EQ(got->landing_pad, c.expect.landing_pad);
  }
}

// Header without landing-pad base or type table, call sites in ULEB128.
Bytes plain(Bytes sites) {
  // The two 0xff bytes omit the landing-pad base and the type table, and 0x01 selects ULEB128. The
  // length is one byte, so sites must stay below 128 bytes. For {0x10, 0x10, 0x40, 0} the table is
  // ff ff 01 04 10 10 40 00: start 0x10, length 0x10, landing pad 0x40, action 0.
  return cat({{0xff, 0xff, 0x01, static_cast<u8>(sites.size())}, sites});
}
// Header with a type table of `types` null entries after the actions.
Bytes typed(Bytes sites, Bytes actions, int types = 1) {
  Bytes rest = cat({{0x01, static_cast<u8>(sites.size())}, sites, actions, Bytes(8 * types, 0)});
  // The type-table offset counts from just after its own byte to the table's end, which is the
  // size of rest: with one 4-byte site, 2 action bytes and one entry, 2 + 4 + 2 + 8 = 16. It has
  // to stay below 128 to fit its single byte. With types = 0 the action records run right up to
  // that end.
  return cat({{0xff, 0x00, static_cast<u8>(rest.size())}, rest});
}

TEST(Lsda, NoTableMeansNoAction) {
  // A function without a table is an ordinary case: the result has a value, unlike that of a
  // malformed table.
  vorx::Option<Found> got = find_action(nullptr, Frame{FUNC + 1, FUNC, 0, 0});
  ASSERT_TRUE(got.is_some());
  EXPECT_EQ(got->action, Action::None);
}

TEST(Lsda, CallSitesAndActions) {
  // Ranges are half open: start 0x10 with length 0x10 covers 0x10 to 0x1f. A site's action is 0
  // for none, otherwise a byte offset plus one into the action records, so 3 names the record at
  // offset 2. Each record is a signed type index and a signed link, where 0x7f is -1 and 0x7d is
  // -3. The record the site names decides the action: the last case starts at a clean-up and stays
  // one, though its link leads to a filter record that would need a type table.
  const Case cases[] = {
      {__LINE__, "action index 0 is a clean-up", plain({0x10, 0x10, 0x40, 0}), 0x18,
       found(Action::Cleanup, FUNC + 0x40)},
      {__LINE__, "first byte of the range", plain({0x10, 0x10, 0x40, 0}), 0x10,
       found(Action::Cleanup, FUNC + 0x40)},
      {__LINE__, "one past the range: no more sites", plain({0x10, 0x10, 0x40, 0}), 0x20,
       found(Action::Terminate)},
      {__LINE__, "before the first site", plain({0x10, 0x10, 0x40, 0}), 0x08, found(Action::Terminate)},
      {__LINE__, "landing pad 0: nothing to do", plain({0x10, 0x10, 0x00, 0}), 0x18, found(Action::None)},
      {__LINE__, "second site applies", plain({0x00, 0x10, 0x40, 0, 0x10, 0x10, 0x50, 0}), 0x18,
       found(Action::Cleanup, FUNC + 0x50)},
      {__LINE__, "gap between sites", plain({0x00, 0x08, 0x40, 0, 0x10, 0x10, 0x50, 0}), 0x0c,
       found(Action::Terminate)},
      {__LINE__, "empty call-site table", plain({}), 0x0c, found(Action::Terminate)},
      {__LINE__, "positive type index: catch", typed({0x00, 0x20, 0x40, 1}, {0x01, 0x00}), 0x04,
       found(Action::Catch, FUNC + 0x40)},
      {__LINE__, "negative type index: filter", typed({0x00, 0x20, 0x40, 1}, {0x7f, 0x00}), 0x04,
       found(Action::Filter, FUNC + 0x40)},
      {__LINE__, "type index 0: clean-up", typed({0x00, 0x20, 0x40, 1}, {0x00, 0x00}), 0x04,
       found(Action::Cleanup, FUNC + 0x40)},
      {__LINE__, "second action record", typed({0x00, 0x20, 0x40, 3}, {0x00, 0x00, 0x02, 0x7d}, 2),
       0x04, found(Action::Catch, FUNC + 0x40)},
      // A clean-up record needs no type table.
      {__LINE__, "type index 0 without a type table", cat({plain({0x00, 0x20, 0x40, 1}), {0x00, 0x00}}),
       0x04, found(Action::Cleanup, FUNC + 0x40)},
      {__LINE__, "second record, type index 0, without a type table",
       cat({plain({0x00, 0x20, 0x40, 3}), {0x7f, 0x00, 0x00, 0x7d}}), 0x04, found(Action::Cleanup, FUNC + 0x40)},
  };
  for (const Case& c : cases) check(c);
}

// Header with a type table in `ttype_enc` (8-byte entries, listed from the
// highest type index down to index 1, which sits right at the table's end).
Bytes with_types(Bytes actions, std::vector<vorx::u64> entries, u8 ttype_enc = 0x00) {
  // The site's action is an offset plus one, and each record takes two bytes, so size - 1 names
  // the last record: six bytes give 5, the record at offset 4. Actions must hold at least one
  // record, or the value would wrap.
  const Bytes sites = {0x00, 0x20, 0x40, static_cast<u8>(actions.size() - 1)};
  Bytes types;
  // Type indices count backwards from the table's end, so the entries {0, TYPE_A} make TYPE_A
  // index 1 and the null entry index 2.
  for (vorx::u64 e : entries) types = cat({types, le(e, 8)});
  Bytes rest = cat({{0x01, static_cast<u8>(sites.size())}, sites, actions, types});
  return cat({{0xff, ttype_enc, static_cast<u8>(rest.size())}, rest});
}

// What a forced unwind needs to know about a catch or filter pad: whether
// its chain of actions also holds a clean-up and whether a clause of it
// catches everything. The call site names the last action record.
TEST(Lsda, ActionChainOfACatchOrFilter) {
  // Case has no room for the two chain flags, hence a separate type. For a malformed case, the
  // fields after malformed are not looked at.
  struct ChainCase {
    int line;
    const char* what;
    Bytes table;
    bool malformed;
    Action action;
    bool has_cleanup;
    // True when a catch clause in the chain has a null type entry. A filter does not count: its
    // case has a null entry as well and expects false.
    bool catches_all;
  };
  constexpr vorx::u64 TYPE_A = 0x1234;
  // Links count from the link byte itself. In the case with three records, the walk starts at
  // offset 4 (index 1, TYPE_A); the link at offset 5 minus 3 leads to offset 2 (index 2, null,
  // catches all), and the one at 3 minus 3 leads to offset 0, the clean-up. In the looping case,
  // -1 from offset 3 leads back to the same record. With 4-byte entries, index 1 is the upper half
  // of the 8 bytes written for TYPE_A, which is zero: a null entry stays a catch-all although the
  // encoding is pc-relative.
  const ChainCase cases[] = {
      {__LINE__, "catch-all alone", with_types({0x01, 0x00}, {0}), false, Action::Catch, false, true},
      {__LINE__, "typed catch alone", with_types({0x01, 0x00}, {TYPE_A}), false, Action::Catch, false, false},
      {__LINE__, "typed catch, then clean-up", with_types({0x00, 0x00, 0x01, 0x7d}, {TYPE_A}), false,
       Action::Catch, true, false},
      {__LINE__, "typed catch, catch-all, clean-up",
       with_types({0x00, 0x00, 0x02, 0x7d, 0x01, 0x7d}, {0, TYPE_A}), false, Action::Catch, true, true},
      {__LINE__, "filter, then clean-up", with_types({0x00, 0x00, 0x7f, 0x7d}, {0}), false, Action::Filter,
       true, false},
      {__LINE__, "4-byte entries", with_types({0x00, 0x00, 0x01, 0x7d}, {TYPE_A}, 0x1b), false,
       Action::Catch, true, true},
      {__LINE__, "link outside the action records", with_types({0x01, 0x3f}, {TYPE_A}), true,
       Action::None, false, false},
      {__LINE__, "chain that loops", with_types({0x00, 0x00, 0x01, 0x7f}, {TYPE_A}), true, Action::None,
       false, false},
      {__LINE__, "type index past the type table", with_types({0x05, 0x00}, {TYPE_A}), true, Action::None,
       false, false},
      {__LINE__, "type table in a LEB128 encoding", with_types({0x01, 0x00}, {TYPE_A}, 0x01), true,
       Action::None, false, false},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.what);
    GuardedTable table(c.table);
    // Offset 4 lies inside the one range with_types writes, 0 to 0x1f, so the outcome depends on
    // the action chain alone.
    vorx::Option<Found> got = find_action(table.data(), Frame{FUNC + 4, FUNC, 0, 0});
    if (c.malformed) {
      EXPECT_TRUE(got.is_none());
      continue;
    }
    // Unlike in check(), a failure here ends the whole test, so later cases do not run.
    ASSERT_TRUE(got.is_some());
    EXPECT_EQ(got->action, c.action);
    EXPECT_EQ(got->landing_pad, FUNC + 0x40);
    EXPECT_EQ(got->has_cleanup, c.has_cleanup);
    EXPECT_EQ(got->catches_all, c.catches_all);
  }
}

TEST(Lsda, EveryCallSiteValueFormat) {
  // start 0x10, length 0x10, landing pad 0x30 (small enough to be one
  // positive SLEB128 byte), no action; ip inside.
  auto sites = [](u8 format, int size) {
    // The format applies to the first three fields; the action is one ULEB128 byte whatever the
    // format. A record thus takes 3 * size + 1 bytes, 25 for the 8-byte formats. In SLEB128 the
    // single byte 0x40 would mean -64, which is why the landing pad differs from the 0x40 used
    // elsewhere.
    Bytes rec = cat({le(0x10, size), le(0x10, size), le(0x30, size), {0}});
    return cat({{0xff, 0xff, format, static_cast<u8>(rec.size())}, rec});
  };
  // In the multi-byte case, 80 01 is 128 and 80 02 is 256: the range is 0x80 to 0xff, ip offset
  // 0x90 is inside it, and the landing pad is FUNC + 0x100.
  const Case cases[] = {
      {__LINE__, "absolute pointer", sites(0x00, 8), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "ULEB128", sites(0x01, 1), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "udata2", sites(0x02, 2), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "udata4", sites(0x03, 4), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "udata8", sites(0x04, 8), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "SLEB128", sites(0x09, 1), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "sdata2", sites(0x0a, 2), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "sdata4", sites(0x0b, 4), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "sdata8", sites(0x0c, 8), 0x18, found(Action::Cleanup, FUNC + 0x30)},
      {__LINE__, "multi-byte ULEB128 fields",
       cat({{0xff, 0xff, 0x01, 7}, {0x80, 0x01, 0x80, 0x01, 0x80, 0x02, 0}}), 0x90,
       found(Action::Cleanup, FUNC + 0x100)},
  };
  for (const Case& c : cases) check(c);
}

TEST(Lsda, LandingPadBases) {
  // The encoded base replaces the function start for landing pads only; call-site ranges still
  // count from the function start, so ip offset 4 matches in each case. For the text-relative one,
  // 0x600000 - 0x10 + 0x40 gives 0x600030.
  const Case cases[] = {
      {__LINE__, "absolute base", cat({{0x00}, le(0x900000, 8), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}),
       0x04, found(Action::Cleanup, 0x900040)},
      {__LINE__, "function-relative base",
       cat({{0x43}, le(0x100, 4), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}), 0x04,
       found(Action::Cleanup, FUNC + 0x140)},
      {__LINE__, "data-relative base",
       cat({{0x33}, le(0x10, 4), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}), 0x04,
       found(Action::Cleanup, 0x700050), Frame{0, FUNC, 0, 0x700000}},
      {__LINE__, "text-relative base",
       cat({{0x2b}, le(static_cast<vorx::u32>(-0x10), 4), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}), 0x04,
       found(Action::Cleanup, 0x600030), Frame{0, FUNC, 0x600000, 0}},
  };
  for (const Case& c : cases) check(c);
}

TEST(Lsda, MalformedTables) {
  // The wrapping lengths are negative numbers in disguise: f0, eight times ff, 01 decodes to 2^64
  // - 16, and adding that to a pointer would put the end 16 bytes before the start. Nine times ff,
  // then 01, is 2^64 - 1 and does the same by one byte. In the case of more than 64 bits, nine
  // bytes already carry 63, so the tenth may add a single bit, yet 7f holds seven.
  const Case cases[] = {
      {__LINE__, "call-site encoding with pc-relative bit", {0xff, 0xff, 0x11, 4, 0, 0x20, 0x40, 0},
       4, MALFORMED},
      {__LINE__, "call-site encoding with indirect bit", {0xff, 0xff, 0x81, 4, 0, 0x20, 0x40, 0}, 4,
       MALFORMED},
      {__LINE__, "call-site encoding omitted", {0xff, 0xff, 0xff, 4, 0, 0x20, 0x40, 0}, 4, MALFORMED},
      {__LINE__, "value format 0x05", {0xff, 0xff, 0x05, 4, 0, 0x20, 0x40, 0}, 4, MALFORMED},
      {__LINE__, "value format 0x08", {0xff, 0xff, 0x08, 4, 0, 0x20, 0x40, 0}, 4, MALFORMED},
      {__LINE__, "record cut by the table length", {0xff, 0xff, 0x01, 3, 0, 0x20, 0x40}, 4,
       MALFORMED},
      {__LINE__, "fixed-width field cut by the table length",
       cat({{0xff, 0xff, 0x03, 6}, le(0, 4), le(0x20, 2)}), 4, MALFORMED},
      {__LINE__, "ULEB128 field cut by the table length", {0xff, 0xff, 0x01, 2, 0, 0x80}, 4,
       MALFORMED},
      {__LINE__, "catch record without a type table", {0xff, 0xff, 0x01, 4, 0, 0x20, 0x40, 1, 1, 0},
       4, MALFORMED},
      {__LINE__, "filter record without a type table", {0xff, 0xff, 0x01, 4, 0, 0x20, 0x40, 1, 0x7f, 0},
       4, MALFORMED},
      {__LINE__, "action record past the type table", typed({0x00, 0x20, 0x40, 9}, {0x01, 0x00}, 0),
       4, MALFORMED},
      {__LINE__, "SLEB128 type index cut by the type table",
       {0xff, 0x00, 6, 0x01, 4, 0x00, 0x20, 0x40, 1, 0x80}, 4, MALFORMED},
      {__LINE__, "type-table offset wraps around",
       {0xff, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01, 0x01, 4, 0, 0x20, 0x40, 1, 1},
       4, MALFORMED},
      {__LINE__, "call-site length wraps around",
       {0xff, 0xff, 0x01, 0xf0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}, 4, MALFORMED},
      {__LINE__, "ULEB128 of more than 64 bits",
       {0xff, 0xff, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, 4, MALFORMED},
      {__LINE__, "landing-pad base with unknown application", cat({{0x60}, le(0, 8)}), 4, MALFORMED},
      {__LINE__, "landing-pad base with unknown format", cat({{0x17}, le(0, 8)}), 4, MALFORMED},
      {__LINE__, "function-relative base without a function start",
       cat({{0x43}, le(0x100, 4), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}), 4, MALFORMED,
       Frame{0, 0, 0, 0}},
      {__LINE__, "data-relative base without a data base",
       cat({{0x33}, le(0x10, 4), {0xff, 0x01, 4, 0x00, 0x20, 0x40, 0}}), 4, MALFORMED},
      {__LINE__, "truncated landing-pad base", {0x03, 0x00, 0x00}, 4, MALFORMED},
  };
  for (const Case& c : cases) check(c);
}

// Encoded pointers whose value depends on where the field is.
TEST(Lsda, EncodedPointers) {
  // Read through by the indirect case, encoding 0x80: the field holds this variable's address, and
  // the expected result is its value.
  alignas(8) static const usize target = 0x1234;
  struct PointerCase {
    int line;
    u8 encoding;
    Bytes field;     // bytes at offset `at` of an 8-aligned buffer
    usize at;
    Frame frame;
    // Expected value, relative to the field's address when `pc_relative`.
    bool ok;
    // The buffer's address is not known when the table is written, so pc-relative cases give their
    // offset, and the loop adds the field's address.
    bool pc_relative;
    vorx::i64 value;
    // Counts from `at`, padding included: the aligned case starts at 3, skips 5 bytes to reach 8
    // and reads 8 more, which makes 13.
    usize consumed;
  };
  const Frame bases{0, FUNC, 0x600000, 0x700000};
  const auto target_addr = reinterpret_cast<usize>(&target);
  const PointerCase cases[] = {
      {__LINE__, 0x00, le(0xabcdef, 8), 0, bases, true, false, 0xabcdef, 8},
      {__LINE__, 0x1b, le(static_cast<vorx::u32>(-4), 4), 0, bases, true, true, -4, 4},
      {__LINE__, 0x12, le(0x20, 2), 0, bases, true, true, 0x20, 2},
      {__LINE__, 0x1a, le(static_cast<vorx::u16>(-2), 2), 0, bases, true, true, -2, 2},
      {__LINE__, 0x19, {0x7f}, 0, bases, true, true, -1, 1},
      {__LINE__, 0x11, {0x81, 0x01}, 0, bases, true, true, 0x81, 2},
      {__LINE__, 0x1c, le(static_cast<vorx::u64>(-8), 8), 0, bases, true, true, -8, 8},
      {__LINE__, 0x10, le(0x30, 8), 0, bases, true, true, 0x30, 8},
      {__LINE__, 0x23, le(0x10, 4), 0, bases, true, false, 0x600010, 4},
      {__LINE__, 0x3b, le(0x10, 4), 0, bases, true, false, 0x700010, 4},
      {__LINE__, 0x44, le(0x10, 8), 0, bases, true, false, FUNC + 0x10, 8},
      // Aligned: the read moves to the next multiple of 8 first.
      {__LINE__, 0x50, cat({Bytes(5, 0xee), le(0x5555, 8)}), 3, bases, true, false, 0x5555, 13},
      {__LINE__, 0x80, le(target_addr, 8), 0, bases, true, false, 0x1234, 8},
      // Without a base only the absolute-pointer format is allowed.
      {__LINE__, 0x03, le(0x10, 4), 0, bases, false, false, 0, 0},
      {__LINE__, 0x23, le(0x10, 4), 0, Frame{0, FUNC, 0, 0}, false, false, 0, 0},
      {__LINE__, 0x53, le(0x10, 4), 0, bases, false, false, 0, 0},
      {__LINE__, 0x43, le(0x10, 4), 0, Frame{0, 0, 0, 0}, false, false, 0, 0},
      {__LINE__, 0xff, le(0x10, 8), 0, bases, false, false, 0, 0},
      {__LINE__, 0x70, le(0x10, 8), 0, bases, false, false, 0, 0},
      {__LINE__, 0x1d, le(0x10, 8), 0, bases, false, false, 0, 0},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line);
    // Aligned to 8 so that the padding in the aligned case depends on `at` alone. It must hold
    // `at` plus the longest field, at present 3 + 13 = 16 bytes.
    alignas(8) u8 buffer[32] = {};
    std::memcpy(buffer + c.at, c.field.data(), c.field.size());
    const u8* pos = buffer + c.at;
    const u8* end = buffer + c.at + c.field.size();
    vorx::Option<usize> got = read_encoded_pointer(&pos, end, c.encoding, c.frame);
    if (!c.ok) {
      EXPECT_TRUE(got.is_none());
      // A failed read must leave the position where it was.
      EXPECT_EQ(pos, buffer + c.at);
      continue;
    }
    ASSERT_TRUE(got.is_some());
    const usize base = c.pc_relative ? reinterpret_cast<usize>(buffer + c.at) : 0;
    // The sum is unsigned and wraps, so a value of -4 gives the address four bytes before the
    // field.
    EXPECT_EQ(*got, base + static_cast<usize>(c.value));
    EXPECT_EQ(pos, buffer + c.at + c.consumed);
  }
}

TEST(Lsda, EncodedPointerNeverReadsPastTheEnd) {
  const Frame bases{0, FUNC, 0x600000, 0x700000};
  for (u8 enc : {u8{0x00}, u8{0x1b}, u8{0x12}, u8{0x1c}, u8{0x11}, u8{0x19}}) {
    // Cast because a u8 would be printed as a character.
    SCOPED_TRACE(static_cast<int>(enc));
    // One byte less than each needs (the LEB128 one has its continuation
    // bit set).
    GuardedTable table(enc == 0x11 || enc == 0x19 ? Bytes{0x80} : Bytes{0x01});
    const u8* pos = table.data();
    // The end is one byte after the start, which is also where the guard page begins: a reader
    // that ignored its bound would crash here.
    EXPECT_TRUE(read_encoded_pointer(&pos, table.data() + 1, enc, bases).is_none());
  }
}

}  // namespace

// A table handed over with its end: whatever it claims past that end is
// malformed, and nothing there is read (the end is a guard page, and the
// claimed lengths point into it).
TEST(Lsda, BoundedTableNeverReadsPastItsEnd) {
  // There is no expected result in the type, because each of these tables has to be refused.
  struct Bounded {
    int line;
    const char* what;
    Bytes table;
  };
  // The first case claims 40 bytes of call sites where 4 remain, and the second puts the type
  // table's end 100 bytes on. The indirect base would have to be fetched from address 0x1000,
  // outside the table, so the bounded form refuses it. In the action cases, 3 names the third
  // action byte where there is one, and 0x80 announces a further byte that does not exist.
  const Bounded cases[] = {
      {__LINE__, "call-site table longer than the table", {0xff, 0xff, 0x01, 40, 0, 0x20, 0x40, 0}},
      {__LINE__, "type table ending past the table", {0xff, 0x00, 100, 0x01, 4, 0, 0x20, 0x40, 1}},
      {__LINE__, "header cut by the end", {0xff, 0x00, 0x80}},
      {__LINE__, "indirect landing-pad base", cat({{0x80}, le(0x1000, 8), {0xff, 0x01, 4, 0, 0x20, 0x40, 0}})},
      // Without a type table the action records end with the table.
      {__LINE__, "action record past the end, no type table", {0xff, 0xff, 0x01, 4, 0, 0x20, 0x40, 3, 0}},
      {__LINE__, "action record cut by the end, no type table", {0xff, 0xff, 0x01, 4, 0, 0x20, 0x40, 1, 0x80}},
  };
  for (const Bounded& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.what);
    GuardedTable table(c.table);
    const Frame frame{FUNC + 4, FUNC, 0, 0};
    // The form with an end pointer: here the bound comes from the caller, where the two-argument
    // form has just the lengths written in the table.
    EXPECT_TRUE(find_action(table.data(), table.data() + c.table.size(), frame).is_none());
  }
  // A whole table inside its bound reads as it does without one, a clean-up
  // action record without a type table included.
  const Bytes whole = cat({plain({0, 0x20, 0x40, 1}), {0x00, 0x00}});
  GuardedTable table(whole);
  // The bound is exact: the link of the clean-up record is the tenth and last byte. A bounds check
  // one byte too strict would turn this table into a malformed one.
  vorx::Option<Found> got = find_action(table.data(), table.data() + whole.size(), Frame{FUNC + 4, FUNC, 0, 0});
  ASSERT_TRUE(got.is_some());
  EXPECT_EQ(static_cast<int>(got->action), static_cast<int>(Action::Cleanup));
  EXPECT_EQ(got->landing_pad, FUNC + 0x40);
}
