#include "sentence_workers.h"

#include <sstream>
#include <stdexcept>

#include "forked_parts.h"

namespace {

// The figures of each order as a worker writes them, one after the other: the counts on one line, then the
// told lines.
void encode(std::ostream& out, const sentence_figures& f) {
  out << f.lines << ' ' << f.skipped << ' ' << f.words << ' ' << f.changed << ' ' << f.not_corrected << ' '
      << f.long_words << ' ' << f.long_not_corrected << ' ' << f.wrong_lines << '\n';
  write_told(out, f.shown);
}

sentence_figures decode(std::istream& in) {
  sentence_figures f;
  in >> f.lines >> f.skipped >> f.words >> f.changed >> f.not_corrected >> f.long_words >>
      f.long_not_corrected >> f.wrong_lines;
  f.shown = read_told(in);
  return f;
}

}  // namespace

std::vector<sentence_figures> type_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                        const std::string& lang,
                                                        const std::string& other,
                                                        const std::vector<std::string>& installed_first,
                                                        std::size_t show,
                                                        unsigned jobs) {
  const std::vector<std::string> outputs =
      run_in_forked_parts(lines.size(), jobs, [&](std::size_t begin, std::size_t end, std::ostream& out) {
        const std::vector<std::u16string> part(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                                               lines.begin() + static_cast<std::ptrdiff_t>(end));
        for (const std::string& first : installed_first)
          encode(out, type_sentences(part, lang, other, first, show));
      });
  std::vector<sentence_figures> totals(installed_first.size());
  for (const std::string& output : outputs) {
    std::istringstream in(output);
    for (sentence_figures& total : totals)
      add_figures(total, decode(in), show);
  }
  return totals;
}
