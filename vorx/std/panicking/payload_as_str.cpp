/*
 * Tests the payload for a Str, then a String; a String's result views its buffer and must not
 * outlive it.
 */
#include "vorx/std/panicking/payload_as_str.hpp"

#include "vorx/alloc/string/string.hpp"

namespace vorx::panicking {

Str payload_as_str(core::AnyRef payload) {
  if (const Str* text = payload.downcast_ref<Str>()) return *text;
  if (const String* text = payload.downcast_ref<String>()) return text->as_str();
  return "Box<dyn Any>";
}

}  // namespace vorx::panicking
