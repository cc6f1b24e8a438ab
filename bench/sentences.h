#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the run's layout is reached before a line: made active, or, as a user switches before typing, reached
// from the other layout of the pair with the system's layout hotkey (Left Alt + Shift).
enum class line_start { layout_set, hotkey };

// What becomes of a line's text before it is typed: chat (small letters, no punctuation; see chat_line), and
// key-level typos in a share of its words of four or more letters (see with_typos), the same keys in both
// runs. A word is meant as its keys type it on its own layout, typo included.
struct line_text {
  bool chat = false;
  double typo_rate = 0;
  std::uint32_t typo_seed = 1;
};

// Lines of running text typed through the whole program on the simulated desktop, the way a user types them:
// each line on the keys of its language's layout, in one run with that layout active at the start of every
// line and in another run with the other layout of the pair active. The desktop has the pair's two layouts
// installed in a given order, which decides the program's first and second layout of the pair. Each run is
// one program instance with a data folder of its own; before every line the editor is emptied and clicked
// into, which ends what the program knew of the text before, and the run's layout is reached as the line's
// start tells. After the line comes a space, so that its last word ends as the next one would end it.
struct sentence_figures {
  std::size_t lines = 0;          // lines typed
  std::size_t skipped = 0;        // lines left out: blank, or with a character the layout cannot type
  std::size_t words = 0;          // words of the typed lines (see word_check.h)
  std::size_t changed = 0;        // right-layout run: words the editor shows otherwise than meant
  std::size_t not_corrected = 0;  // wrong-layout run: words that do not end up as meant
  std::size_t long_words = 0;     // words of three or more letters
  std::size_t long_not_corrected = 0;
  std::size_t wrong_lines = 0;  // lines with a changed or a not-corrected word
  // The words given a typo, and of those the changed and the not-corrected ones, as above.
  std::size_t typo_words = 0;
  std::size_t typo_changed = 0;
  std::size_t typo_not_corrected = 0;
  // The first wrong lines, each told in a few lines of text: the run, the keys as the active layout reads
  // them, what was meant and what the editor showed.
  std::vector<std::string> shown;
};

// Adds the figures of later lines to `total`, and their wrong lines as long as fewer than `show` are there.
void add_figures(sentence_figures& total, const sentence_figures& later, std::size_t show);

// `lang` is the lines' language and `other` the other member of its pair; `installed_first` is the one of
// them whose layout the desktop installs first. The first `show` wrong lines are told.
sentence_figures type_sentences(const std::vector<std::u16string>& lines,
                                const std::string& lang,
                                const std::string& other,
                                const std::string& installed_first,
                                line_start start,
                                const line_text& text,
                                std::size_t show);
