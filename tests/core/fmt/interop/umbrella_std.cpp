// Formats each standard type that the umbrella header covers, with the
// standard headers included before or after it (STD_FIRST), and with the
// optional interop header as well (WITH_INTEROP, before or after).
#if defined(STD_FIRST)
#include <array>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#endif
#if defined(WITH_INTEROP) && defined(INTEROP_FIRST)
#include "vorx/core/fmt/impls/std.hpp"
#endif
#include "vorx/vorx.hpp"
#if defined(WITH_INTEROP) && !defined(INTEROP_FIRST)
#include "vorx/core/fmt/impls/std.hpp"
#endif
#if !defined(STD_FIRST)
#include <array>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#endif

int main() {
  const std::string s = "s";
  const std::vector<int> v = {1};
  const std::array<int, 1> a = {2};
  const std::optional<std::string> o = s;
  const std::span<const int> sp(v.data(), v.size());
  const std::pair<int, std::string> p{3, s};
  const std::tuple<int, char> t{4, 'c'};
  const vorx::String out = vorx::format<"{} {:?} {:?} {:?} {:?} {:?} {:?} {:?}">(s, s, v, a, o, sp, p, t);
  return std::string_view(out) == "s \"s\" [1] [2] Some(\"s\") [1] (3, \"s\") (4, 'c')" ? 0 : 1;
}
