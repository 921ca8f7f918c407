// Start-up time of programs measured in alternation: each round starts every
// program once (in reversed order every other round), so that a drift of the
// machine's speed during the run falls on all of them alike. Prints the
// median, 10th percentile and minimum wall time from spawn to exit, the
// median CPU time of the child, and each median's ratio to the first
// program's.
//
//   cc -O2 tools/spawn-interleaved.c -o /tmp/spawn-interleaved
//   chrt -f 50 taskset -c 12,13 /tmp/spawn-interleaved 4000 prog-a prog-b ...
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Runs `path` once with its output on /dev/null; its wall and CPU time.
static void run_once(const char* path, const posix_spawn_file_actions_t* files, double* wall, double* cpu) {
  char* argv[] = {(char*)path, NULL};
  struct rusage usage;
  int status;
  pid_t pid;
  const double start = now_us();
  if (posix_spawn(&pid, path, files, NULL, argv, environ) != 0) {
    perror(path);
    exit(1);
  }
  wait4(pid, &status, 0, &usage);
  *wall = now_us() - start;
  *cpu = usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 + usage.ru_stime.tv_usec;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "%s did not exit with 0\n", path);
    exit(1);
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s rounds program...\n", argv[0]);
    return 2;
  }
  const int rounds = atoi(argv[1]), count = argc - 2;
  double* wall = malloc(sizeof(double) * rounds * count);
  double* cpu = malloc(sizeof(double) * rounds * count);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  double ignored_wall, ignored_cpu;
  for (int warm = 0; warm < 100; ++warm)
    for (int p = 0; p < count; ++p) run_once(argv[2 + p], &files, &ignored_wall, &ignored_cpu);
  for (int r = 0; r < rounds; ++r)
    for (int i = 0; i < count; ++i) {
      const int p = (r & 1) ? count - 1 - i : i;
      run_once(argv[2 + p], &files, &wall[p * rounds + r], &cpu[p * rounds + r]);
    }
  double first = 0;
  for (int p = 0; p < count; ++p) {
    double* w = wall + p * rounds;
    double* c = cpu + p * rounds;
    qsort(w, rounds, sizeof(double), by_value);
    qsort(c, rounds, sizeof(double), by_value);
    const double median = w[rounds / 2];
    if (p == 0) first = median;
    printf("%-40s median %7.1f us  p10 %7.1f  min %7.1f  cpu %6.1f  ratio %.3f\n", argv[2 + p], median,
           w[rounds / 10], w[0], c[rounds / 2], median / first);
  }
  return 0;
}
