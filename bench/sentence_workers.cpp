/*
 * Runs type_sentences for every installation order over parts of the lines in forked processes
 * through figures_of_parts. Each part's figures come back as text that encode writes and decode
 * reads, and add_figures merges them into one total per order.
 */
#include "sentence_workers.h"

#include "forked_parts.h"

namespace {

// The figures of each order as a worker writes them, one after the other: the counts on one line, then the
// told lines.
void encode(std::ostream& out, const sentence_figures& f) {
  // These are eleven counts on one line; decode reads them back in exactly this order, so a field
  // added to sentence_figures must be added to both functions.
  out << f.lines << ' ' << f.skipped << ' ' << f.words << ' ' << f.changed << ' ' << f.not_corrected << ' '
      << f.long_words << ' ' << f.long_not_corrected << ' ' << f.wrong_lines << ' ' << f.typo_words << ' '
      << f.typo_changed << ' ' << f.typo_not_corrected << '\n';
  write_told(out, f.shown);
}

sentence_figures decode(std::istream& in) {
  sentence_figures f;
  in >> f.lines >> f.skipped >> f.words >> f.changed >> f.not_corrected >> f.long_words >>
      f.long_not_corrected >> f.wrong_lines >> f.typo_words >> f.typo_changed >> f.typo_not_corrected;
  f.shown = read_told(in);
  return f;
}

}  // namespace

std::vector<sentence_figures> type_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                        const std::string& lang,
                                                        const std::string& other,
                                                        const std::vector<std::string>& installed_first,
                                                        line_start start,
                                                        const line_text& text,
                                                        std::size_t show,
                                                        unsigned jobs) {
  return figures_of_parts<sentence_figures>(
      lines, installed_first, jobs,
      [&](const std::vector<std::u16string>& part, const std::string& first) {
        // Each part is typed for one order, named by `first`, with the same pair, line start, text
        // changes and show limit.
        return type_sentences(part, lang, other, first, start, text, show);
      },
      encode, decode,
      [&](sentence_figures& total, const sentence_figures& later) { add_figures(total, later, show); });
}
