// The thread-exit guard's key in a fresh process, where the first key the C
// library hands out is 0: the word that holds the key uses 0 for "none yet",
// so that key is traded for the next one and given back. Prints the key the
// guard got and the key the next creation gets. With the argument
// "delete-fails", giving key 0 back fails.
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/sys/thread_local/key.hpp"

int main(int argc, char** argv) {
  static vorx::sys::thread_local_::key::LazyKey key(nullptr);
  if (argc > 1 && strcmp(argv[1], "delete-fails") == 0)
    vorx::sys::pal::unix::fault::install("pthread_key_delete", EINVAL);
  const pthread_key_t got = key.force();
  pthread_key_t next;
  if (pthread_key_create(&next, nullptr) != 0) return 2;
  printf("guard %u next %u again %u\n", got, next, key.force());
  return 0;
}
