#include "running_text.h"

namespace e2e {
namespace {

// A word decided by its own verdict settles the words waiting before it; words of the sentence's language
// there stay.
const sentence sentences[] = {
    // Russian with English words in it: a word of the sentence before an English word typed in the Russian
    // layout stays as typed while the English word is corrected.
    {"Jyf bcgjkmpetncz d Evolution ", russian, u"Она используется в Evolution ", us_english},
    {"Ghjuhfvvf hf,jnftn c Linux ", russian, u"Программа работает с Linux ", us_english},
    // So at a sentence's start, before a name; an English sentence's first words go with the word after them.
    {"D Debian ", russian, u"В Debian ", us_english},
    {"E GNOME ", ukrainian, u"У GNOME ", us_english, ukrainian},
    {"If I can ", russian, u"If I can ", us_english},
};

INSTANTIATE_TEST_SUITE_P(DecidedWordRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
