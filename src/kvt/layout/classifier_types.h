#pragma once

#include <cstdint>
#include <string>

// One reading of the typed keys: the layout's language code and the text that layout types for them.
struct rendered_word {
  std::string language;
  std::u16string text;
};

// The same keystrokes read through the two layouts of one language pair.
struct classify_request {
  rendered_word a;
  rendered_word b;
};

enum class summary_kind : std::int32_t { none = 0, scored = 1, decisive = 2, neutral = 3 };

struct match_summary {
  summary_kind kind = summary_kind::none;
  std::int32_t score = 0;
};

enum class verdict_kind : std::int32_t { none = 0, ambiguous = 1, decided = 2, tie = 3 };

struct layout_verdict {
  verdict_kind kind = verdict_kind::none;
  std::string language;  // empty unless decided
  bool learned = false;  // decided by a word the user taught by undoing a correction
};

// An undone correction: the reading the program had switched to, and the one the user typed again.
struct learn_request {
  bool immediate = false;
  rendered_word rejected;
  rendered_word kept;
};
