/*
 * Splits the meant and the shown text into blank-separated tokens and fills a longest-common-run
 * table over the two token lists. It then walks that table once, marking each meant token that has
 * a letter as right or not. Both texts go through tokens_of, so they are cut by the same blank
 * rule.
 */
#include "word_check.h"

#include <algorithm>

#include "base/chars.h"

std::vector<std::u16string> tokens_of(const std::u16string& text) {
  std::vector<std::u16string> tokens;
  std::u16string token;
  // The appended blank flushes the last token. Runs of blanks give no empty tokens, so "a  b"
  // yields two, and an empty text yields none.
  for (const char16_t c : text + u' ') {
    if (!base::is_space(c)) {
      token += c;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  return tokens;
}

namespace {

std::size_t letters_of(const std::u16string& token) {
  return static_cast<std::size_t>(std::count_if(token.begin(), token.end(), base::is_letter));
}

}  // namespace

std::vector<checked_word> check_words(const std::u16string& meant, const std::u16string& shown) {
  const std::vector<std::u16string> a = tokens_of(meant);
  const std::vector<std::u16string> b = tokens_of(shown);
  // common[i][j]: the longest common run of a[i...] and b[j...].
  std::vector<std::vector<std::size_t>> common(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  // The table is filled from the ends backward because each cell needs the cells after it. The
  // extra zero row and column stand for empty suffixes, and `i-- > 0` counts an unsigned index
  // down to 0 without wrapping.
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);

  std::vector<checked_word> words;
  for (std::size_t i = 0, j = 0; i < a.size();) {
    const bool matched = j < b.size() && a[i] == b[j];
    // On a mismatch, the shown token is skipped only when that keeps strictly more in common; on a
    // tie, the meant token is marked wrong. For "a b c d" against "a c d", at b/c common[1][2] is
    // 1 and common[2][1] is 2, so b is wrong and c still matches.
    if (!matched && j < b.size() && common[i][j + 1] > common[i + 1][j]) {
      ++j;
      continue;
    }
    // Tokens without a letter still take part in matching and still advance i, so each word's
    // token field is its index among all tokens.
    if (letters_of(a[i]) > 0)
      words.push_back({a[i], letters_of(a[i]), i, matched});
    ++i;
    j += matched ? 1 : 0;
  }
  return words;
}
