#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/input_source.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// The language of the sentence typed so far, for a pair whose layouts type letters alike (Russian and
// Ukrainian), where most words read the same in both: counted by the words that only one of the two
// languages has. It decides a word whose two readings are both possible ("гномы" against "гномі").
class sentence_language {
 public:
  // The sentence's words as the screen shows them, and the same words read through another layout.
  struct retyping {
    std::u16string shown;
    std::u16string replacement;
  };

  // True when the two layouts type some letter alike, so that words of their languages may read the same;
  // found once for each pair.
  bool applies_to(const libkeyboard::input_source_ptr& first, const libkeyboard::input_source_ptr& second);
  void clear();
  // Counts a finished word by its reading on the screen, which `layout` types for its keys; `other` is the
  // pair's other reading of them.
  void add(const std::u16string& shown,
           const std::u16string& other,
           const libkeyboard::input_source_ptr& layout,
           const language_pair& languages,
           const LayoutClassifier& classifier);
  // The words before may no longer be on the screen as they were finished.
  void forget_shown();
  // A fix erased `typed` and typed `replacement` in `to`, where the keys of the word being typed read as
  // `keys_read`; with `words_before`, `typed` begins with the last words finished. The words it retyped are
  // recorded as it typed them, and the word, when the fix typed it otherwise than its keys read (its capitals
  // mended), as the fix typed it; what does not match leaves the words unknown.
  void fixed(const std::u16string& typed,
             const std::u16string& replacement,
             bool words_before,
             const std::u16string& keys_read,
             const libkeyboard::input_source_ptr& to);
  // Backspace in the word being typed: after such a fix, what the screen shows of it is no longer known.
  void erased_in_word();
  // The language the sentence is clearly in; empty when the words so far do not tell.
  std::string language(const language_pair& languages) const;
  // The sentence's words so far read through `target`, when that changes them: a word switched to the
  // sentence's language takes along the words it was not yet known for. Empty when the screen may show
  // other words, or when the words read the same.
  std::optional<retyping> retyped_in(const libkeyboard::input_source_ptr& target) const;

 private:
  struct shown_word {
    std::u16string text;
    libkeyboard::input_source_ptr layout;
  };

  // Records the last words as `to` retyped them, when `typed` begins with them and `replacement` with their
  // reading in `to`; the units of `replacement` that they take, or none when they do not match.
  std::optional<std::size_t> retype_words_before(const std::u16string& typed,
                                                 const std::u16string& replacement,
                                                 const libkeyboard::input_source_ptr& to);

  libkeyboard::input_source_ptr first_;
  libkeyboard::input_source_ptr second_;
  bool applies_ = false;
  std::map<std::string, std::int32_t> words_;
  std::vector<shown_word> shown_;
  bool shown_known_ = true;
  std::u16string fixed_start_;
};

// The two readings have a letter in common at one place: the layouts type the word in one script.
bool read_alike(const std::u16string& a, const std::u16string& b);
