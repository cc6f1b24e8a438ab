#pragma once

#include <string>

class LayoutClassifier;
struct language_pair;
struct word_readings;

// A switch of layout by hand right before a word is evidence that the word was typed there on purpose only
// when it reads as something that layout's language writes; a word typed past the switch, in the layout the
// user misjudged it to bring, is judged as without it.
//
// At a sentence's start, where the switch only picks the layout the user believes is on, the model's word
// lists say little of a word that neither reading makes a known word: names are as often typed there in the
// right layout ("Цьвік" against "Wmdbr") as in the wrong one. Only such a word whose other reading's evidence
// clearly outweighs the screen's is typed past the switch ("Rfhgtyrj?" for "Карпенко,"); the others are kept,
// and those that are no word the model knows of the layout's language only until a later word of the
// sentence tells the layout was misjudged (sentence_memory's lead held on the switch). A word that ends its
// sentence in both readings leaves no later word to tell: it is kept only as such a known word ("Фр!" for
// "Ah!").
//
// Inside a sentence, after words of the other layout, the switch is the choice of a script for the word:
// there it is typed past the switch when its reading on the screen is nothing its language writes while its
// other reading is a word of the other language the model knows whole, or begins as that language's words do
// ("Jn" for "От", "Uheppf" for "Грузза", "{vvv" for "Хммм"). A name or term whose other reading is no known
// word and begins as none does ("vcgt." against "мспею"), and an acronym, stay vouched for. A word still
// being typed is judged so from its fourth letter in either reading ("<]zfv" for "Б'яам"): a shorter start is
// often a whole word of the other language by chance ("мсп" of "мспею").
bool typed_past_the_switch(const word_readings& word,
                           bool at_sentence_start,
                           bool complete,
                           const LayoutClassifier& classifier);

// The word reads on the screen as a word the model knows of its layout's language, and uses more than the
// other language uses its twin ("Lf?" against "Да," is not), or as an acronym: a switch by hand right before
// it vouches for it for good. `shown` and `other` are its two readings.
bool known_where_typed(const std::u16string& shown,
                       const std::u16string& other,
                       const language_pair& pair,
                       const LayoutClassifier& classifier);
