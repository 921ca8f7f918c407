// A first program against the library: heap text and vectors through the
// library allocator, formatting with compile-time checked format strings,
// then a panic that reports its location.
#include <unistd.h>

#include "vorx/vorx.hpp"

int main(int argc, char**) {
  vorx::Vec<vorx::Str> words;
  for (vorx::Str w : {"hello", "from", "the", "vorx", "runtime"}) words.push(w);

  vorx::String line;
  for (vorx::Str w : words) {
    if (!line.is_empty()) line.push(U' ');
    line.push_str(w);
  }
  const vorx::String out = vorx::format<"{}\n{} words: {:?}\n">(line, words.size(), words);
  if (write(1, out.data(), out.size()) < 0) return 1;

  // With an argument, end in a panic to show the report.
  if (argc > 1) vorx::core::panicking::panic("the demo was asked to panic", vorx::panic::Location::caller());
  return 0;
}
