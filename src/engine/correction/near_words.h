#pragma once

#include <cstddef>
#include <string>

#include "keyboard/input_source.h"

class LayoutClassifier;
struct language_pair;

// Words that are known words as a user mistypes them: with one typo, or with a letter drawn out.

// A word of fewer letters is not judged for a typo.
constexpr std::size_t shortest_judged_typo = 3;

// The letters of the text.
std::size_t letters_in(const std::u16string& text);

// The word is one typo away from a word of three letters or more that the model knows whole, as a typist
// makes one on the layout's keys: a letter left out, a letter typed twice, a key missed for one next to it,
// or two adjacent letters swapped ("Кгда" for "Когда", "нашшли" for "нашли", "хтого" for "этого", "kepe" for
// "keep"). With `decisive`, only from a word so frequent that it decides alone.
bool one_typo_from_a_word(const std::u16string& word,
                          const libkeyboard::input_source& layout,
                          const language_pair& pair,
                          const LayoutClassifier& classifier,
                          bool decisive);

// The word has a letter three times or more in a row, as chat and interjections draw letters out.
bool has_drawn_out_letter(const std::u16string& word);

// Such a word, not in capitals, is one the model knows whole (with `decisive`, as one so frequent that it
// decides alone) with those runs cut to one letter or to two
// ("нуууу" for "ну", "ааааа" for "а", "Soooo" for "So"; not "III").
bool drawn_out_word(const std::u16string& word,
                    const language_pair& pair,
                    const LayoutClassifier& classifier,
                    bool decisive);

// Both readings draw a letter out, and `word` is such a word while `other` is none; or both are, and `word`
// is one of a word so frequent that it decides alone, or draws out vowels where `other` is of no such word
// ("нуууу" against "yeeee", "ааааа" against "fffff"; not "фррр" against "ahhh").
bool drawn_out_rather_than(const std::u16string& word,
                           const std::u16string& other,
                           const language_pair& pair,
                           const LayoutClassifier& classifier);
