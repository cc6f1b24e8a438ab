#pragma once

#include "engine/correction/correction_input.h"
#include "engine/correction/pending_fix.h"

// The rules of the automatic correction decision. Each judges one input and changes the pending fix; the
// decision runs them in the order of `correction_rules` (auto_correction.cpp), where a later rule may
// override an earlier one, unless that one vetoed any change: the rules after a veto are not run.
using correction_rule = void (*)(const correction_input& input, pending_fix& fix);

// The context rule: a text around the word that only one layout of the pair types decides the word at once.
void follow_context_text(const correction_input& input, pending_fix& fix);
// A word the user converted by hand stays as they made it.
void keep_word_converted_by_hand(const correction_input& input, pending_fix& fix);
// A word too short or too long to judge, or typed while the engine judges no key, stays.
void keep_word_not_judged(const correction_input& input, pending_fix& fix);
// Numbers, signs, abbreviations and initials stay.
void keep_numbers_and_signs(const correction_input& input, pending_fix& fix);

// The password rules and the classifier's verdict on the word, judged without its marks.
void apply_verdict_rule(const correction_input& input, pending_fix& fix);
// A word whose own verdict decided its layout settles the phrase of ambiguous words before it.
void follow_decided_word(const correction_input& input, pending_fix& fix);
// An undecided complete word is judged with the phrase before it.
void apply_phrase_rule(const correction_input& input, pending_fix& fix);
// A word goes to the other layout only on evidence that its other reading is what that language writes.
void apply_evidence_rule(const correction_input& input, pending_fix& fix);
// A word of a weak shape (short, in capitals, after a number, letters typed as signs) goes to the other
// layout only when one score says so: the evidence of its readings, weakened for each weak shape, with the
// sentence's language so far as a prior, against the cost of retyping a word typed right.
void apply_scored_choice(const correction_input& input, pending_fix& fix);
// A word is not switched to a reading that ends in an opening bracket, and one switched to it while typed
// goes back.
void apply_open_bracket_rule(const correction_input& input, pending_fix& fix);
// Where the layouts type letters alike, a word with a typo stays when neither reading is a known word.
void apply_alike_typo_rule(const correction_input& input, pending_fix& fix);
// The word typed right after a term the program switched to its layout, inside a sentence of the other
// script, goes back to the sentence's layout as a frequent word of its language.
void apply_own_switch_rule(const correction_input& input, pending_fix& fix);
// Inside a sentence left as typed, or right after a switch by hand, a word goes to the other layout only on
// strong evidence.
void apply_settled_rule(const correction_input& input, pending_fix& fix);
// Where the layouts type letters alike, the word takes the sentence's language.
void apply_sentence_rule(const correction_input& input, pending_fix& fix);
// A reading that turns the word's own end signs into letters wins only as a whole word.
void apply_end_sign_rule(const correction_input& input, pending_fix& fix);
// A name, term or acronym of the Latin script typed in the wrong layout inside the sentence.
void apply_foreign_word_rule(const correction_input& input, pending_fix& fix);
// A word typed where nothing before it is known may end one typed before: it goes to the other layout only
// on evidence of the other language's words.
void apply_rest_of_word_rule(const correction_input& input, pending_fix& fix);
// A word switched while typed that goes back to the layout it was begun in takes back the words its switch
// took along.
void take_back_words_taken_along(const correction_input& input, pending_fix& fix);
// The words the program's last fix switched go back with the next word, which goes back to the layout they
// were typed in, when the word the fix was decided on was a typo of a word there.
void apply_last_fix_rule(const correction_input& input, pending_fix& fix);
// Two leading capitals become one.
void apply_capitalisation_rule(const correction_input& input, pending_fix& fix);
// A switched word takes the short words before it along.
void apply_lead_rule(const correction_input& input, pending_fix& fix);
