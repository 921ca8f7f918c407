// Runs a child program and collects what it did: exit status or signal,
// standard output and standard error, byte for byte.
#pragma once

#include <string>
#include <vector>

namespace vorx::testing {

struct ProgramResult {
  bool exited = false;  // exited normally with `exit_code`
  int exit_code = -1;
  int signal = 0;       // the signal that ended it, when not exited
  std::string out;
  std::string err;
};

struct ProgramOptions {
  std::vector<std::string> args;
  // Extra "NAME=value" entries; the child inherits the rest of the
  // environment except the names listed in `unset`.
  std::vector<std::string> env;
  std::vector<std::string> unset;
  // Descriptors to close in the child before it starts (for example 2).
  std::vector<int> close_fds;
  std::string input;
};

// The path of a program built from tests/programs/NAME.cpp.
std::string program_path(const std::string& name);

// Runs tests/programs/NAME with `options`; fails the calling test on a
// spawning error.
ProgramResult run_program(const std::string& name, const ProgramOptions& options = {});

// Runs any executable path.
ProgramResult run_executable(const std::string& path, const ProgramOptions& options = {});

}  // namespace vorx::testing

namespace vorx::testing {

// `text` with the thread number of every panic report line ("thread 'name'
// (12345) panicked") replaced by "TID", so reports compare exactly.
std::string mask_thread_ids(const std::string& text);

}  // namespace vorx::testing
