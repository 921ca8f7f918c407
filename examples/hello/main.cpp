// A first program against the library: started through the runtime, heap
// text and vectors through the library allocator, printing with
// compile-time checked format strings, and a panic that is reported and
// ends the program with exit code 101.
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
  vorx::println<"{}">(line);
  vorx::println<"{} words: {:?}">(words.size(), words);

  if (then_panic) vorx::panic::raise<"the demo was asked to panic after {} words">(words.size());
}

}  // namespace

// With an argument, the greeting ends in a panic: the report goes to
// standard error and the runtime exits with 101, as a program of the
// language does after a panic in its entry.
int main(int argc, char** argv) {
  return vorx::rt::start(argc, argv, [&] { greet(argc > 1); });
}
