#include "sentence_workers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The figures of each order as a worker writes them to its pipe, one after the other: the counts on one
// line, then each told line as its length in bytes on a line of its own and the bytes.
void encode(std::ostream& out, const sentence_figures& f) {
  out << f.lines << ' ' << f.skipped << ' ' << f.words << ' ' << f.changed << ' ' << f.not_corrected << ' '
      << f.long_words << ' ' << f.long_not_corrected << ' ' << f.wrong_lines << ' ' << f.shown.size() << '\n';
  for (const std::string& told : f.shown)
    out << told.size() << '\n' << told;
}

sentence_figures decode(std::istream& in) {
  sentence_figures f;
  std::size_t told = 0;
  in >> f.lines >> f.skipped >> f.words >> f.changed >> f.not_corrected >> f.long_words >>
      f.long_not_corrected >> f.wrong_lines >> told;
  for (std::size_t i = 0; in && i < told; ++i) {
    std::size_t size = 0;
    in >> size;
    in.get();
    std::string line(size, '\0');
    in.read(line.data(), static_cast<std::streamsize>(size));
    f.shown.push_back(line);
  }
  if (!in)
    throw std::runtime_error("a worker's figures are cut short");
  return f;
}

void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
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
    if (n <= 0)
      return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

struct worker {
  pid_t pid;
  int output;
};

// Forks a process that types the lines and writes their figures to a pipe, then ends.
worker start_worker(const std::vector<std::u16string>& lines,
                    const std::string& lang,
                    const std::string& other,
                    const std::vector<std::string>& installed_first,
                    std::size_t show) {
  int fds[2];
  if (::pipe(fds) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe");
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0)
    throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    ::close(fds[0]);
    int code = 0;
    try {
      std::ostringstream out;
      for (const std::string& first : installed_first)
        encode(out, type_sentences(lines, lang, other, first, show));
      write_all(fds[1], out.str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kestrune-accuracy: %s\n", e.what());
      code = 1;
    }
    ::_exit(code);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

}  // namespace

std::vector<sentence_figures> type_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                        const std::string& lang,
                                                        const std::string& other,
                                                        const std::vector<std::string>& installed_first,
                                                        std::size_t show,
                                                        unsigned jobs) {
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(jobs, lines.size()));
  std::vector<worker> workers;
  for (std::size_t part = 0; part < parts; ++part) {
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() * part / parts);
    const auto end = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() * (part + 1) / parts);
    workers.push_back(start_worker({begin, end}, lang, other, installed_first, show));
  }
  std::vector<sentence_figures> totals(installed_first.size());
  bool failed = false;
  for (const worker& w : workers) {
    const std::string text = read_all(w.output);
    ::close(w.output);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed = true;
      continue;
    }
    std::istringstream in(text);
    for (sentence_figures& total : totals)
      add_figures(total, decode(in), show);
  }
  if (failed)
    throw std::runtime_error("a worker typing the sentences failed");
  return totals;
}
