#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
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

// Told lines as a worker writes them: their number on a line, then each as its length in bytes on a line of
// its own and the bytes.
void write_told(std::ostream& out, const std::vector<std::string>& told);
std::vector<std::string> read_told(std::istream& in);
