/*
 * Converts a word list to its plain bytes and back, splitting at the terminator.
 */
#include "kvt/layout/word_list.h"

#include <set>

#include "base/utf.h"

// Empty pieces are skipped; a word met again keeps the place where it was first met.
std::vector<std::u16string> read_word_list(const std::string& plain) {
  std::vector<std::u16string> words;
  std::set<std::u16string> seen;
  std::size_t start = 0;
  while (start < plain.size()) {
    std::size_t end = plain.find(word_terminator, start);
    if (end == std::string::npos)
      end = plain.size();
    if (end > start) {
      // A piece after the last terminator still counts as a word.
      std::u16string word = base::utf8_to_utf16(plain.data() + start, end - start);
      if (seen.insert(word).second)
        words.push_back(std::move(word));
    }
    start = end + 1;
  }
  return words;
}

std::string encode_word_list(const std::vector<std::u16string>& words) {
  std::string plain;
  for (const std::u16string& word : words) {
    // Every word, the last one included, ends with the terminator, so reading the bytes back gives
    // the same list unless a word is empty or repeated.
    plain += base::utf16_to_utf8(word);
    plain += word_terminator;
  }
  return plain;
}
