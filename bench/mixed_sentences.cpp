/*
 * Types each typable mixed-script line through the whole program twice, as a careful user and as
 * one who forgot to switch, and counts the words each run left not right. type_mixed_sentences
 * turns lines into keys with mixed_keys_for_line, types them with type_run on a fresh
 * program_desktop per run, and checks each line against what the editor showed. The figures pass
 * from worker processes to the parent through write_mixed_figures and read_mixed_figures and are
 * summed with add_mixed_figures.
 */
#include "mixed_sentences.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf.h"
#include "forked_parts.h"
#include "mixed_keys.h"
#include "program_desktop.h"
#include "sentence_keys.h"
#include "word_check.h"

namespace {

constexpr std::uint16_t space_scan = 0x39;
// Time for the program to finish a fix begun by the last key.
constexpr std::uint32_t settle_ms = 300;

enum class typist { careful, forgot };

os::hkl layout_of_script(script s, os::hkl cyrillic) {
  return s == script::latin ? layout_of("en") : cyrillic;
}

// The layout a careful user makes active before the line: that of its first run with a script.
os::hkl first_layout_of(const mixed_line& line, os::hkl cyrillic) {
  const auto run = std::find_if(line.runs.begin(), line.runs.end(),
                                [](const script_run& r) { return r.script != script::any; });
  return run == line.runs.end() ? cyrillic : layout_of_script(run->script, cyrillic);
}

std::vector<std::u16string> type_run(program_desktop& desktop,
                                     const std::vector<mixed_line>& lines,
                                     os::hkl cyrillic,
                                     typist who) {
  std::vector<std::u16string> shown;
  shown.reserve(lines.size());
  // The program runs once for all the lines; start_over before each line empties the editor,
  // clicks into it and sets the starting layout.
  desktop.run([&] {
    for (const mixed_line& line : lines) {
      desktop.start_over(who == typist::careful ? first_layout_of(line, cyrillic) : cyrillic);
      for (const script_run& run : line.runs) {
        // The careful typist switches before every run whose script the active layout doesn't
        // match; the forgetful one only before Cyrillic runs, so the hotkey is pressed only where
        // the program had switched to English. For "и «fallout»" both start on Cyrillic; the
        // careful one presses the hotkey before "fallout", the forgetful one types it on the
        // Cyrillic layout.
        const bool switches =
            who == typist::careful ? run.script != script::any : run.script == script::cyrillic;
        if (switches && desktop.layout() != layout_of_script(run.script, cyrillic))
          desktop.press_switch_hotkey();
        desktop.type(run.keys);
      }
      // A final space ends the line's last word, so it is judged as the others are; the text is
      // read only after settle_ms.
      desktop.type({{space_scan, 0, 0}});
      desktop.wait(settle_ms);
      shown.push_back(desktop.text());
    }
  });
  return shown;
}

bool is_latin_word(const std::u16string& word) {
  return std::any_of(word.begin(), word.end(), is_latin_letter);
}

std::string told(const char* run, const std::u16string& meant, const std::u16string& shown) {
  return std::string(run) + "\n  meant | " + base::utf16_to_utf8(meant) + "\n  shown | " +
         base::utf16_to_utf8(shown) + "\n";
}

// Sums every count; `shown` keeps the total's lines first and takes the later ones in order only
// while fewer than `show`, so with parts added in order it holds the earliest wrong lines.
void add_mixed_figures(mixed_figures& total, const mixed_figures& later, std::size_t show) {
  total.lines += later.lines;
  total.skipped += later.skipped;
  total.cyrillic_words += later.cyrillic_words;
  total.latin_words += later.latin_words;
  total.long_latin_words += later.long_latin_words;
  total.careful_cyrillic_changed += later.careful_cyrillic_changed;
  total.careful_latin_changed += later.careful_latin_changed;
  total.forgot_cyrillic_changed += later.forgot_cyrillic_changed;
  total.forgot_latin_not_corrected += later.forgot_latin_not_corrected;
  total.forgot_long_latin_not_corrected += later.forgot_long_latin_not_corrected;
  total.wrong_lines += later.wrong_lines;
  for (const std::string& wrong : later.shown)
    if (total.shown.size() < show)
      total.shown.push_back(wrong);
}

// The counts go on one line in the exact order read_mixed_figures reads them, then the told lines;
// since records follow one another in a worker's output, both functions must change together.
void write_mixed_figures(std::ostream& out, const mixed_figures& f) {
  out << f.lines << ' ' << f.skipped << ' ' << f.cyrillic_words << ' ' << f.latin_words << ' '
      << f.long_latin_words << ' ' << f.careful_cyrillic_changed << ' ' << f.careful_latin_changed << ' '
      << f.forgot_cyrillic_changed << ' ' << f.forgot_latin_not_corrected << ' '
      << f.forgot_long_latin_not_corrected << ' ' << f.wrong_lines << '\n';
  write_told(out, f.shown);
}

mixed_figures read_mixed_figures(std::istream& in) {
  mixed_figures f;
  in >> f.lines >> f.skipped >> f.cyrillic_words >> f.latin_words >> f.long_latin_words >>
      f.careful_cyrillic_changed >> f.careful_latin_changed >> f.forgot_cyrillic_changed >>
      f.forgot_latin_not_corrected >> f.forgot_long_latin_not_corrected >> f.wrong_lines;
  f.shown = read_told(in);
  return f;
}

}  // namespace

