// A program built against an installed prefix: the umbrella header compiles
// (in GNU mode too, with g++ and clang++, warning-free under -Wall -Wextra
// -Wpedantic -Wshadow -Wconversion) and the library links and runs. It
// instantiates the header templates a user reaches for first, so that their
// warnings show.
#include <unistd.h>

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "vorx/core/fmt/impls/std.hpp"
#include "vorx/std/time/chrono.hpp"
#include "vorx/vorx.hpp"

namespace {

vorx::Result<int, vorx::Str> parse_digit(char c) {
  if (c < '0' || c > '9') return vorx::Err(vorx::Str("not a digit"));
  return vorx::Ok(c - '0');
}

vorx::Result<int, vorx::Str> sum_digits(vorx::Str text) {
  int total = 0;
  // VORX_TRY yields the digit or returns the error from sum_digits at once. "123" gives 6, while
  // "1x" adds 1 and then leaves with "not a digit".
  for (char c : text) total += VORX_TRY(parse_digit(c));
  return vorx::Ok(total);
}

bool vocabulary() {
  vorx::Option<int> some = vorx::Some(4);
  vorx::Option<int> none = vorx::None;
  // The conditional has to find a common type for Some(1) and None, which is what this line tries
  // out.
  const bool picked = (some.is_some() ? vorx::Some(1) : vorx::None) == vorx::Some(1);
  // 4 is doubled to 8, passes the filter and is unwrapped, so the fallback 0 stays unused.
  const int mapped = some.map([](int v) { return v * 2; }).filter([](int v) { return v > 1; }).unwrap_or(0);
  const int defaulted = none.unwrap_or_else([] { return 9; }) + none.unwrap_or_default();
  auto sum = sum_digits("123");
  auto bad = sum_digits("1x");
  vorx::Result<std::string, vorx::Str> named = vorx::Ok(std::string("vorx"));
  const auto length = [](const std::string& s) { return s.size(); };
  return picked && mapped == 8 && defaulted == 9 && sum.unwrap() == 6 && bad.is_err() &&
         bad.unwrap_err() == vorx::Str("not a digit") && bad.ok().is_none() &&
         named.as_ref().map_or(vorx::usize{0}, length) == 4 && bad.as_ref().unwrap_err() == "not a digit";
}

bool containers() {
  vorx::Vec<int> v;
  for (int i = 0; i < 100; ++i) v.push(i);
  v.insert(0, -1);
  // The source is the vector's own storage, which may move while it grows. The 101 elements become
  // 202, with the second copy of -1 at index 101.
  v.extend_from_slice(v.as_slice());
  // The fill value is also a reference into the vector; it is 0, the first number pushed.
  v.resize(250, v[1]);
  (void)v.remove(0);
  (void)v.pop();
  vorx::Vec<std::string> words{std::string("a"), std::string("b")};
  // Again the argument lives inside the vector, so it must stay readable until the new element is
  // built.
  words.emplace(words[0]);
  const std::string owned = "std";
  vorx::String s = vorx::String::from(owned);
  s += " and vorx";
  vorx::String t = s + "!";
  std::unordered_set<vorx::String> seen;
  seen.insert(vorx::String::from(t));
  auto b = vorx::Box<std::string>::make("boxed");
  // 250 elements less one at each end leave 248. Removing the front moved the second -1 from index
  // 101 to 100, and index 247 holds a fill value.
  return v.len() == 248 && v[247] == 0 && v[100] == -1 && words.len() == 3 && std::string(t) == "std and vorx!" &&
         seen.count(t) == 1 && (vorx::Vec<int>{1, 2} < vorx::Vec<int>{1, 3}) &&
         std::hash<vorx::Vec<int>>{}(vorx::Vec<int>{1}) == std::hash<vorx::Vec<int>>{}(vorx::Vec<int>{1}) &&
         *b == "boxed";
}

bool time_and_panics() {
  using vorx::core::time::Duration;
  Duration d = Duration::from_millis(1500);
  d += Duration::SECOND;
  // 1.5 s + 1 s = 2.5 s, doubled to 5 s, less 1 s leaves the 4 s compared below.
  d = d * 2u - Duration::from_secs(1);
  // Index 3 of an empty vector panics, and catch_unwind turns that into an error.
  auto caught = vorx::panic::catch_unwind([] { return vorx::Vec<int>{}[3]; });
  // The .* takes its precision from the arguments, here the 1 before 2.25. That value is an exact
  // tie in binary and rounds to the even digit, 2.2.
  const vorx::String shown = vorx::format<"{:?} {} {:>4}|{:.*}">(vorx::Some(3), "literal", std::string("s"), 1, 2.25);
  std::string into;
  vorx::format_to<"{:?}">(into, std::vector<int>{1, 2});
  using namespace std::chrono_literals;
  const bool chrono = vorx::time::from_chrono(1500ms) == Duration::from_millis(1500) &&
                      vorx::time::to_chrono<std::chrono::milliseconds>(d) == 4s;
  return d == Duration::from_secs(4) && caught.is_err() && std::string_view(shown) == "Some(3) literal    s|2.2" &&
         into == "[1, 2]" && chrono;
}

bool cells_and_locks() {
  vorx::cell::OnceCell<int> once;
  vorx::cell::LazyCell<int> lazy([] { return 5; });
  // The guard in the next statement is a temporary that unlocks at the semicolon. Kept in a named
  // variable, it would still hold the mutex when the return expression locks it again.
  vorx::sync::Mutex<int> counter{0};
  *counter.lock().unwrap() += *lazy;
  // Cells of values with destructors have one of their own.
  vorx::sync::OnceLock<std::string> name;
  vorx::sync::LazyLock<std::string> greeting([] { return std::string("hello"); });
  return once.get_or_init([] { return 2; }) == 2 && *counter.lock().unwrap() == 5 &&
         name.get_or_init([] { return std::string("vorx"); }) == "vorx" && *greeting == "hello";
}

}  // namespace

int main() {
  // The deliberate bounds failure above reports through the default hook.
  vorx::panic::set_hook([](const vorx::panic::PanicHookInfo&) {});
  // The hook must be in place before this line, because time_and_panics panics on purpose. The
  // first group that fails ends the chain, and the program exits with 1.
  const bool ok = vocabulary() && containers() && time_and_panics() && cells_and_locks();
  if (!ok) return 1;
  vorx::String s = vorx::String::from("installed consumer");
  s.push_str(" ok\n");
  // A short write or a -1 both differ from the full length and give exit status 1. The cast keeps
  // the comparison signed on both sides.
  return write(1, s.data(), s.size()) == static_cast<ssize_t>(s.size()) ? 0 : 1;
}
