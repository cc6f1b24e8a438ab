#include "kvt/layout/word_list.h"

#include "base/utf.h"

namespace {
constexpr char terminator = '\x1E';
}

std::set<std::u16string> read_word_list(const std::string& plain) {
  std::set<std::u16string> words;
  std::size_t start = 0;
  while (start < plain.size()) {
    std::size_t end = plain.find(terminator, start);
    if (end == std::string::npos)
      end = plain.size();
    if (end > start)
      words.insert(base::utf8_to_utf16(plain.data() + start, end - start));
    start = end + 1;
  }
  return words;
}

std::string encode_word_list(const std::set<std::u16string>& words) {
  std::string plain;
  for (const std::u16string& word : words) {
    plain += base::utf16_to_utf8(word);
    plain += terminator;
  }
  return plain;
}
