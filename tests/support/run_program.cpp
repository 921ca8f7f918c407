/*
 * Starts a child with its standard streams on three pipes, moves input and output through one poll
 * loop, then reaps the child and reports how it ended. run_program only turns a name into a path
 * for run_executable, which does the work. System call failures it checks in the parent become
 * exceptions through fail(). A separate text pass masks thread numbers in panic reports.
 */
#include "tests/support/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vorx::testing {

namespace {

void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// An inherited entry is dropped when its name is in `unset` or is redefined in `env`, so an
// override replaces the old entry instead of duplicating it. The `env` entries are appended
// unfiltered, so a name in both lists ends up set.
std::vector<std::string> child_environment(const ProgramOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool drop = false;
    for (const auto& u : options.unset) drop |= (u == name);
    for (const auto& o : options.env) drop |= (o.substr(0, o.find('=')) == name);
    if (!drop) env.push_back(entry);
  }
  for (const auto& o : options.env) env.push_back(o);
  return env;
}

// Under a sanitizer, the child's runtime may add "==PID==..." notes (for
// example when an allocation is refused on purpose); they are not the
// library's output.
std::string without_sanitizer_notes(const std::string& err) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  std::string kept;
  size_t start = 0;
  while (start < err.size()) {
    size_t end = err.find('\n', start);
    // Moves past the newline so that a kept line keeps it; a last line without one runs to the end
    // of the text.
    end = end == std::string::npos ? err.size() : end + 1;
    if (err.compare(start, 2, "==") != 0) kept.append(err, start, end - start);
    start = end;
  }
  return kept;
#else
  return err;
#endif
}

}  // namespace

std::string program_path(const std::string& name) {
  return std::string(VORX_TEST_PROGRAMS_DIR) + "/" + name;
}

ProgramResult run_program(const std::string& name, const ProgramOptions& options) {
  return run_executable(program_path(name), options);
}

ProgramResult run_executable(const std::string& path, const ProgramOptions& options) {
  int in[2], out[2], err[2];
  // Close-on-exec applies to these descriptors but not to the dup2 copies, so the new program
  // keeps only 0, 1 and 2 of them.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    fail("pipe2");

  std::vector<std::string> argv_s{path};
  argv_s.insert(argv_s.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  // The pointers lead into argv_s, which must stay unchanged until execve; envp depends on env_s
  // in the same way.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = child_environment(options);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // Runs after the dup2 calls, so listing 2 closes the redirected stderr and the parent reads
    // end of file there.
    for (int fd : options.close_fds) close(fd);
    // An ignored signal stays ignored across execve, so the default is restored explicitly.
    signal(SIGPIPE, SIG_DFL);
    execve(path.c_str(), argv.data(), envp.data());
    // Reached only when execve fails, which the parent therefore sees as a normal exit with code
    // 127. _exit skips the exit handlers copied from the parent.
    _exit(127);
  }
  // The parent must drop its copies of the child's ends: while it held a write end, read would
  // never report end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  // Feed the input and drain both outputs together so that neither pipe
  // fills up and stalls the child.
  ProgramResult result;
  size_t fed = 0;
  int in_fd = in[1];
  if (options.input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  bool out_open = true, err_open = true;
  char buf[65536];
  while (out_open || err_open || in_fd >= 0) {
    pollfd fds[3];
    nfds_t n = 0;
    if (out_open) fds[n++] = {out[0], POLLIN, 0};
    if (err_open) fds[n++] = {err[0], POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      fail("poll");
    }
    for (nfds_t i = 0; i < n; ++i) {
      // Any event counts, not just the requested one: a hang-up arrives as POLLHUP and still needs
      // the read that returns 0.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_fd) {
        ssize_t w = write(in_fd, options.input.data() + fed, options.input.size() - fed);
        if (w > 0) fed += static_cast<size_t>(w);
        if (w < 0 || fed == options.input.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      ssize_t r = read(fds[i].fd, buf, sizeof buf);
      if (r > 0) {
        (fds[i].fd == out[0] ? result.out : result.err).append(buf, static_cast<size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        if (fds[i].fd == out[0]) out_open = false;
        else err_open = false;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  result.err = without_sanitizer_notes(result.err);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) fail("waitpid");
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace vorx::testing

namespace vorx::testing {

// For "thread 'main' (12345) panicked at", copies through the opening parenthesis, writes TID and
// resumes at the closing one. Without digits followed by ") panicked ", it copies through the
// parenthesis unchanged and searches on from there.
std::string mask_thread_ids(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t open = text.find("' (", pos);
    if (open == std::string::npos) break;
    size_t digit = open + 3;
    size_t end = digit;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == digit || text.compare(end, 11, ") panicked ") != 0) {
      out.append(text, pos, open + 3 - pos);
      pos = open + 3;
      continue;
    }
    out.append(text, pos, digit - pos);
    out += "TID";
    pos = end;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace vorx::testing
