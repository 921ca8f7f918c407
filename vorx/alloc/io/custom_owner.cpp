/*
 * Builds the heap record of a custom error around a boxed object, and supplies the two functions
 * that later free the object and the record separately.
 */
#include "vorx/alloc/io/custom_owner.hpp"

#include <memory>

#include "vorx/alloc/alloc/global.hpp"

namespace vorx::alloc::io {

namespace {

using core::error::ErrorVTable;
using core::io::Custom;

void release_inner(void* data, const ErrorVTable* table) {
  // The object is destroyed before its memory goes; one of size zero has no block to free.
  if (table->header.release != nullptr) table->header.release(data);
  if (table->header.size != 0) __vorxc::__vorx_dealloc(data, table->header.size, table->header.align);
}

void release_record(Custom* record) {
  std::destroy_at(record);
  __vorxc::__vorx_dealloc(record, sizeof(Custom), alignof(Custom));
}

}  // namespace

core::io::CustomOwner custom_owner_from_box(core::io::ErrorKind kind, DynBox<ErrorVTable> inner) {
  void* memory = alloc::allocate_or_abort(alloc::Layout::of<Custom>());
  // The table is read before into_raw() consumes the box.
  const ErrorVTable* table = inner.table();
  void* data = std::move(inner).into_raw();
  return core::io::CustomOwner(std::construct_at(static_cast<Custom*>(memory), data, table,
                                                 &release_inner, &release_record, kind));
}

}  // namespace vorx::alloc::io
