// Spawning threads, joining them, and thread scopes: the whole front end.
//
//   auto h = vorx::thread::spawn([] { return 1 + 1; });
//   int two = h.join().unwrap();
#pragma once

#include "vorx/std/thread/spawn/scope.hpp"
#include "vorx/std/thread/spawn/builder.hpp"
#include "vorx/std/thread/spawn/join_handle.hpp"
#include "vorx/std/thread/spawn/spawnhook.hpp"
