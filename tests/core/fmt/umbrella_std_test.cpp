// The standard library's strings and containers format with the umbrella
// header alone, in a file that includes their own headers (after the
// umbrella header here; the other orders, the library's debug mode and
// clang++ are compile checks in interop/checks.cmake).
#include "vorx/vorx.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/text_cases.hpp"

namespace {

using Case = vorx::testing::TextCase;
using vorx::testing::check_texts;

template <vorx::core::fmt::compile::FormatString S, class... Args>
std::string text(const Args&... args) {
  const vorx::String s = vorx::format<S>(args...);
  return std::string(std::string_view(s));
}

TEST(UmbrellaStdTypes, FormatWithoutTheInteropHeader) {
  const std::string name = "tab\there";
  const std::vector<int> v = {4, -5};
  const std::vector<std::string> words = {"a", "b\""};
  const std::array<unsigned, 2> a = {7, 8};
  const int ints[] = {1, 2, 3};
  const std::span<const int> sp(ints, 2);
  const std::optional<std::string> some = std::string("x");
  const std::optional<int> none;
  const Case cases[] = {
      {__LINE__, text<"{}">(name), "tab\there"},
      {__LINE__, text<"{:?}">(name), "\"tab\\there\""},
      {__LINE__, text<"[{:>5}|{:<4}]">(std::string("ab"), std::string("c")), "[   ab|c   ]"},
      {__LINE__, text<"{:?}">(v), "[4, -5]"},
      {__LINE__, text<"{:?}">(words), "[\"a\", \"b\\\"\"]"},
      {__LINE__, text<"{:#?}">(v), "[\n    4,\n    -5,\n]"},
      {__LINE__, text<"{:x?}">(std::vector<int>{10, 255}), "[a, ff]"},
      {__LINE__, text<"{:?}">(a), "[7, 8]"},
      {__LINE__, text<"{:?}">(ints), "[1, 2, 3]"},
      {__LINE__, text<"{:?}">(sp), "[1, 2]"},
      {__LINE__, text<"{:?} {:?}">(some, none), "Some(\"x\") None"},
      {__LINE__, text<"{:?}">(std::pair{1, std::string("p")}), "(1, \"p\")"},
      {__LINE__, text<"{:?}">(std::tuple{1, 'c', true}), "(1, 'c', true)"},
      {__LINE__, text<"{:?}">(std::tuple{2}), "(2,)"},
      {__LINE__, text<"{:?}">(std::tuple<>{}), "()"},
      {__LINE__, text<"{:?}">(std::vector<std::optional<int>>{3, std::nullopt}), "[Some(3), None]"},
  };
  check_texts(cases);
}

// What a first program writes: println of a std::string and a vector.
TEST(UmbrellaStdTypes, PrintlnOfAStringAndAVector) {
  const std::string who = "world";
  const std::vector<double> xs = {0.5, 2.0};
  auto sink = vorx::io::OutputCapture::make();
  auto old = vorx::io::set_output_capture(vorx::Some(sink));
  vorx::println<"hello {} {:?}">(who, xs);
  (void)vorx::io::set_output_capture(std::move(old));
  const vorx::Vec<vorx::u8> bytes = sink.to_vec();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "hello world [0.5, 2.0]\n");
}

}  // namespace
