// Compiled into two shared objects; VORX_PROBES_ENTRY names the entry.
#include "tests/core/dyn/type_id_probes.hpp"

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/str/str.hpp"

namespace {
struct Probe {
  int x;
};
const vorx::Str TEXT("from the module");
// Never destroyed: the module links nothing that could free it.
union Owned {
  vorx::String text;
  Owned() : text() {}
  ~Owned() {}
} const OWNED;
}  // namespace

extern "C" vorx::testing::type_id_probes::Probes VORX_PROBES_ENTRY() {
  using namespace vorx::testing::type_id_probes;
  using vorx::core::TypeId;
  return Probes{TypeId::of<int>(),
                TypeId::of<vorx::Str>(),
                TypeId::of<vorx::String>(),
                TypeId::of<Pair<int (*)[2], double>>(),
                TypeId::of<Pair<int (*)[2], std::string>>(),
                TypeId::of<Probe>(),
                local_class_of_inline_function(),
                closure_of_inline_function(),
                vorx::core::AnyRef::of(TEXT),
                vorx::core::AnyRef::of(OWNED.text)};
}
