#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "kvt/layout/classifier_types.h"
#include "kvt/layout/dictionary_match.h"
#include "kvt/layout/language_pair.h"
#include "kvt/layout/matcher.h"
#include "kvt/layout/word_saves.h"

class ThreadPool;

// Decides which of two readings of the same keystrokes the user meant, from the learned words of the pair
// and the language model; learns and forgets words when the user undoes corrections.
//
// Every operation but load and the save jobs runs on the main thread and takes no lock: the matcher is set
// once by load before any other call, and the learned and pending maps change only on the main thread.
class LayoutClassifier : public std::enable_shared_from_this<LayoutClassifier> {
 public:
  using word_set = std::set<std::u16string>;
  using word_map = std::map<std::string, word_set>;
  // A pair's learned words, each with the number that tells its age: a word learned later has a larger one.
  using learned_words = std::map<std::u16string, std::uint64_t>;
  using learned_map = std::map<std::string, learned_words>;

  LayoutClassifier(std::u16string model_path, std::u16string words_folder, std::shared_ptr<ThreadPool> pool);
  ~LayoutClassifier();

  // Installs the model (once) and reads the word file of every pair the model knows; changes not yet saved
  // are forgotten. A word file that is damaged is moved aside, to "<name>.damaged" or the next free name
  // after it (os::set_aside_damaged), and the pair starts with no words. A file that cannot be opened or
  // read is left as it is and the pair has no words: nothing is saved over the file while it cannot be read,
  // and a save that can read it again adds to its words. No fault of a file ends the load with an exception.
  void load();

  // The model's pairs as "first-second", in the model's order of the two codes.
  std::set<std::string> language_pairs() const;
  std::set<dictionary_match> match(const std::u16string& text,
                                   const language_pair& pair,
                                   bool complete) const;
  // The text's matches, read against `other`, the other layout's reading of the same keys: signs at its end
  // that are letters there are kept.
  std::set<dictionary_match> match_against(const std::u16string& text,
                                           const std::u16string& other,
                                           const language_pair& pair,
                                           bool complete) const;
  static match_summary summarize(const std::set<dictionary_match>& matches);
  // Each reading is matched against the other: not read without signs at its end that are letters in the
  // other ("Rf[" against "Ках").
  layout_verdict classify(const classify_request& request, bool complete) const;
  // The verdict on a word as the user types it: one in capitals ("НАТО", "HBD"), an abbreviation or a name
  // more often than a word, is judged by whole words alone.
  layout_verdict classify_word(const classify_request& request, bool complete) const;
  static layout_verdict combine(const std::string& language_a,
                                const match_summary& a,
                                const std::string& language_b,
                                const match_summary& b);

  bool should_learn(const std::u16string& text, const language_pair& pair) const;
  bool has_decisive_match(const std::u16string& text, const language_pair& pair) const;
  // True when the model knows the text as a whole word of the pair; with `decisive`, as one so frequent that
  // it decides alone.
  bool has_whole_word(const std::u16string& text, const language_pair& pair, bool decisive) const;
  // True when the model knows the word whole as one of `language`'s, through the pairs that hold the language
  // with one of neither side of `pair`: the languages of a pair whose layouts type letters alike (Russian and
  // Ukrainian) are told apart by their pairs with a language of another script.
  bool is_word_of(const std::u16string& word, const std::string& language, const language_pair& pair) const;
  void learn(learn_request request);
  // Saves the learned words again when changes have not reached the files (their save failed, or has still
  // to run), so that a word learned while its save failed is not lost.
  void save_unsaved_words();

 private:
  class user_words_save_job;

  void save_user_words_async();
  layout_verdict verdict_of(const classify_request& request, bool complete, bool whole_words_only) const;

  const std::u16string model_path;
  const std::u16string words_folder;
  std::unique_ptr<layout_detection::matcher> matcher;
  learned_map learned;
  word_map pending;
  std::mutex mutex;
  std::shared_ptr<ThreadPool> pool;
  // The changes of the learned words on their way to the files, shared with the save jobs.
  std::shared_ptr<word_saves> saves;
  std::uint64_t words_learned = 0;  // main thread only: the age of the latest word
};
