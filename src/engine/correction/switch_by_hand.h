#pragma once

class LayoutClassifier;
struct word_readings;

// A switch of layout by hand right before a word is evidence that the word was typed there on purpose only
// when it reads as something that layout's language writes; a word typed past the switch, in the layout the
// user misjudged it to bring, is judged as without it.
//
// At a sentence's start, where the switch only picks the layout the user believes is on, that is a word the
// model knows of the layout's language, and knows better than the other reading as a word of the other
// ("Lf?" for "Да," is typed past the switch). Inside a sentence, after words of the other layout, the switch
// is the choice of a script for the word: there it is typed past the switch when its reading on the screen is
// nothing its language writes while its other reading is a word of the other language the model knows whole,
// or begins as that language's words do ("Jn" for "От", "Uheppf" for "Грузза", "{vvv" for "Хммм"). A name or
// term whose other reading is no known word and begins as none does ("vcgt." against "мспею"), and an
// acronym, stay vouched for. A word still being typed is judged so from its fourth letter in either reading
// ("<]zfv" for "Б'яам"): a shorter start is often a whole word of the other language by chance ("мсп" of
// "мспею").
bool typed_past_the_switch(const word_readings& word,
                           bool at_sentence_start,
                           bool complete,
                           const LayoutClassifier& classifier);
