/*
 * Measures the program on whole lines. Each line becomes keys, in chat form and with typos if
 * asked. The keys are typed once in a program instance with the line's own layout active, and
 * again in a fresh instance with the other layout active. Each editor's text is then compared word
 * by word with what was meant. type_run drives one instance, told formats a wrong line with a
 * replay command, and add_figures merges figures from separate calls.
 */
#include "sentences.h"

#include <stdexcept>

#include "base/utf.h"
#include "program_desktop.h"
#include "sentence_keys.h"
#include "typos.h"
#include "word_check.h"

namespace {

constexpr std::uint16_t space_scan = 0x39;
// Time for the program to finish a fix begun by the last key.
constexpr std::uint32_t settle_ms = 300;

// Types every line with `active` the layout at its start, made active or reached from `before` with the
// layout hotkey; gives what the editor showed for each.
std::vector<std::u16string> type_run(program_desktop& desktop,
                                     const std::vector<typed_line>& lines,
                                     os::hkl active,
                                     os::hkl before,
                                     line_start start) {
  std::vector<std::u16string> shown;
  shown.reserve(lines.size());
  desktop.run([&] {
    for (const typed_line& line : lines) {
      // A hotkey start begins on `before`, and the hotkey must bring the editor to `active`;
      // otherwise the run stops with an error rather than count lines typed on another layout.
      if (start == line_start::hotkey) {
        desktop.start_over(before);
        desktop.press_switch_hotkey();
        if (desktop.layout() != active)
          throw std::runtime_error("the layout hotkey did not reach the run's layout");
      } else {
        desktop.start_over(active);
      }
      // The keys are copied so that the space added here never reaches the stored line, which the
      // other run types too.
      libkeyboard::keystrokes keys = line.keys;
      keys.push_back({space_scan, 0, 0});
      desktop.type(keys);
      // Without the wait, the text could be read before a correction set off by the space has
      // finished, and a corrected word would count as left wrong.
      desktop.wait(settle_ms);
      shown.push_back(desktop.text());
    }
  });
  return shown;
}

// The layout of a language, once a desktop has it installed.
libkeyboard::input_source_ptr source_of(os::hkl layout, const std::string& language) {
  auto source = libkeyboard::get_input_source(layout);
  if (!source || !source->is_valid())
    throw std::runtime_error("the layout of " + language + " does not load");
  return source;
}

// A wrong line as --show tells it, with the kestrune-sim command that types the same keys on the same
// layouts by hand; that tool presses no layout hotkey, so a line begun with the hotkey is told without it.
std::string told(const char* run,
                 line_start start,
                 const std::string& installed,
                 const std::string& active,
                 const std::u16string& typed,
                 const std::u16string& meant,
                 const std::u16string& shown) {
  std::string text = std::string(run) +
                     (start == line_start::hotkey ? ", begun with the layout hotkey" : "") + "\n  typed | " +
                     base::utf16_to_utf8(typed) + "\n  meant | " + base::utf16_to_utf8(meant) +
                     "\n  shown | " + base::utf16_to_utf8(shown) + "\n";
  if (start == line_start::hotkey)
    return text;
  // Uses shell single-quote escaping: each ' becomes '\'' (close, escaped quote, reopen), so
  // "don't" goes out as 'don'\''t '; the added space matches the one the run types.
  std::string quoted;
  for (const char c : base::utf16_to_utf8(typed + u" "))
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "  by hand: kestrune-sim --pair " + installed + " --layout " + active + " --type '" + quoted +
         "'\n";
}

}  // namespace

// Counts are summed, but told lines are taken from `later` in order only while `total` holds fewer
// than `show`. With show 5, 4 held and 3 offered, only the first of the 3 is added.
void add_figures(sentence_figures& total, const sentence_figures& later, std::size_t show) {
  total.lines += later.lines;
  total.skipped += later.skipped;
  total.words += later.words;
  total.changed += later.changed;
  total.not_corrected += later.not_corrected;
  total.long_words += later.long_words;
  total.long_not_corrected += later.long_not_corrected;
  total.wrong_lines += later.wrong_lines;
  total.typo_words += later.typo_words;
  total.typo_changed += later.typo_changed;
  total.typo_not_corrected += later.typo_not_corrected;
  for (const std::string& wrong : later.shown)
    if (total.shown.size() < show)
      total.shown.push_back(wrong);
}

