#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines of Cyrillic text with English words in it, typed through the whole program on the simulated desktop
// as sentences.h types a line, in two runs of the same keys (see mixed_keys.h):
//   careful: the line's first layout active at its start, and Left Alt + Shift pressed before every run of
//            the other script than the layout active then, as a user switches before such a word;
//   forgot:  the Cyrillic layout active at the start, and never switched to the English one by hand: each
//            Latin word is typed on whichever layout is active, the Cyrillic one unless the program switched
//            to English; before a Cyrillic word the user switches back where the program switched.
// A word is Latin when it has a Latin letter, Cyrillic otherwise (see word_check.h for what a word is).
struct mixed_figures {
  std::size_t lines = 0;
  std::size_t skipped = 0;  // blank, or with a character its run's layout cannot type
  std::size_t cyrillic_words = 0;
  std::size_t latin_words = 0;
  std::size_t long_latin_words = 0;  // Latin words of four letters or more
  std::size_t careful_cyrillic_changed = 0;
  std::size_t careful_latin_changed = 0;
  std::size_t forgot_cyrillic_changed = 0;
  std::size_t forgot_latin_not_corrected = 0;
  std::size_t forgot_long_latin_not_corrected = 0;
  std::size_t wrong_lines = 0;     // lines with a wrong word in either run
  std::vector<std::string> shown;  // the first wrong lines, told as sentences.h tells them
};

// `lang` is the lines' Cyrillic language, whose pair with English is typed; `installed_first` is the one of
// the two whose layout the desktop installs first.
mixed_figures type_mixed_sentences(const std::vector<std::u16string>& lines,
                                   const std::string& lang,
                                   const std::string& installed_first,
                                   std::size_t show);

// type_mixed_sentences once for each installation order, over parts of the lines in processes of their own,
// as type_sentences_in_workers (sentence_workers.h) does.
std::vector<mixed_figures> type_mixed_sentences_in_workers(const std::vector<std::u16string>& lines,
                                                           const std::string& lang,
                                                           const std::vector<std::string>& installed_first,
                                                           std::size_t show,
                                                           unsigned jobs);