mixed_figures type_mixed_sentences(const std::vector<std::u16string>& lines,
                                   const std::string& lang,
                                   const std::string& installed_first,
                                   std::size_t show) {
  const os::hkl cyrillic = layout_of(lang);
  const os::hkl latin = layout_of("en");
  // Any installed_first other than `lang` puts English first.
  const os::hkl first = installed_first == lang ? cyrillic : latin;
  const os::hkl second = first == cyrillic ? latin : cyrillic;
  mixed_figures figures;
  std::vector<mixed_line> typed;
  std::vector<std::u16string> careful_run, forgot_run;
  {
    // Each run gets its own desktop, made after the previous one is gone, so the forgetful run
    // starts without the data the careful run saved.
    program_desktop desktop(first, second);
    // A line either source cannot type is counted as skipped and typed in neither run.
    const auto cyrillic_source = libkeyboard::get_input_source(cyrillic);
    const auto latin_source = libkeyboard::get_input_source(latin);
    if (!cyrillic_source || !cyrillic_source->is_valid() || !latin_source || !latin_source->is_valid())
      throw std::runtime_error("the layouts of " + lang + " and en do not load");
    for (const std::u16string& line : lines) {
      if (auto keys = mixed_keys_for_line(*cyrillic_source, *latin_source, line))
        typed.push_back(std::move(*keys));
      else
        ++figures.skipped;
    }
    figures.lines = typed.size();
    careful_run = type_run(desktop, typed, cyrillic, typist::careful);
  }
  {
    program_desktop desktop(first, second);
    forgot_run = type_run(desktop, typed, cyrillic, typist::forgot);
  }
  for (std::size_t i = 0; i < typed.size(); ++i) {
    bool careful_line = true, forgot_line = true;
    // Word totals and long Latin words come from the careful run's check only, so each word counts
    // once.
    for (const checked_word& word : check_words(typed[i].text, careful_run[i])) {
      const bool latin_word = is_latin_word(word.meant);
      ++(latin_word ? figures.latin_words : figures.cyrillic_words);
      figures.long_latin_words += latin_word && word.letters >= 4 ? 1 : 0;
      if (!word.right) {
        ++(latin_word ? figures.careful_latin_changed : figures.careful_cyrillic_changed);
        careful_line = false;
      }
    }
    for (const checked_word& word : check_words(typed[i].text, forgot_run[i])) {
      if (word.right)
        continue;
      forgot_line = false;
      if (!is_latin_word(word.meant)) {
        ++figures.forgot_cyrillic_changed;
        continue;
      }
      ++figures.forgot_latin_not_corrected;
      figures.forgot_long_latin_not_corrected += word.letters >= 4 ? 1 : 0;
    }
    // A line wrong in both runs counts once here but may be told twice, careful run first, while
    // room is left under `show`.
    if (!careful_line || !forgot_line)
      ++figures.wrong_lines;
    if (!careful_line && figures.shown.size() < show)
      figures.shown.push_back(told("careful run", typed[i].text, careful_run[i]));
    if (!forgot_line && figures.shown.size() < show)
      figures.shown.push_back(told("forgot run", typed[i].text, forgot_run[i]));
  }
  return figures;
}

std::vector<mixed_figures> type_mixed_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                           const std::string& lang,
                                                           const std::vector<std::string>& installed_first,
                                                           std::size_t show,
                                                           unsigned jobs) {
  // Each worker types its part once per installation order with the same `show`, so a part tells
  // at most `show` lines before the parent caps the total again.
  return figures_of_parts<mixed_figures>(
      lines, installed_first, jobs,
      [&](const std::vector<std::u16string>& part, const std::string& first) {
        return type_mixed_sentences(part, lang, first, show);
      },
      write_mixed_figures, read_mixed_figures,
      [&](mixed_figures& total, const mixed_figures& later) { add_mixed_figures(total, later, show); });
}
