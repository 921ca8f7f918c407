// Hand-assembled templates fed to core::fmt::write: the binary layout of the
// byte code and the options word, independent of the format-string compiler.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/core/fmt/sink.hpp"
#include "vorx/core/str/from_utf8.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::u16;
using vorx::u8;
using vorx::core::fmt::Argument;
using vorx::core::fmt::Arguments;
using vorx::core::fmt::Debug;
using vorx::core::fmt::Display;
using vorx::core::fmt::erased_fmt;
using vorx::testing::CollectSink;

// Runs a template and returns its text, or "<error>", which no expected text here equals. Only a
// pointer to the code is passed on, without a length, so the caller must end the code with 0x00
// and supply an argument for each slot that it refers to.
std::string run(const std::vector<u8>& code, const Argument* args) {
  CollectSink sink;
  auto r = vorx::core::fmt::write(vorx::core::fmt::Write::of(sink), Arguments::from_template(code.data(), args));
  return r.is_ok() ? sink.text : "<error>";
}

// Pairs a value with the Display function for its type, so the byte code can refer to it by slot
// number alone and needs no type information.
template <class T>
Argument display(const T& v) {
  return Argument::of(v, &erased_fmt<Display, T>);
}

// Appends the low byte first, whatever the host's byte order: 0x28000020 becomes 20 00 00 28.
void push_u32(std::vector<u8>& c, vorx::u32 v) {
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<u8>(v >> (8 * i)));
}
// Low byte first as well: 300 is 0x012C and becomes 2C 01.
void push_u16(std::vector<u8>& c, u16 v) {
  c.push_back(static_cast<u8>(v));
  c.push_back(static_cast<u8>(v >> 8));
}

TEST(ByteCode, EmptyTemplateWritesNothing) {
  CollectSink sink;
  // Just the end marker. No placeholder reads an argument, so the argument pointer may be null.
  const u8 code[] = {0x00};
  ASSERT_TRUE(vorx::core::fmt::write(vorx::core::fmt::Write::of(sink), Arguments::from_template(code, nullptr)).is_ok());
  EXPECT_EQ(sink.calls, 0);
}

TEST(ByteCode, ShortAndLongLiterals) {
  // A byte below 0x80 is the length of the literal text behind it, here 3. 0x80 itself announces
  // the long form, whose length follows in two bytes, needed here because 300 does not fit in one.
  std::vector<u8> code = {3, 'a', 'b', 'c', 0x80};
  const std::string long_text(300, 'x');
  push_u16(code, static_cast<u16>(long_text.size()));
  code.insert(code.end(), long_text.begin(), long_text.end());
  code.push_back(0x00);
  EXPECT_EQ(run(code, nullptr), "abc" + long_text);
}

TEST(ByteCode, ExplicitIndexMovesTheImplicitCounter) {
  const int a0 = 0, a1 = 1, a2 = 2, a3 = 3;
  const Argument args[] = {display(a0), display(a1), display(a2), display(a3)};
  // 0x88 is a placeholder (0x80) with an explicit index (0x08). After slot 2 has been used, the
  // plain placeholder 0xC0 takes the next one, slot 3, so the output is "23" and not "20".
  std::vector<u8> code = {0x88};
  push_u16(code, 2);
  code.insert(code.end(), {0xC0, 0x00});
  EXPECT_EQ(run(code, args), "23");
}

TEST(ByteCode, WidthFromCountSlot) {
  const vorx::Str s = "ab";
  const Argument args[] = {display(s), Argument::from_count(5)};
  // Options word with "width given", right alignment; width field = slot 1.
  std::vector<u8> code = {0x80 | 0x01 | 0x02 | 0x10};
  push_u32(code, 0x20u | (1u << 27) | (1u << 29));
  // Slot 1 holds the count 5, so "ab" gets three spaces. Reading the width from there does not
  // advance the implicit counter, and the value still comes from slot 0.
  push_u16(code, 1);
  code.push_back(0x00);
  EXPECT_EQ(run(code, args), "   ab");
}

