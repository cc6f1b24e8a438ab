#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "key_layout.h"
#include "kvt/layout/evidence_scale.h"
#include "model_writer.h"

namespace kbm_build {

// What the builder knows of one language: how often each word (lower-cased) occurs in running text, and
// every word form of its dictionaries and texts.
struct language_words {
  std::string code;
  std::unordered_map<std::u16string, double> counts;
  double total = 0;  // words of running text counted
  // The same of general running text alone (prose, conversation): the use that weighs two readings that are
  // both words, as software text is full of names, options and abbreviations that prose seldom has.
  std::unordered_map<std::u16string, double> prose_counts;
  double prose_total = 0;
  std::unordered_set<std::u16string> forms;
  // The forms that only software texts give (names, options, markup): not words a reading is judged by.
  std::unordered_set<std::u16string> software_forms;
  // Forms, as written, that begin with two capitals and a small letter, of the dictionaries ("MHz") and of
  // running text that writes them so ("CMake"): kept exactly, so that the fix of two leading capitals leaves
  // them alone.
  std::unordered_set<std::u16string> capitalised_forms;
};

// The scale of the evidence. Every score is an integer far from 0, from -1000 and from the int32 limits.
struct scoring {
  int prefix_length = 10;                       // longest start-anchored prefix kept
  int suffix_length = 5;                        // longest end-anchored suffix kept
  int prefix_score = 10;                        // a known start of a word in the reading's language
  int suffix_score = 10;                        // a known end of a word
  int foreign_score = -15;                      // a three-letter run that no word of either language holds
  int word_score = evidence_scale::whole_word;  // a whole word of the language
  // added per natural-log unit of the word's count in running text
  double frequency_weight = evidence_scale::per_nat;
  // a word this frequent, whose other reading is no word, decides alone
  double decisive_count = evidence_scale::decisive_count;
  double use_count = 2;     // a word this frequent in running text is in use
  double clear_odds = 18;   // log-odds of use (about ten times as often) that tell a software form apart
  double framed_count = 5;  // a word this frequent is known also in less common marks
};

struct pair_spec {
  std::int32_t id = 0;
  const language_words* first = nullptr;
  const key_layout* first_layout = nullptr;
  const language_words* second = nullptr;
  const key_layout* second_layout = nullptr;
};

// Adds the fragments of one language pair: every score is evidence that the reading holding the fragment
// is the text the user meant, against the reading of the same keys in the pair's other layout.
void add_pair_content(model_writer& writer, const pair_spec& pair, const scoring& s);

}  // namespace kbm_build
