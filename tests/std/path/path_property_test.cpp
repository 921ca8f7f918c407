// Properties of paths built at random from awkward pieces: the components
// read the same from both ends, parent() is what pop() leaves, two paths
// are equal exactly when their component lists are, the order is the
// order of those lists, and equal paths hash alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "vorx/std/path/path.hpp"

namespace {

using vorx::path::Component;
using vorx::path::ComponentKind;
using vorx::path::Components;
using vorx::path::Path;
using vorx::path::PathBuf;

using Key = std::pair<int, std::string>;  // kind and bytes

// Each key pairs the kind with a copy of the bytes. Pairs compare by kind first and bytes second,
// so the numeric order of ComponentKind takes part in the order that the test below demands of
// paths.
std::vector<Key> forward(Path p) {
  std::vector<Key> out;
  for (Component c : p.components()) out.emplace_back(int(c.kind()), std::string(std::string_view(c.as_os_str())));
  return out;
}
// Collects from the back and returns the list reversed, so "a/b" is read as b, a and comes out as
// a, b, directly comparable with forward().
std::vector<Key> backward(Path p) {
  std::vector<Key> out;
  Components it = p.components();
  while (auto c = it.next_back()) out.emplace_back(int(c->kind()), std::string(std::string_view(c->as_os_str())));
  return {out.rbegin(), out.rend()};
}

// Joins zero to six pieces, each followed by a slash half the time. Without that slash neighbours
// fuse, so "." and "." can become "..", and "a" and ".bashrc" the single name "a.bashrc".
std::string random_path(std::mt19937_64& rng) {
  static const char* const pieces[] = {"", "/", "//", ".", "..", "a", "b", "a.", ".bashrc", "a.tar.gz", "\xFF",
                                       "\xC3\xA9", "\xE2\x82", "x/", "./", "/.", "...", "a.b.c"};
  std::string p;
  const int n = int(rng() % 7);
  for (int k = 0; k < n; ++k) {
    p += pieces[rng() % std::size(pieces)];
    if (rng() % 2) p += '/';
  }
  return p;
}

TEST(PathProperties, RandomPaths) {
  // A fixed seed makes every run draw the same paths, so a failure can be repeated.
  std::mt19937_64 rng(2026);
  std::vector<std::string> paths;
  for (int i = 0; i < 3000; ++i) paths.push_back(random_path(rng));

  for (const std::string& s : paths) {
    SCOPED_TRACE(s);
    const Path p = std::string_view(s);
    const auto list = forward(p);
    ASSERT_EQ(list, backward(p));

    PathBuf popped(p);
    const bool did_pop = popped.pop();
    const auto parent = p.parent();
    ASSERT_EQ(did_pop, parent.is_some());
    if (did_pop) {
      // Bytes are compared here, which is stricter than path equality: "a" and "a/" would be equal
      // as paths.
      ASSERT_EQ(std::string_view(popped.as_os_str()), std::string_view(parent->as_os_str()));
      auto shorter = list;
      shorter.pop_back();
      ASSERT_EQ(forward(*parent), shorter);
    } else {
      ASSERT_EQ(std::string_view(popped.as_os_str()), s);
    }

    // Re-spelling a path keeps it the same path.
    PathBuf rebuilt;
    // Pushing "a" and "b" from "a//b/" gives "a/b", so the spelling may change while equality and
    // hash must not.
    for (Component c : p.components()) rebuilt.push(c.as_path());
    ASSERT_EQ(rebuilt.as_path(), p);
    ASSERT_EQ(std::hash<Path>()(rebuilt.as_path()), std::hash<Path>()(p));
  }

  for (int round = 0; round < 20000; ++round) {
    const std::string& x = paths[rng() % paths.size()];
    // Two random paths are seldom equal, so every fourth round adds a slash to x, which changes
    // the path only when x is empty and "" becomes "/".
    const std::string& y = round % 4 == 0 ? x + "/" : paths[rng() % paths.size()];
    SCOPED_TRACE(x + " | " + y);
    const Path a = std::string_view(x);
    const Path b = std::string_view(y);
    const auto la = forward(a);
    const auto lb = forward(b);
    ASSERT_EQ(a == b, la == lb);
    ASSERT_EQ((a <=> b) < 0, la < lb);
    ASSERT_EQ((a <=> b) > 0, la > lb);
    if (la == lb) {
      ASSERT_EQ(std::hash<Path>()(a), std::hash<Path>()(b));
    }
    // The size test has to come first, because std::equal takes its length from lb and would
    // otherwise read past the end of la.
    ASSERT_EQ(a.starts_with(b), la.size() >= lb.size() && std::equal(lb.begin(), lb.end(), la.begin()));
    ASSERT_EQ(a.ends_with(b), la.size() >= lb.size() && std::equal(lb.rbegin(), lb.rend(), la.rbegin()));
  }
}

}  // namespace