TEST(ByteCode, PrecisionFromCountSlotAndLiteralWidth) {
  const vorx::Str s = "abcdef";
  const Argument args[] = {Argument::from_count(3), display(s)};
  // All four fields are present and must follow in this order: options, width, precision, index.
  // 0x20 makes the precision a slot number, while the width stays literal.
  std::vector<u8> code = {0x80 | 0x01 | 0x02 | 0x04 | 0x08 | 0x20};
  // Fill '*', width and precision given, centred. Precision 3 cuts the text to "abc", which leaves
  // 4 of the 7 columns to split as 2 and 2.
  push_u32(code, static_cast<vorx::u32>('*') | (1u << 27) | (1u << 28) | (2u << 29));
  push_u16(code, 7);  // width
  push_u16(code, 0);  // precision from slot 0
  // The index has to be explicit because the implicit counter would start at slot 0, which holds
  // the precision.
  push_u16(code, 1);  // argument index
  code.push_back(0x00);
  EXPECT_EQ(run(code, args), "**abc**");
}

TEST(ByteCode, OptionsWordBits) {
  const int v = 255;
  const Argument hex_debug[] = {Argument::of(v, &erased_fmt<Debug, int>)};
  struct Row {
    int line;
    vorx::u32 flags;
    u16 width;
    std::string want;
  };
  // Bits 29 and 30 hold the alignment: 0 is left, 1 right, 2 centre, and 3 means none was given,
  // which puts a number on the right. Centring 255 in 6 columns leaves 3 spaces, the odd one going
  // to the right. With zero padding the sign comes first and counts towards the width, hence
  // "+00255".
  const Row rows[] = {
      {__LINE__, 0x60000020u, 0, "255"},
      {__LINE__, 0x60000020u | (1u << 25), 0, "ff"},
      {__LINE__, 0x60000020u | (1u << 26), 0, "FF"},
      {__LINE__, 0x60000020u | (1u << 26) | (1u << 23), 0, "0xFF"},
      {__LINE__, 0x60000020u | (1u << 21), 0, "+255"},
      {__LINE__, 0x60000020u | (1u << 27), 6, "   255"},
      {__LINE__, 0x00000020u | (1u << 27), 6, "255   "},
      {__LINE__, 0x40000020u | (1u << 27), 6, " 255  "},
      {__LINE__, 0x60000000u | '_' | (1u << 27), 6, "___255"},
      {__LINE__, 0x60000020u | (1u << 27) | (1u << 24) | (1u << 21), 6, "+00255"},
      // Bit 22 is carried and consulted by nothing; bit 31 has no meaning.
      {__LINE__, 0x60000020u | (1u << 22) | (1u << 31), 0, "255"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // The head promises a width field for every row, so the two bytes are pushed even when the
    // width is 0. Without them the decoder would take the end marker for part of the width.
    std::vector<u8> code = {0x80 | 0x01 | 0x02};
    push_u32(code, row.flags);
    push_u16(code, row.width);
    code.push_back(0x00);
    EXPECT_EQ(run(code, hex_debug), row.want);
  }
}

TEST(ByteCode, CompilerEmitsTheDocumentedBytes) {
  using vorx::core::fmt::compile::Compiled;
  // A plain placeholder is 0xC0; options, width and index fields follow in order.
  constexpr auto& plain = Compiled<"a{}">::code;
  EXPECT_EQ(std::vector<u8>(plain.begin(), plain.end()), (std::vector<u8>{1, 'a', 0xC0, 0}));
  constexpr auto& padded = Compiled<"{:>5}">::code;
  // 0x83 is a placeholder with options (0x01) and width (0x02). No fill is named in the format
  // string, so the options word carries a space, 0x20.
  std::vector<u8> want = {0x83};
  push_u32(want, 0x20u | (1u << 27) | (1u << 29));
  push_u16(want, 5);
  want.push_back(0);
  EXPECT_EQ(std::vector<u8>(padded.begin(), padded.end()), want);
  constexpr auto& swapped = Compiled<"{1}{0}">::code;
  // Both placeholders need an index: the counter starts at 0 where 1 is wanted, and stands at 2
  // where 0 is wanted.
  std::vector<u8> want2 = {0x88};
  push_u16(want2, 1);
  want2.push_back(0x88);
  push_u16(want2, 0);
  want2.push_back(0);
  EXPECT_EQ(std::vector<u8>(swapped.begin(), swapped.end()), want2);
  // 128 bytes of literal text take the long form.
  constexpr auto& long_lit = Compiled<"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx{}">::code;
  // A length byte of 128 would equal the marker 0x80, so 127 is the longest short literal. The
  // long form spends 3 bytes on marker and length, which puts the placeholder at offset 3 + 128.
  EXPECT_EQ(long_lit[0], 0x80);
  EXPECT_EQ(long_lit[1], 128);
  EXPECT_EQ(long_lit[2], 0);
  EXPECT_EQ(long_lit[3 + 128], 0xC0);
  constexpr auto& short_lit = Compiled<"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx{}">::code;
  EXPECT_EQ(short_lit[0], 127);
}

// The encoder and the interpreter's decoder are twins: every combination of
// fields comes back as it went in, and takes exactly the bytes it wrote.
TEST(ByteCode, PlaceholderRecordsRoundTrip) {
  namespace bc = vorx::core::fmt::bytecode;
  int checked = 0;
  for (unsigned bits = 0; bits < 64; ++bits) {
    const u8 head = static_cast<u8>(bc::PLACEHOLDER | bits);
    // A flag that says where a field comes from means nothing without the field, so such heads are
    // skipped.
    if ((head & bc::WIDTH_FROM_ARG) && !(head & bc::HAS_WIDTH)) continue;
    if ((head & bc::PRECISION_FROM_ARG) && !(head & bc::HAS_PRECISION)) continue;
    SCOPED_TRACE(bits);
    bc::PlaceholderRecord in;
    // With no flags set the head would be the same byte that starts a long literal, so a bare
    // placeholder has a code of its own.
    in.head = head == bc::PLACEHOLDER ? bc::PLAIN_PLACEHOLDER : head;
    // The bytes within each value differ, so a swapped or misplaced byte shows up after decoding.
    // Absent fields are 0 here and must also come back as 0.
    in.options = (head & bc::HAS_OPTIONS) ? 0xA1B2C3D4u : 0;
    in.width = (head & bc::HAS_WIDTH) ? 0x1234 : 0;
    in.precision = (head & bc::HAS_PRECISION) ? 0xFEDC : 0;
    in.index = (head & bc::HAS_INDEX) ? 0x0F0E : 0;
    u8 buf[16];
    // The longest record takes 1 + 4 + 2 + 2 + 2 = 11 bytes, so there is room behind it for this
    // filler, and a changed byte right after the record reveals an overrun.
    std::memset(buf, 0xEE, sizeof buf);
    // With a null target the encoder only counts, and n ends up as the size needed. Both passes
    // must agree, as callers allocate by the first and write in the second.
    bc::Output sized{nullptr};
    bc::encode_placeholder(sized, in);
    bc::Output out{buf};
    bc::encode_placeholder(out, in);
    ASSERT_EQ(sized.n, out.n);
    EXPECT_EQ(buf[out.n], 0xEE) << "wrote past the record";
    bc::PlaceholderRecord back;
    const u8* end = bc::decode_placeholder(buf[0], buf + 1, back);
    EXPECT_EQ(static_cast<vorx::usize>(end - buf), out.n);
    EXPECT_EQ(back.head, in.head);
    EXPECT_EQ(back.options, in.options);
    EXPECT_EQ(back.width, in.width);
    EXPECT_EQ(back.precision, in.precision);
    EXPECT_EQ(back.index, in.index);
    ++checked;
  }
  // Width and precision each have 3 valid states (absent, literal, from an argument), options and
  // index 2 each: 3 * 3 * 2 * 2 = 36.
  EXPECT_EQ(checked, 36);
}

// Collects the pieces written into it; each must be UTF-8 on its own, as
// the sink interface promises.
struct Utf8PieceSink {
  std::string text;
  int ill_formed_pieces = 0;
  vorx::usize longest = 0;
  vorx::core::fmt::Result write_str(vorx::Str s) {
    // Each piece is checked by itself, since a character cut in two would look whole again once
    // the pieces are joined in text.
    if (vorx::str::from_utf8(vorx::Slice<const u8>(s.bytes(), s.size())).is_err()) ++ill_formed_pieces;
    if (s.size() > longest) longest = s.size();
    text.append(s.data(), s.size());
    return vorx::Ok();
  }
};

// A literal longer than one record is cut where a character starts: with
// the cut at each byte of a 2-, 3- and 4-byte character, and through text
// that is all multi-byte characters.
TEST(ByteCode, LongLiteralsAreCutBetweenCharacters) {
  namespace bc = vorx::core::fmt::bytecode;
  std::vector<std::string> texts;
  // k is how many bytes before the limit the character starts: at 0 it begins exactly at the
  // limit, at c.size() it ends there, and between the two it straddles the limit and has to move
  // into the next record.
  for (const std::string c : {"é", "€", "😀"})
    for (vorx::usize k = 0; k <= c.size(); ++k)
      texts.push_back(std::string(bc::LONG_LITERAL_MAX - k, 'a') + c + "tail");
  // One group is 3 + 4 + 2 = 9 bytes. 65535 is 7281 groups and 6 bytes, which falls inside the
  // 4-byte character, so the first record can hold 65532 bytes at most.
  std::string euros;
  while (euros.size() < 3 * bc::LONG_LITERAL_MAX) euros += "€😀é";
  texts.push_back(euros);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    bc::Output sized{nullptr};
    bc::encode_literal(sized, text.data(), text.size());
    // Sized from the counting pass, so the second pass fills it exactly. The end marker is
    // appended only afterwards, because growing the vector may move its storage and leave the
    // pointer in out dangling.
    std::vector<u8> code(sized.n);
    bc::Output out{code.data()};
    bc::encode_literal(out, text.data(), text.size());
    ASSERT_EQ(out.n, sized.n);
    code.push_back(bc::END);
    Utf8PieceSink sink;
    ASSERT_TRUE(
        vorx::core::fmt::write(vorx::core::fmt::Write::of(sink), Arguments::from_template(code.data(), nullptr)).is_ok());
    EXPECT_EQ(sink.ill_formed_pieces, 0);
    EXPECT_LE(sink.longest, bc::LONG_LITERAL_MAX);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 64 KiB or more.
    EXPECT_TRUE(sink.text == text);
  }
}

