#pragma once

#include <cstddef>
#include <string>

#include "engine/word_buffer.h"

// The readings of one word's keys, on the screen and in the other layout, pared down to the word they hold.
// Each step takes off one kind of sign around it; a rule composes the steps it needs.
struct reading_pair {
  std::u16string shown;
  std::u16string other;
};

// The other reading opens with a quotation mark where the screen shows a letter ("Є" for '"').
bool opens_with_quote_shown_as_letter(const std::u16string& shown, const std::u16string& other);

// The word's own marks and white space on the screen, and the white space of the other reading; marks before
// the word on the screen are marks in the other reading too ("(Wi-Fi)").
void drop_marks(reading_pair& word, const word_marks& shown_marks);
// The hyphen that ends the first part of a compound.
void drop_compound_hyphen(reading_pair& word);
// The quotation marks that the screen shows as letters around the word ("ЄпувшеЄ" for "\"gedit\""), with one
// end sign after the closing one: what they enclose is the word. Answers the length of the closing mark and
// its sign, 0 (nothing taken off) when the word is not so enclosed.
std::size_t drop_quotes_shown_as_letters(reading_pair& word);
// The end sign of the other reading.
void drop_end_sign_there(reading_pair& word);
// A sign at the word's end that the screen shows as a letter ("Ірщецуддю" for "Shotwell."), from both
// readings of the same length.
void drop_end_sign_shown_as_letter(reading_pair& word);
// A quotation mark before the word that the screen shows as a letter, from both readings of the same length.
void drop_opening_quote_shown_as_letter(reading_pair& word);
// The number that ends a term of letters ("ЦЗФ2" for "WPA2"), where both readings have it. Answers the length
// of the number that ends the other reading's letters, 0 when there is none.
std::size_t drop_trailing_number(reading_pair& word);

// The word's two readings without the signs around it that are letters on the screen: a quotation mark before
// it and a sign at its end ("ЄШтлісфзуЄ" for "\"Inkscape\"", "Ірщецуддю" for "Shotwell."). Those letters are
// not the word's, and would count for the language.
reading_pair without_sign_letters(const std::u16string& shown, const std::u16string& other);

// The core of a word that may be a term of the Latin script: without its marks, the hyphen of a compound's
// first part, the quotation marks shown as letters or else the other reading's end sign, and a trailing
// number.
struct term_core {
  reading_pair readings;
  // The screen's reading cut to the other's length: without the letters its end signs are shown as.
  std::u16string shown_core;
  std::size_t closing_quote = 0;
  std::size_t number = 0;
};
term_core core_of_term(const std::u16string& shown,
                       const std::u16string& other,
                       const word_marks& shown_marks,
                       bool compound_part);
