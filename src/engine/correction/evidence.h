#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/correction/word_readings.h"
#include "kvt/layout/classifier_types.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// The model's evidence on a word's readings and on runs of words, as the correction rules weigh it.

// The phrase rule's summary of a run of words, read against the other layout's reading of the same keys: one
// of exactly the neutral score counts as neutral.
match_summary run_summary(const LayoutClassifier& classifier,
                          const std::u16string& text,
                          const std::u16string& other,
                          const language_pair& pair);
// The other layout's reading of a run wins against the one on the screen: a reading on the screen with
// evidence of its own gives way only to one with clearly more.
bool other_reading_wins(const match_summary& shown, const match_summary& other);
// The classifier's verdict on a word by the given forms of its readings on the screen and in the other
// layout.
layout_verdict judge_readings(const word_readings& word,
                              const std::u16string& shown,
                              const std::u16string& other,
                              const LayoutClassifier& classifier,
                              bool complete);
// The reading on the screen is words of its own layout's language: it holds no digit, and every run of two
// or more letters in it, judged with the same keys of the other reading, is decided for that language. A
// password typed in the wrong layout ("Привет2024!" for Ghbdtn2024!) has digits where words have none.
bool reads_as_words(const word_readings& word, const LayoutClassifier& classifier);
// The reading on the screen holds no letter, and the other layout's reading is a word of two letters or
// more so frequent that it decides alone.
bool signs_of_a_word(const word_readings& word, const LayoutClassifier& classifier);
// An initial as typed, unless the other layout reads its keys as a word the model knows ("W." is "Цю").
bool stays_an_initial(const word_readings& word, const LayoutClassifier& classifier);
// The reading on the screen, of a script other than Latin, has no evidence of its language at all, while the
// Latin reading of its keys has plenty: a name or term typed in the wrong layout ("Штлысфзу" for "Inkscape"),
// which no word of the sentence's language reads like, however rare.
bool nothing_its_language_writes(const word_readings& word,
                                 const language_pair& pair,
                                 const LayoutClassifier& classifier);
// The word's first letters begin no word of the language on the screen but one of the other reading's, and
// the other reading as a whole has clearly more evidence: a name of the other script ("Ірщецудд" for
// "Shotwell") rather than one of the sentence's own, whose start is that of the language's words.
bool starts_as_no_word_there(const word_readings& word,
                             const std::string& other_language,
                             const language_pair& pair,
                             const LayoutClassifier& classifier);
// The evidence of the model's whole-word match of the word, the strongest; empty when it does not know the
// word whole.
std::optional<std::int32_t> whole_word_score(const std::u16string& word,
                                             const language_pair& pair,
                                             const LayoutClassifier& classifier);
// The model knows the word whole as one its language's running text writes, or holds a match of it so
// frequent that it decides alone; not a word known only from a dictionary ("heb", "yews").
bool written_in_running_text(const std::u16string& word,
                             const language_pair& pair,
                             const LayoutClassifier& classifier);
// The weight of a word the model knows whole inside a run of words, after another, as the phrase rule reads
// it: positive by how much more often its language uses it than the other language uses its twin, negative
// as much the other way ("и" against "b"). Empty when the model holds no such weight for the word.
std::optional<std::int32_t> weight_in_a_run(const std::u16string& word,
                                            const language_pair& pair,
                                            const LayoutClassifier& classifier);
// Every word of the run has a letter and is one the model knows whole.
bool all_whole_words(const std::u16string& run,
                     const language_pair& pair,
                     const LayoutClassifier& classifier);
// Every part of the word between its hyphens is one the model knows whole ("Wi-Fi").
bool known_parts(const std::u16string& word, const language_pair& pair, const LayoutClassifier& classifier);
