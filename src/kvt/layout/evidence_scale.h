#pragma once

#include <cstdint>

// The scale of the model's evidence, as its builder writes it: every score is log-odds that the reading
// holding a fragment is the text the user meant, in these units.
namespace evidence_scale {

// Units for each natural-log unit of odds, and of a word's count in running text.
constexpr std::int32_t per_nat = 8;
// The evidence of a whole word of the language, before its count.
constexpr std::int32_t whole_word = 100;
// A word seen this often in running text, whose other reading is no word, decides alone: its match is
// decisive, and its evidence at least `whole_word` and the log of that count.
constexpr std::int32_t decisive_count = 200;
constexpr std::int32_t least_decisive_evidence = 142;

}  // namespace evidence_scale
