#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sentences.h"

// type_sentences over parts of the lines at once: each part, in the lines' order, in a process of its own
// forked from this one (the simulated desktop is one per process), the figures added up in that order.
// Call it before anything has started a thread in this process, for a forked process has only the thread
// that forked. `jobs` is the number of processes at the most.
sentence_figures type_sentences_in_workers(const std::vector<std::u16string>& lines,
                                           const std::string& lang,
                                           const std::string& other,
                                           std::size_t show,
                                           unsigned jobs);
