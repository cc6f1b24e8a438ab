#pragma once

#include <cstddef>
#include <string>

#include "engine/word_buffer.h"

// Tests of a word's shape on the screen: its letters, signs and digits, without the model.

bool ends_with_punctuation(const std::u16string& text);
// An apostrophe after a letter may be inside the word ("don't", "п'ять", "O'Brien"): the word is judged
// again at the next key, when it is known whether the word goes on.
bool ends_with_letter_apostrophe(const std::u16string& text);
// A word right after digits and a hyphen is their ending ("2017-ым", "1990-х", "5-й").
bool is_number_ending(const typing_context& typed);
// An empty text is a prefix of every text.
bool is_prefix(const std::u16string& prefix, const std::u16string& text);
// A single letter and a full stop: an initial ("Ц.", "J."), or the first letter of an abbreviation.
bool is_initial(const std::u16string& text);
// A number with its ending ("8th", "1940s", "80's"), or single letters joined by full stops ("i.e", "т.е").
bool is_number_or_abbreviation(const std::u16string& text, const word_marks& marks);
// The keys of the signs that end the word on the screen are letters in the other reading ("HSV," against
// "РЫМб", "Xfce." against "Часую"). An opening bracket after the word's letters is no sign it ends with.
bool end_signs_are_letters_there(const std::u16string& shown,
                                 const std::u16string& other,
                                 const word_marks& marks);
// The word ends in an opening bracket right after a letter ("hee[", "GyP{"), before any dash standing apart
// after it ("GyP[ -"): the keys of a Cyrillic letter typed on the Latin layout, nothing a language writes.
bool ends_in_opening_bracket(const std::u16string& text);
std::size_t words_in(const std::u16string& run);
// One of the text's units is a letter of the basic Latin alphabet.
bool has_latin_letter(const std::u16string& text);
// The text has letters of another script only, and its other reading Latin letters: English words typed in
// a Cyrillic layout read there as letters of that script, seldom as its words.
bool into_latin_script(const std::u16string& text, const std::u16string& other);
// The first letter of the text, after the marks before it, is a capital.
bool begins_with_capital(const std::u16string& text);
// One word: a single letter, or one of small letters only.
bool is_small_or_single_letter_word(const std::u16string& word);
// The capitals of a Cyrillic acronym name letters, and the soft and hard signs and Ы, with which no word
// begins, are in none: such capitals are an acronym of the other script ("ВКЬ" for "DRM", "ЫЫВ" for "SSD").
bool holds_letter_no_acronym_has(const std::u16string& capitals);
bool looks_like_password(const std::u16string& text);
