#include "text_words.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "base/chars.h"

namespace kbm_build {

namespace {

bool is_apostrophe(char16_t c) {
  return c == u'\'' || c == u'\u2019';
}

std::uint32_t read_u32(const std::string& data, std::size_t at, bool big_endian) {
  if (at + 4 > data.size())
    return 0;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint8_t>(data[at + (big_endian ? i : 3 - i)]);
    v = v << 8 | byte;
  }
  return v;
}

std::string without_mnemonics(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '~' && c != '&' && c != '_')
      out += c;
  return out;
}

}  // namespace

void for_each_word(const std::u16string& text, const std::function<void(const std::u16string&)>& word) {
  std::u16string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (base::is_letter(c)) {
      current += c;
      continue;
    }
    if (is_apostrophe(c) && !current.empty() && i + 1 < text.size() && base::is_letter(text[i + 1])) {
      current += u'\'';
      continue;
    }
    if (!current.empty())
      word(current);
    current.clear();
  }
  if (!current.empty())
    word(current);
}

std::u16string lower_word(const std::u16string& word) {
  std::u16string out = word;
  for (char16_t& c : out)
    c = base::to_lower(c);
  return out;
}

std::vector<std::string> catalogue_texts(const std::string& file, bool originals) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> texts;
  bool big_endian = false;
  if (read_u32(data, 0, false) != 0x950412DEu) {
    if (read_u32(data, 0, true) != 0x950412DEu)
      return texts;
    big_endian = true;
  }
  const std::uint32_t count = read_u32(data, 8, big_endian);
  const std::uint32_t original_table = read_u32(data, 12, big_endian);
  const std::uint32_t table = originals ? original_table : read_u32(data, 16, big_endian);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The entry with an empty original is the catalogue's header, not text.
    if (read_u32(data, original_table + 8ull * i, big_endian) == 0)
      continue;
    const std::uint32_t length = read_u32(data, table + 8ull * i, big_endian);
    const std::uint32_t offset = read_u32(data, table + 8ull * i + 4, big_endian);
    if (length == 0 || offset >= data.size() || length > data.size() - offset)
      continue;
    std::string entry = data.substr(offset, length);
    const std::size_t context = entry.find('\x04');
    if (context != std::string::npos)
      entry.erase(0, context + 1);
    std::size_t start = 0;
    while (start <= entry.size()) {
      std::size_t end = entry.find('\0', start);
      if (end == std::string::npos)
        end = entry.size();
      if (end > start)
        texts.push_back(without_mnemonics(entry.substr(start, end - start)));
      start = end + 1;
    }
  }
  return texts;
}

}  // namespace kbm_build
