// The thread-exit guard's key in a fresh process, where the first key the C
// library hands out is 0: the word that holds the key uses 0 for "none yet",
// so that key is traded for the next one and given back. Prints the key the
// guard got and the key the next creation gets.
#include <pthread.h>
#include <stdio.h>

#include "vorx/std/sys/thread_local/key.hpp"

int main() {
  static vorx::sys::thread_local_::key::LazyKey key(nullptr);
  const pthread_key_t got = key.force();
  pthread_key_t next;
  if (pthread_key_create(&next, nullptr) != 0) return 2;
  printf("guard %u next %u again %u\n", got, next, key.force());
  return 0;
}
