#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "kvt/layout/evidence_scale.h"

// The costs and weights of the correction decision, named once. The model's evidence is log-odds in its own
// units (evidence_scale::per_nat to the natural log), so each cost below is such log-odds too.
namespace decision_costs {

// A word typed right and retyped costs this many words typed wrong and left: the user has to notice it, undo
// it and type it again, and loses trust in every later fix.
constexpr double retype_cost = 20;
// A word is switched only when the odds that it was typed in the wrong layout outweigh that cost: its
// log-odds must pass this bar (about 24 units).
inline const std::int64_t switch_bar = std::llround(evidence_scale::per_nat * std::log(retype_cost));
// The share of its evidence that a word carries for each weak shape it has (written as an abbreviation, up
// to `longest_weak_word` letters or all in capitals; right after a number; letters that the other reading
// types as signs): short words, units and abbreviations of one language often read as words of the other,
// and the model's word lists hold few of them.
constexpr double weak_shape_weight = 0.4;
constexpr std::size_t longest_weak_word = 3;
// The log-odds against a change of language inside a sentence, by the script the word changes to: a word
// typed in the layout of the language the sentence is in so far must overcome it to be switched. Terms of
// the Latin script are common inside Cyrillic text, words of another language seldom inside Latin text or
// another Cyrillic language's.
constexpr std::int64_t into_latin_cost = 8;
constexpr std::int64_t into_other_cost = 24;

}  // namespace decision_costs
