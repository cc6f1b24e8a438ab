#pragma once

#include <cstdint>

struct correction_input;

// The sentence's language so far as a prior on the word being typed: log-odds, in the model's units, that
// the word belongs to the other layout of the pair rather than to the one it is typed in. Two states, the
// language the sentence is in and the other one, with a cost for changing between them inside a sentence
// (decision_costs):
// - after words the user left in the word's layout, or typed there by their own switch (by hand, or back
//   after a fix), the word is more likely theirs: the prior is against a switch;
// - after the program's own switch of a word alone inside a sentence of the other language, the word's
//   layout is not the user's choice, and keys they meant for the sentence's layout are likely: the prior is
//   for a switch back;
// - elsewhere (a sentence's start, nothing known before) it is 0.
std::int64_t sentence_prior(const correction_input& input);
