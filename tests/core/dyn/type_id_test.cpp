// TypeId is exact: distinct types never compare equal, however alike they
// are spelled, and one type compares equal across separately built shared
// objects. AnyBox and payload downcasts answer by it.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/dyn/type_id_probes.hpp"
#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/panicking/payload_as_str.hpp"

namespace {

using namespace vorx;
using core::TypeId;
using vorx::testing::type_id_probes::Probes;
// Spelled alike up to the bracket inside the first argument.
using PairWithDouble = vorx::testing::type_id_probes::Pair<int (*)[2], double>;
using PairWithString = vorx::testing::type_id_probes::Pair<int (*)[2], std::string>;

// Named as the module's own Probe, in an unnamed namespace of another file.
struct Probe {
  int x;
};

struct Local {};

TypeId first_local() {
  struct Local {};
  return TypeId::of<Local>();
}
TypeId second_local() {
  struct Local {};
  return TypeId::of<Local>();
}

struct DistinctCase {
  int line;
  TypeId a;
  TypeId b;
};

TEST(TypeId, DistinctTypesNeverCompareEqual) {
  auto closure = [] {};
  auto other_closure = [] {};
  TypeId block_local[2] = {TypeId::of<void>(), TypeId::of<void>()};
  {
    struct Block {};
    block_local[0] = TypeId::of<Block>();
  }
  {
    struct Block {};
    block_local[1] = TypeId::of<Block>();
  }
  const DistinctCase cases[] = {
      {__LINE__, TypeId::of<PairWithDouble>(), TypeId::of<PairWithString>()},
      {__LINE__, TypeId::of<int[2]>(), TypeId::of<int[3]>()},
      // Two closures of one function, spelled alike by the compiler.
      {__LINE__, TypeId::of<decltype(closure)>(), TypeId::of<decltype(other_closure)>()},
      // Local classes of one name: in two functions, in two blocks, and
      // beside a namespace-scope class of that name.
      {__LINE__, first_local(), second_local()},
      {__LINE__, block_local[0], block_local[1]},
      {__LINE__, first_local(), TypeId::of<Local>()},
      {__LINE__, TypeId::of<unsigned int>(), TypeId::of<int>()},
      {__LINE__, TypeId::of<const char*>(), TypeId::of<char*>()},
      // What a type's own run-time type information leaves out.
      {__LINE__, TypeId::of<const int>(), TypeId::of<int>()},
      {__LINE__, TypeId::of<int&>(), TypeId::of<int>()},
      {__LINE__, TypeId::of<int&&>(), TypeId::of<int&>()},
      {__LINE__, TypeId::of<struct Incomplete>(), TypeId::of<struct OtherIncomplete>()},
  };
  for (const DistinctCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(c.a == c.b);
    EXPECT_TRUE(c.a == c.a);
    EXPECT_TRUE(c.b == c.b);
  }
}

TEST(TypeId, AnyBoxAnswersForTheExactType) {
  auto closure = [n = 1] { return n; };
  auto other_closure = [n = 2] { return n; };
  AnyBox boxed = AnyBox::make(closure);
  EXPECT_TRUE(boxed.is<decltype(closure)>());
  EXPECT_FALSE(boxed.is<decltype(other_closure)>());
  EXPECT_EQ(boxed.downcast_ref<decltype(other_closure)>(), nullptr);
  EXPECT_EQ(boxed.downcast_mut<decltype(other_closure)>(), nullptr);
  ASSERT_NE(boxed.downcast_ref<decltype(closure)>(), nullptr);
  EXPECT_EQ((*boxed.downcast_ref<decltype(closure)>())(), 1);

  AnyBox pair = AnyBox::make(PairWithDouble{});
  EXPECT_EQ(pair.downcast_ref<PairWithString>(), nullptr);
  EXPECT_NE(pair.downcast_ref<PairWithDouble>(), nullptr);
}

// The module is built as the library is (hidden visibility), so each of its
// records is its own and the same types are matched by their names.
class TypeIdAcrossModules : public ::testing::TestWithParam<Probes (*)()> {};

TEST_P(TypeIdAcrossModules, TheSameTypeIsEqualAndOthersAreNot) {
  const Probes there = GetParam()();
  EXPECT_TRUE(there.int_id == TypeId::of<int>());
  EXPECT_TRUE(there.str_id == TypeId::of<Str>());
  EXPECT_TRUE(TypeId::of<String>() == there.string_id);
  EXPECT_TRUE(there.pair_with_double == TypeId::of<PairWithDouble>());
  EXPECT_TRUE(there.pair_with_string == TypeId::of<PairWithString>());
  EXPECT_FALSE(there.pair_with_double == TypeId::of<PairWithString>());
  EXPECT_FALSE(there.str_id == TypeId::of<String>());
  EXPECT_FALSE(there.int_id == TypeId::of<unsigned>());
  // Types of one name in unnamed namespaces of two files are two types.
  EXPECT_FALSE(there.anonymous_probe == TypeId::of<Probe>());
}

TEST_P(TypeIdAcrossModules, PayloadTextIsRecognisedAcrossTheBoundary) {
  const Probes there = GetParam()();
  EXPECT_EQ(std::string_view(panicking::payload_as_str(there.static_text)), "from the module");
  ASSERT_NE(there.static_text.downcast_ref<Str>(), nullptr);
  EXPECT_EQ(there.static_text.downcast_ref<String>(), nullptr);
  // An empty String, not the fallback text of an unknown payload.
  EXPECT_EQ(std::string_view(panicking::payload_as_str(there.owned_text)), "");
  EXPECT_NE(there.owned_text.downcast_ref<String>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithTypeInformation, TypeIdAcrossModules,
                         ::testing::Values(&vorx_probes_with_type_info));
INSTANTIATE_TEST_SUITE_P(WithoutTypeInformation, TypeIdAcrossModules,
                         ::testing::Values(&vorx_probes_without_type_info));

TEST(TypeIdAcrossModules, LocalTypesOfInlineFunctionsAreOneType) {
  using vorx::testing::type_id_probes::closure_of_inline_function;
  using vorx::testing::type_id_probes::local_class_of_inline_function;
  // With type information both are named by the enclosing function, which
  // the one-definition rule makes unique.
  const Probes there = vorx_probes_with_type_info();
  EXPECT_TRUE(there.local_class == local_class_of_inline_function());
  EXPECT_TRUE(there.closure == closure_of_inline_function());
  EXPECT_FALSE(there.local_class == there.closure);
  // Without it a local type has no trustworthy name: it is only ever equal
  // to itself, never to another type.
  const Probes plain = vorx_probes_without_type_info();
  EXPECT_FALSE(plain.local_class == plain.closure);
  EXPECT_FALSE(plain.local_class == TypeId::of<Local>());
}

}  // namespace