sentence_figures type_sentences(const std::vector<std::u16string>& lines,
                                const std::string& lang,
                                const std::string& other,
                                const std::string& installed_first,
                                line_start start,
                                const line_text& text,
                                std::size_t show) {
  const os::hkl own_layout = layout_of(lang);
  const os::hkl other_layout = layout_of(other);
  // This is whichever of the pair is not installed first; both desktops below are built in the
  // same order, so the two runs differ only in the active layout.
  const std::string installed_second = installed_first == lang ? other : lang;
  const os::hkl first_layout = layout_of(installed_first);
  const os::hkl second_layout = layout_of(installed_second);
  sentence_figures figures;
  std::vector<typed_line> typed;
  std::vector<std::vector<bool>> typo_in_token;
  std::vector<std::u16string> right_run, wrong_run;
  {
    program_desktop desktop(first_layout, second_layout);
    const auto own_source = source_of(own_layout, lang);
    for (const std::u16string& line : lines) {
      // A line that gives no keys is counted as skipped and dropped, so typed, typo_in_token and
      // both runs stay aligned by index.
      const auto keys = keys_for_line(*own_source, text.chat ? chat_line(line) : line);
      if (!keys) {
        ++figures.skipped;
        continue;
      }
      typo_line with = with_typos(*own_source, *keys, text.typo_rate, text.typo_seed);
      typed.push_back(std::move(with.typed));
      typo_in_token.push_back(std::move(with.typo_in_token));
    }
    figures.lines = typed.size();
    right_run = type_run(desktop, typed, own_layout, other_layout, start);
  }
  {
    program_desktop desktop(first_layout, second_layout);
    // The same keys are typed again with the roles swapped: the other layout is the run's layout,
    // and the line's own layout is where a hotkey start begins.
    wrong_run = type_run(desktop, typed, other_layout, own_layout, start);
  }
  const auto other_source = source_of(other_layout, other);
  // kestrune-sim installs the second layout of its pair first.
  const std::string installed = installed_second + "-" + installed_first;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::vector<checked_word> right = check_words(typed[i].text, right_run[i]);
    const std::vector<checked_word> wrong = check_words(typed[i].text, wrong_run[i]);
    bool right_line = true, wrong_line = true;
    // word.token indexes the line's space-separated tokens, which with_typos flagged one by one.
    const auto has_typo = [&](const checked_word& word) { return typo_in_token[i][word.token]; };
    // Word and typo totals come only from the right-layout run; the wrong-layout loop counts long
    // words itself.
    for (const checked_word& word : right) {
      ++figures.words;
      figures.typo_words += has_typo(word) ? 1 : 0;
      if (!word.right) {
        ++figures.changed;
        figures.typo_changed += has_typo(word) ? 1 : 0;
        right_line = false;
      }
    }
    for (const checked_word& word : wrong) {
      if (word.letters >= 3)
        ++figures.long_words;
      if (!word.right) {
        ++figures.not_corrected;
        figures.long_not_corrected += word.letters >= 3 ? 1 : 0;
        figures.typo_not_corrected += has_typo(word) ? 1 : 0;
        wrong_line = false;
      }
    }
    // A line wrong in both runs counts once here but may be told twice below.
    if (!right_line || !wrong_line)
      ++figures.wrong_lines;
    if (!right_line && figures.shown.size() < show)
      figures.shown.push_back(
          told("right-layout run", start, installed, lang, typed[i].text, typed[i].text, right_run[i]));
    // The wrong-layout run is told with the keys as the other layout reads them, which is what
    // that run actually typed.
    if (!wrong_line && figures.shown.size() < show)
      figures.shown.push_back(told("wrong-layout run", start, installed, other,
                                   text_on(*other_source, typed[i].keys), typed[i].text, wrong_run[i]));
  }
  return figures;
}
