// Panic payloads crossing the boundary between the shared library and a
// program: what the library boxed is recognised by the program's downcasts,
// and what the program boxed by the library's payload_as_str.
#include <stdio.h>

#include "vorx/vorx.hpp"

namespace {

void show(const char* what, vorx::Str text) {
  printf("%s: %.*s\n", what, static_cast<int>(text.size()), text.data());
}

struct Opaque {
  int value;
};

}  // namespace

int main() {
  vorx::panic::set_hook([](const vorx::panic::PanicHookInfo&) {});
  auto from_static = vorx::panic::catch_unwind(
      [] { vorx::core::panicking::panic("static text", vorx::core::panicking::Location::caller()); });
  const vorx::Str* text = from_static.error().downcast_ref<vorx::Str>();
  show("library Str, program downcast", text ? *text : vorx::Str("(not a Str)"));
  printf("library Str as String: %s\n", from_static.error().is<vorx::String>() ? "yes" : "no");

  auto formatted = vorx::panic::catch_unwind([] { vorx::panic::raise<"formatted {}">(7); });
  const vorx::String* owned = formatted.error().downcast_ref<vorx::String>();
  show("library String, program downcast", owned ? owned->as_str() : vorx::Str("(not a String)"));

  show("program Str, library view",
       vorx::panic::payload_as_str(vorx::AnyBox::make(vorx::Str("mine"))));
  show("program String, library view",
       vorx::panic::payload_as_str(vorx::AnyBox::make(vorx::String::from("owned"))));
  show("program Opaque, library view", vorx::panic::payload_as_str(vorx::AnyBox::make(Opaque{1})));
  return 0;
}
