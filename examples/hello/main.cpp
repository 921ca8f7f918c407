// A first program against the library: heap text and vectors through the
// library allocator, formatting with compile-time checked format strings,
// and a panic that is reported, unwinds and is caught.
#include <unistd.h>

#include "vorx/vorx.hpp"

namespace {

void greet(bool then_panic) {
  vorx::Vec<vorx::Str> words;
  for (vorx::Str w : {"hello", "from", "the", "vorx", "runtime"}) words.push(w);

  vorx::String line;
  for (vorx::Str w : words) {
    if (!line.is_empty()) line.push(U' ');
    line.push_str(w);
  }
  const vorx::String out = vorx::format<"{}\n{} words: {:?}\n">(line, words.size(), words);
  if (write(1, out.data(), out.size()) < 0) return;

  if (then_panic) vorx::panic::raise<"the demo was asked to panic after {} words">(words.size());
}

}  // namespace

// With an argument, the greeting ends in a panic: the report goes to
// standard error and the program exits with 101, as a program of the
// language does after a panic in its entry.
int main(int argc, char**) {
  auto r = vorx::panic::catch_unwind([&] { greet(argc > 1); });
  return r.is_ok() ? 0 : 101;
}
