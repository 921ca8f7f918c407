/*
 * Checks the library's type traits against the standard library's for a set of types chosen to
 * give differing answers. row evaluates seven traits from both sides for one type, and the test
 * compares the two arrays entry by entry, naming the type and property on a mismatch. Both
 * initialisers in row and the properties list share one order, so a new trait has to go at the
 * same position in all three and the array sizes and loop bound must grow with it.
 */
#include "vorx/core/base/traits.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace {
namespace traits = vorx::core::traits;

struct Trivial {
  int x;
};
// The user-declared copy constructor suppresses the implicit move, so moving falls back to a copy
// that may throw: move constructible, but not nothrow.
struct Owning {
  Owning() = default;
  Owning(const Owning&) {}
  ~Owning() {}
};
struct MoveOnly {
  MoveOnly() = default;
  MoveOnly(MoveOnly&&) noexcept = default;
  MoveOnly(const MoveOnly&) = delete;
};
// Declaring the move constructor deletes the implicit copy, and without noexcept the move counts
// as throwing even though its body is empty.
struct ThrowingMove {
  ThrowingMove() = default;
  ThrowingMove(ThrowingMove&&) {}
};
struct PanickingDestructor {
  ~PanickingDestructor() noexcept(false) {}
};
struct Pinned {
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned(Pinned&&) = delete;
};
// is_constructible asks about direct initialisation, so an explicit constructor still counts.
struct FromInt {
  explicit FromInt(int) {}
};

// Each answer beside the standard trait's for the same type.
struct Row {
  const char* type;
  bool ours[7];
  bool standard[7];
};

template <class T>
Row row(const char* name) {
  return {name,
          {traits::is_trivially_copyable<T>, traits::is_copy_constructible<T>, traits::is_move_constructible<T>,
           traits::is_nothrow_move_constructible<T>, traits::is_trivially_destructible<T>,
           traits::is_nothrow_destructible<T>, traits::is_constructible<T, int>},
          {std::is_trivially_copyable_v<T>, std::is_copy_constructible_v<T>, std::is_move_constructible_v<T>,
           std::is_nothrow_move_constructible_v<T>, std::is_trivially_destructible_v<T>,
           std::is_nothrow_destructible_v<T>, std::is_constructible_v<T, int>}};
}

TEST(Traits, AgreeWithTheStandardTraits) {
  // The reference rows matter because binding a reference creates no object: Pinned&& is move
  // constructible although Pinned is not.
  const Row rows[] = {
      row<int>("int"),
      row<const char*>("const char*"),
      row<Trivial>("Trivial"),
      row<Owning>("Owning"),
      row<MoveOnly>("MoveOnly"),
      row<ThrowingMove>("ThrowingMove"),
      row<PanickingDestructor>("PanickingDestructor"),
      row<Pinned>("Pinned"),
      row<FromInt>("FromInt"),
      row<Owning&>("Owning&"),
      row<const MoveOnly&>("const MoveOnly&"),
      row<Pinned&&>("Pinned&&"),
  };
  const char* const properties[] = {"trivially copyable",         "copy constructible",
                                    "move constructible",         "nothrow move constructible",
                                    "trivially destructible",     "nothrow destructible",
                                    "constructible from an int"};
  for (const Row& r : rows)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r.ours[i], r.standard[i]) << r.type << ": " << properties[i];
  // Arrays end as their elements do.
  EXPECT_TRUE(traits::is_nothrow_destructible<Owning[3]>);
  EXPECT_FALSE(traits::is_nothrow_destructible<PanickingDestructor[2]>);
}

}  // namespace
