#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// The language of the sentence typed so far, for a pair whose layouts type letters alike (Russian and
// Ukrainian), where most words read the same in both: counted by the words that only one of the two
// languages has. It decides a word whose two readings are both possible ("гномы" against "гномі").
class sentence_language {
 public:
  void clear();
  // Counts a finished word by its reading on the screen; `other` is the pair's other reading of its keys.
  void add(const std::u16string& shown,
           const std::u16string& other,
           const language_pair& languages,
           const LayoutClassifier& classifier);
  // The language the sentence is clearly in; empty when the words so far do not tell.
  std::string language(const language_pair& languages) const;

 private:
  std::map<std::string, std::int32_t> words_;
};

// The two readings have a letter in common at one place: the layouts type the word in one script.
bool read_alike(const std::u16string& a, const std::u16string& b);
