#include "kvt/layout/word_files.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "base/fingerprint.h"
#include "kvt/layout/word_list.h"
#include "os/bounded_file.h"
#include "os/data_protection.h"
#include "os/replace_file.h"

namespace fs = std::filesystem;

namespace {

// A word takes a few bytes, and a real file a few kilobytes: 4 MiB would be over a hundred thousand words of
// one pair, each taught by undoing a correction twice. A larger file is damaged; the limit keeps it from
// exhausting the memory of the 32-bit program, which copies the content several times, or stalling its start.
constexpr std::size_t size_limit = 4 * 1024 * 1024;

word_file_content damaged() {
  word_file_content content;
  content.found = word_file_content::state::damaged;
  return content;
}

// Protected words: the blob, and how many of the oldest words it leaves out.
struct protected_words {
  std::vector<std::uint8_t> blob;
  std::size_t left_out = 0;
};

// Protects the plain words. While the result is over the limit, leaves out the oldest words, whole, at least
// as many bytes as it is over, and protects the rest again. None when the protection fails.
std::optional<protected_words> protect_within_limit(const std::string& plain) {
  std::size_t kept_from = 0;
  for (;;) {
    std::optional<std::vector<std::uint8_t>> blob = os::protect_data(
        std::vector<std::uint8_t>(plain.begin() + static_cast<std::ptrdiff_t>(kept_from), plain.end()));
    if (!blob)
      return std::nullopt;
    if (blob->size() <= size_limit) {
      const auto left_out =
          std::count(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(kept_from), word_terminator);
      return protected_words{std::move(*blob), static_cast<std::size_t>(left_out)};
    }
    if (kept_from == plain.size())
      return std::nullopt;
    const std::size_t end_of_word = plain.find(word_terminator, kept_from + (blob->size() - size_limit) - 1);
    kept_from = end_of_word == std::string::npos ? plain.size() : end_of_word + 1;
  }
}

}  // namespace

word_file_content read_word_file(const fs::path& file, std::optional<std::uint64_t> known) {
  try {
    const os::bounded_file bytes = os::read_bounded_file(file, size_limit);
    word_file_content content;
    switch (bytes.result) {
      case os::bounded_file::outcome::missing:
        return content;
      case os::bounded_file::outcome::not_a_file:
        content.found = word_file_content::state::not_a_file;
        return content;
      case os::bounded_file::outcome::unreadable:
        content.found = word_file_content::state::unreadable;
        return content;
      case os::bounded_file::outcome::too_large:
        return damaged();
      case os::bounded_file::outcome::read:
        break;
    }
    content.print = base::fingerprint(bytes.bytes);
    if (content.print == known) {
      content.found = word_file_content::state::unchanged;
      return content;
    }
    if (bytes.bytes.empty())
      return content;
    const std::optional<std::vector<std::uint8_t>> plain =
        os::unprotect_data(std::vector<std::uint8_t>(bytes.bytes.begin(), bytes.bytes.end()));
    if (!plain)
      return damaged();
    content.words = read_word_list(std::string(plain->begin(), plain->end()));
    return content;
  } catch (const std::exception&) {
    return damaged();
  }
}

std::optional<word_file_written> write_word_file(const fs::path& file,
                                                 const std::vector<std::u16string>& words) {
  const std::optional<protected_words> words_blob = protect_within_limit(encode_word_list(words));
  if (!words_blob || words_blob->blob.empty())
    return std::nullopt;
  const std::string_view bytes(reinterpret_cast<const char*>(words_blob->blob.data()),
                               words_blob->blob.size());
  if (!os::replace_file(file, bytes))
    return std::nullopt;
  return word_file_written{base::fingerprint(bytes), words_blob->left_out};
}
