#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Runs `work` over parts of the items [0, count) at once, each part, in the items' order, in a process of its
// own forked from this one (the simulated desktop is one per process); gives what each part's `work` wrote,
// in the parts' order. Call it before anything has started a thread in this process, for a forked process
// has only the thread that forked. `jobs` is the number of processes at the most. Throws when a part failed.
std::vector<std::string> run_in_forked_parts(
    std::size_t count,
    unsigned jobs,
    const std::function<void(std::size_t begin, std::size_t end, std::ostream& out)>& work);

// Types the lines once for each installation order over parts of them at once (run_in_forked_parts): each
// part's process gives `type(part, first)` for every order in turn, written by `write`; the parent reads them
// back with `read` and adds each order's figures up in the lines' order with `add`.
template <typename Figures, typename Type, typename Write, typename Read, typename Add>
std::vector<Figures> figures_of_parts(const std::vector<std::u16string>& lines,
                                      const std::vector<std::string>& installed_first,
                                      unsigned jobs,
                                      Type type,
                                      Write write,
                                      Read read,
                                      Add add) {
  const std::vector<std::string> outputs =
      run_in_forked_parts(lines.size(), jobs, [&](std::size_t begin, std::size_t end, std::ostream& out) {
        const std::vector<std::u16string> part(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                               lines.begin() + static_cast<std::ptrdiff_t>(end));
        for (const std::string& first : installed_first)
          write(out, type(part, first));
      });
  std::vector<Figures> totals(installed_first.size());
  for (const std::string& output : outputs) {
    std::istringstream in(output);
    for (Figures& total : totals)
      add(total, read(in));
  }
  return totals;
}

// Told lines as a worker writes them: their number on a line, then each as its length in bytes on a line of
// its own and the bytes.
void write_told(std::ostream& out, const std::vector<std::string>& told);
std::vector<std::string> read_told(std::istream& in);
