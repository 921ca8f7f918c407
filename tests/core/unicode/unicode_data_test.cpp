// The Unicode property lookups over the generated tables.
#include <gtest/gtest.h>

#include <set>

#include "vorx/core/unicode/range_table.hpp"
#include "vorx/core/unicode/unicode_data.hpp"

namespace {

using namespace vorx::core::unicode;
using vorx::u32;

// Every code point, so that a table boundary off by one shows.
TEST(UnicodeData, WhiteSpaceIsExactlyTheTwentyFiveCharacters) {
  const std::set<u32> expected = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                  0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                  0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (u32 c = 0; c <= 0x10FFFF; ++c) {
    if (unicode_data::white_space::lookup(static_cast<char32_t>(c)) != (expected.count(c) == 1)) {
      ADD_FAILURE() << "U+" << std::hex << c;
    }
  }
}

struct Probe {
  int line;
  u32 c;
  bool grapheme_extend;
  bool default_ignorable;
  bool cf;
  bool assigned;
};

TEST(UnicodeData, Properties) {
  const Probe probes[] = {
      {__LINE__, 0x41, false, false, false, true},
      {__LINE__, 0xAD, false, true, true, true},        // soft hyphen
      {__LINE__, 0x300, true, false, false, true},      // first combining mark
      {__LINE__, 0x36F, true, false, false, true},
      {__LINE__, 0x370, false, false, false, true},
      {__LINE__, 0x34F, true, true, false, true},       // combining grapheme joiner
      {__LINE__, 0x378, false, false, false, false},    // unassigned
      {__LINE__, 0x600, false, false, true, true},      // Arabic number sign
      {__LINE__, 0x200B, false, true, true, true},      // zero width space
      {__LINE__, 0x200C, true, true, true, true},       // zero width non-joiner
      {__LINE__, 0x200D, false, true, true, true},      // zero width joiner: not Grapheme_Extend in 15.0
      {__LINE__, 0x2060, false, true, true, true},      // word joiner
      {__LINE__, 0x3164, false, true, false, true},     // Hangul filler
      {__LINE__, 0x4E00, false, false, false, true},    // inside a long CJK range
      {__LINE__, 0x9FFF, false, false, false, true},    // last of CJK Unified Ideographs
      {__LINE__, 0xD800, false, false, false, true},    // surrogates are assigned (Cs)
      {__LINE__, 0xE000, false, false, false, true},    // private use is assigned (Co)
      {__LINE__, 0xFDD0, false, false, false, false},   // noncharacter
      {__LINE__, 0xFE0F, true, true, false, true},      // variation selector
      {__LINE__, 0xFEFF, false, true, true, true},      // byte order mark
      {__LINE__, 0xFF9E, true, false, false, true},
      {__LINE__, 0xFFFE, false, false, false, false},
      {__LINE__, 0x1F3FB, false, false, false, true},   // emoji modifier: Grapheme_Base in 15.0
      {__LINE__, 0x1F600, false, false, false, true},
      {__LINE__, 0x2A6DF, false, false, false, true},   // last of CJK Extension B
      {__LINE__, 0x2A6E0, false, false, false, false},
      {__LINE__, 0xE0001, false, true, true, true},     // language tag
      {__LINE__, 0xE0020, true, true, true, true},      // tag space
      {__LINE__, 0xE01EF, true, true, false, true},     // last variation selector supplement
      {__LINE__, 0xE0FFF, false, true, false, false},   // ignorable though unassigned
      {__LINE__, 0x10FFFD, false, false, false, true},
      {__LINE__, 0x10FFFF, false, false, false, false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.line);
    const char32_t c = static_cast<char32_t>(p.c);
    EXPECT_EQ(unicode_data::grapheme_extend::lookup_slow(c), p.grapheme_extend);
    EXPECT_EQ(unicode_data::default_ignorable_code_point::lookup_slow(c), p.default_ignorable);
    EXPECT_EQ(unicode_data::cf::lookup_slow(c), p.cf);
    EXPECT_EQ(is_assigned(c), p.assigned);
  }
}

// The packed range encoding: starts in the high 21 bits, length - 1 in the
// low 11, long ranges split.
TEST(RangeTable, Boundaries) {
  constexpr u32 table[] = {
      (5u << RANGE_LEN_BITS) | 0,          // {5}
      (10u << RANGE_LEN_BITS) | 2047,      // 10 .. 2057
      (2058u << RANGE_LEN_BITS) | 41,      // 2058 .. 2099 (the split continuation)
      (0x10FFFFu << RANGE_LEN_BITS) | 0,   // the last scalar value
  };
  struct Row {
    u32 c;
    bool in;
  };
  const Row rows[] = {{0, false},    {4, false},    {5, true},     {6, false},       {9, false},
                      {10, true},    {2057, true},  {2058, true},  {2099, true},     {2100, false},
                      {0x10FFFE, false}, {0x10FFFF, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.c);
    EXPECT_EQ(range_table_contains(table, static_cast<char32_t>(r.c)), r.in);
  }
}

}  // namespace
