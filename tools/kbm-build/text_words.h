#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kbm_build {

// Calls word for each word of a UTF-16 text: a run of letters, with single apostrophes (' or U+2019, given
// as ') allowed between two letters. The word keeps its case.
void for_each_word(const std::u16string& text, const std::function<void(const std::u16string&)>& word);

// The word lower-cased unit by unit, the way the matcher lower-cases what it walks.
std::u16string lower_word(const std::u16string& word);

// The texts of a gettext catalogue (.mo): every translation (with each plural form), or with
// originals = true every original text. Mnemonic marks (~, &, _) are removed. Empty when the file is not
// a catalogue.
std::vector<std::string> catalogue_texts(const std::string& file, bool originals);

}  // namespace kbm_build
