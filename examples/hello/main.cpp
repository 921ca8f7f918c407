// A first program against the library: heap text and vectors through the
// library allocator, then a panic that reports its location.
#include <unistd.h>

#include "vorx/vorx.hpp"

int main(int argc, char**) {
  vorx::Vec<vorx::String> words;
  for (vorx::Str w : {"hello", "from", "the", "vorx", "runtime"}) words.push(vorx::String::from(w));

  vorx::String line;
  for (const auto& w : words) {
    if (!line.is_empty()) line.push(U' ');
    line.push_str(w);
  }
  line.push(U'\n');
  if (write(1, line.data(), line.size()) < 0) return 1;

  // With an argument, end in a panic to show the report.
  if (argc > 1) vorx::core::panicking::panic("the demo was asked to panic", vorx::panic::Location::caller());
  return 0;
}
