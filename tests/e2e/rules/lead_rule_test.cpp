#include "running_text.h"

namespace e2e {
namespace {

// The short words before a switched word go with it when they read better in its layout.
const sentence sentences[] = {
    // The short words that begin a sentence typed wholly in the other layout go with the word that decides
    // them; English words before a Russian word stay.
    {"Z nj; gjplhfdkz.! ", us_english, u"Я тож поздравляю! ", russian},
    {"I am ghbdtn ", us_english, u"I am привет ", russian},
    // A single sign that the other layout reads as a one-letter word goes with the words after it.
    {"\" rskmrf cgjcj,sd ", us_english, u"Є кілька способів ", ukrainian, ukrainian},
    // The short words of a sentence's start typed in the wrong layout still go with the word after them.
    {"To` d ,jkmibq ", us_english, u"Ещё в больший ", russian},
    // In a run of short words, a sign at a word's end that the other layout reads as a letter is part of it.
    {"f he[ yt,jv ", ukrainian, u"а рух небом ", ukrainian, ukrainian},
    // A short word before a word switched to the other of two such layouts goes with it.
    {"E vtyt ' sltz/ ", russian, u"У мене є ідея. ", ukrainian, russian, ukrainian},
    // Words waiting for the phrase rule that a decision keeps as typed stand between the short words before
    // them and the word: those no longer go with it, nor are retyped over the waiting words.
    {"Ljhjuf |Zr s e ,skmijcns ", ukrainian, u"Дорога Zr s e більшості ", ukrainian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(LeadRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
