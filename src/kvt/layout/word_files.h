#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The protected word file of one language pair in the learned-words folder.
struct word_file_content {
  enum class state {
    words,       // the file's words; an absent or empty file holds none
    unchanged,   // the file holds the bytes whose fingerprint the reader was given: not read again
    damaged,     // a file that cannot be unprotected, or holds more than 4 MiB: its content is lost
    unreadable,  // a file that cannot be opened or read now (its rights, a program holding it without
                 // sharing): its content is unknown, and it may well be intact
    not_a_file,  // a folder or another entry that is no regular file stands in the file's place
  };
  state found = state::words;
  std::vector<std::u16string> words;  // the oldest first, each once
  // The fingerprint of the file's bytes (base::fingerprint) when it was read; none when there is no file.
  std::optional<std::uint64_t> print;
};

// Reads the file; throws nothing. When the file's bytes have the fingerprint `known`, gives unchanged
// without unprotecting them.
word_file_content read_word_file(const std::filesystem::path& file,
                                 std::optional<std::uint64_t> known = std::nullopt);

// What a write put into the file.
struct word_file_written {
  std::uint64_t print = 0;   // the fingerprint of the file's bytes
  std::size_t left_out = 0;  // how many of the oldest words did not fit
};

// Protects the encoded words, the oldest first, and replaces the file whole: the bytes go to a temporary file
// beside it, which is then renamed over it. The file stays within the 4 MiB the reader takes: the oldest
// words are left out until it fits. Any failure leaves the earlier file as it was and gives none.
std::optional<word_file_written> write_word_file(const std::filesystem::path& file,
                                                 const std::vector<std::u16string>& words);
