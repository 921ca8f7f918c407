// The standard library's strings and containers format with the umbrella
// header alone: `vorx::println<"{} {:?}">(name, std::vector{1, 2})` works in
// any file that includes <string> and <vector> itself.
//
// Including <string>, <vector>, <optional> and <span> here would make every
// file that includes the umbrella header pay for compiling them, whether it
// uses them or not (tools/compile-time.sh measures the header). Instead the formatting is
// declared against the class templates' names (std_containers.hpp), which
// only need the names declared: std::basic_string, std::pair, std::tuple and
// std::array already are by the small headers the library uses, and the
// other three are declared below the way the standard library itself
// declares them ahead of their definitions (same namespaces, no default
// arguments, which the definitions then add). That is done for the GNU
// standard library (g++ and clang++ on this platform), in its debug mode
// too; with any other, those types take "vorx/core/fmt/impls/std.hpp".
#pragma once

#include <cstddef>
#include <iosfwd>
#include <type_traits>

#if defined(__GLIBCXX__)
namespace std _GLIBCXX_VISIBILITY(default) {
_GLIBCXX_BEGIN_NAMESPACE_VERSION
template <typename>
class optional;
template <typename, size_t>
class span;
#if defined(_GLIBCXX_DEBUG)
_GLIBCXX_END_NAMESPACE_VERSION
// The debug mode's checked vector is std::vector (an inline namespace).
inline namespace __debug {
template <typename, typename>
class vector;
}
_GLIBCXX_BEGIN_NAMESPACE_VERSION
#else
template <typename, typename>
class vector;
#endif
_GLIBCXX_END_NAMESPACE_VERSION
}  // namespace std

#include "vorx/core/fmt/impls/std_containers.hpp"
#endif
