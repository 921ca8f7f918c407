// Visibility of the library's public surface.
//
// The library is built with hidden visibility; VORX_API marks what the shared
// object exports. For programs that include these headers the attribute is
// harmless: their own symbols keep their default visibility.
//
// A class carries the mark once: either on the class as a whole (`class
// VORX_API X`, for the polymorphic io classes, whose vtables and type
// information programs need too) with none on its members, or on each
// out-of-line member of an unmarked class.
#pragma once

#define VORX_API __attribute__((visibility("default")))

// Cold, never-returning paths: panics, fatal errors, allocation failure.
#define VORX_COLD __attribute__((cold, noinline))
