#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sentences.h"

// type_sentences once for each installation order, over parts of the lines at once, each part in a process
// of its own (see forked_parts.h), which types it for every order in turn; each order's figures are added up
// in the lines' order.
// `installed_first` holds, for each order, the language whose layout is installed first; the result has the
// figures of each order in the same order. Call it before anything has started a thread in this process,
// for a forked process has only the thread that forked. `jobs` is the number of processes at the most.
std::vector<sentence_figures> type_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                        const std::string& lang,
                                                        const std::string& other,
                                                        const std::vector<std::string>& installed_first,
                                                        line_start start,
                                                        const line_text& text,
                                                        std::size_t show,
                                                        unsigned jobs);
