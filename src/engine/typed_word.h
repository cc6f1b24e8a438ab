#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/keystroke.h"

namespace libkeyboard {
class input_source;
}

// The keys of the word being typed, as scan-code keystrokes, and its readings through the layouts asked for.
// Each reading is kept up to date as keys are added and removed, so that a key costs the same however long
// the word has grown; a layout asked for the first time reads the keys typed so far once.
class typed_word {
 public:
  typed_word();
  ~typed_word();
  typed_word(const typed_word& other);
  typed_word& operator=(const typed_word& other);

  const libkeyboard::keystrokes& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  const libkeyboard::keystroke& back() const { return keys_.back(); }

  void push_back(const libkeyboard::keystroke& scan);
  void pop_back();
  void clear();

  // The keys read through the layout, as `input_source::text_for_scans` reads them: empty without a layout
  // or when a key has no character in it.
  const std::u16string& reading(const std::shared_ptr<libkeyboard::input_source>& layout) const;

 private:
  class layout_reading;

  libkeyboard::keystrokes keys_;
  mutable std::vector<std::unique_ptr<layout_reading>> readings_;
};
