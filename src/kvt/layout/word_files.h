#pragma once

#include <filesystem>
#include <set>
#include <string>

// The protected word file of one language pair in the learned-words folder.
struct word_file_content {
  // True when the file exists but could not be read or unprotected: its content is unknown, and it must
  // not be overwritten.
  bool unreadable = false;
  std::set<std::u16string> words;
};

word_file_content read_word_file(const std::filesystem::path& file);

// Protects the encoded words and replaces the file whole: the bytes go to a temporary file beside it, which
// is then renamed over it. Any failure leaves the earlier file as it was.
void write_word_file(const std::filesystem::path& file, const std::set<std::u16string>& words);
