// What a separately built shared object reports about types it shares with
// the test (or, for Probe, only names the same way): built once with
// run-time type information and once without, both with hidden visibility
// as the library itself is, so that nothing is unified by the dynamic
// linker and every match must come from the rule by name.
#pragma once

#include <string>

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/dyn/type_id.hpp"

namespace vorx::testing::type_id_probes {

template <class A, class B>
struct Pair {};

// A local class and a closure of an inline function: one type for every
// module that instantiates the function.
inline core::TypeId local_class_of_inline_function() {
  struct Local {};
  return core::TypeId::of<Local>();
}
inline core::TypeId closure_of_inline_function() {
  auto closure = [] {};
  return core::TypeId::of<decltype(closure)>();
}

struct Probes {
  core::TypeId int_id;
  core::TypeId str_id;
  core::TypeId string_id;
  core::TypeId pair_with_double;
  core::TypeId pair_with_string;
  core::TypeId anonymous_probe;  // a `Probe` in an unnamed namespace of the module
  core::TypeId local_class;
  core::TypeId closure;
  core::AnyRef static_text;  // a vorx::Str
  core::AnyRef owned_text;   // an empty vorx::String
};

}  // namespace vorx::testing::type_id_probes

extern "C" {
[[gnu::visibility("default")]] vorx::testing::type_id_probes::Probes vorx_probes_with_type_info();
[[gnu::visibility("default")]] vorx::testing::type_id_probes::Probes vorx_probes_without_type_info();
}
