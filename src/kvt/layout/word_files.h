#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The protected word file of one language pair in the learned-words folder.
struct word_file_content {
  enum class state {
    words,       // the file's words; an absent or empty file holds none
    damaged,     // a file that cannot be unprotected, or holds more than 4 MiB: its content is lost
    unreadable,  // a file that cannot be opened or read now (its rights, a program holding it without
                 // sharing): its content is unknown, and it may well be intact
    not_a_file,  // a folder or another entry that is no regular file stands in the file's place
  };
  state found = state::words;
  std::vector<std::u16string> words;  // the oldest first, each once
};

// Reads the file; throws nothing.
word_file_content read_word_file(const std::filesystem::path& file);

// Protects the encoded words, the oldest first, and replaces the file whole: the bytes go to a temporary file
// beside it, which is then renamed over it. The file stays within the 4 MiB the reader takes: the oldest
// words are left out until it fits. Any failure leaves the earlier file as it was and gives false.
bool write_word_file(const std::filesystem::path& file, const std::vector<std::u16string>& words);