// The same through the format-string compiler: 65534 bytes of ASCII, then a
// 3-byte character across the 65535-byte mark.
#define VORX_A16 "aaaaaaaaaaaaaaaa"
#define VORX_A256 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 \
  VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16 VORX_A16
#define VORX_A4096 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 \
  VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256 VORX_A256
#define VORX_X15(x) x x x x x x x x x x x x x x x
// 15 * 4096 + 15 * 256 + 15 * 16 + 14 = 65534. The text is built from adjacent literals because
// the format string is a template argument and cannot be assembled at run time.
#define VORX_A65534 VORX_X15(VORX_A4096) VORX_X15(VORX_A256) VORX_X15(VORX_A16) "aaaaaaaaaaaaaa"

TEST(ByteCode, CompiledLongLiteralIsCutBetweenCharacters) {
  const int v = 7;
  Utf8PieceSink sink;
  // The character occupies bytes 65534 to 65536, so only its first byte would fit in the first
  // record; the cut has to fall right before it.
  ASSERT_TRUE(vorx::core::fmt::compile::write_via_template<VORX_A65534 "€ and {} more">(sink, v).is_ok());
  EXPECT_EQ(sink.ill_formed_pieces, 0);
  EXPECT_TRUE(sink.text == std::string(65534, 'a') + "€ and 7 more");
}

TEST(ByteCode, FailingFormattingFunctionStops) {
  struct Failing {
    vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter&) const { return vorx::Err(vorx::core::fmt::Error{}); }
  };
  const Failing bad;
  CollectSink sink;
  EXPECT_TRUE(vorx::write<"a{}b">(sink, bad).is_err());
  // The literal before the placeholder has already been written and stays; "b" must not follow
  // once the argument has failed.
  EXPECT_EQ(sink.text, "a");
}

}  // namespace
