/*
 * Splits a count of items into contiguous ranges and runs each range in its own forked child,
 * which writes its output into a pipe. The parent collects every child's text in range order and
 * throws if any child failed. write_told and read_told frame a list of strings as a count followed
 * by length-prefixed strings, so text that contains newlines comes back intact.
 */
#include "forked_parts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A write interrupted by a signal is retried. Any other error, or a zero-byte write, ends
    // silently and leaves the output short.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    done += static_cast<std::size_t>(n);
  }
}

std::string read_all(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    // End of file, once every writer has closed, or a read error returns what has come so far.
    if (n <= 0)
      return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

struct worker {
  pid_t pid;
  int output;
};

// Forks a process that runs the work on its part and writes what it gives to a pipe, then ends.
worker start_worker(std::size_t begin,
                    std::size_t end,
                    const std::function<void(std::size_t, std::size_t, std::ostream&)>& work) {
  int fds[2];
  if (::pipe(fds) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  // Flushing every stdio stream before fork keeps buffered output from being written twice, once
  // by each process.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0)
    throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    ::close(fds[0]);
    // The child exits with _exit, which skips the parent's exit handlers and stdio flushes. A
    // throwing work writes nothing and exits with 1.
    int code = 0;
    try {
      std::ostringstream out;
      work(begin, end, out);
      write_all(fds[1], out.str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kestrune-accuracy: %s\n", e.what());
      code = 1;
    }
    ::_exit(code);
  }
  ::close(fds[1]);
  // The parent has closed the write end, so read_all sees end of file once the child is done.
  return {pid, fds[0]};
}

}  // namespace

std::vector<std::string> run_in_forked_parts(
    std::size_t count,
    unsigned jobs,
    const std::function<void(std::size_t begin, std::size_t end, std::ostream& out)>& work) {
  // There are never more parts than items, and at least one even when count is zero. For example,
  // a count of 10 with 4 jobs gives the ranges [0,2), [2,5), [5,7) and [7,10).
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(jobs, count));
  std::vector<worker> workers;
  for (std::size_t part = 0; part < parts; ++part)
    workers.push_back(start_worker(count * part / parts, count * (part + 1) / parts, work));
  std::vector<std::string> outputs;
  bool failed = false;
  for (const worker& w : workers) {
    // Each pipe is drained before its child is waited for, since a child blocked on a full pipe
    // would never exit.
    outputs.push_back(read_all(w.output));
    ::close(w.output);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Every child is reaped even after one fails, and a single error is then thrown.
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (failed)
    throw std::runtime_error("a worker typing the sentences failed");
  return outputs;
}

void write_told(std::ostream& out, const std::vector<std::string>& told) {
  // For example, {"ab"} is written as "1\n2\nab".
  out << told.size() << '\n';
  for (const std::string& line : told)
    out << line.size() << '\n' << line;
}

std::vector<std::string> read_told(std::istream& in) {
  std::size_t count = 0;
  in >> count;
  std::vector<std::string> told;
  for (std::size_t i = 0; in && i < count; ++i) {
    std::size_t size = 0;
    in >> size;
    // get skips the newline after the size, so exactly size bytes are read, including any newlines
    // of their own.
    in.get();
    std::string line(size, '\0');
    in.read(line.data(), static_cast<std::streamsize>(size));
    told.push_back(line);
  }
  if (!in)
    throw std::runtime_error("a worker's figures are cut short");
  return told;
}
