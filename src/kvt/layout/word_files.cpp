#include "kvt/layout/word_files.h"

#include <exception>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "base/bounded_file.h"
#include "kvt/layout/word_list.h"
#include "os/data_protection.h"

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

}  // namespace

word_file_content read_word_file(const fs::path& file) {
  try {
    const base::bounded_file bytes = base::read_bounded_file(file, size_limit);
    word_file_content content;
    switch (bytes.result) {
      case base::bounded_file::outcome::missing:
        return content;
      case base::bounded_file::outcome::not_a_file:
        content.found = word_file_content::state::not_a_file;
        return content;
      case base::bounded_file::outcome::unreadable:
      case base::bounded_file::outcome::too_large:
        return damaged();
      case base::bounded_file::outcome::read:
        break;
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

bool write_word_file(const fs::path& file, const std::set<std::u16string>& words) {
  const std::string plain = encode_word_list(words);
  const std::optional<std::vector<std::uint8_t>> blob =
      os::protect_data(std::vector<std::uint8_t>(plain.begin(), plain.end()));
  if (!blob || blob->empty())
    return false;
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      return false;
    out.write(reinterpret_cast<const char*>(blob->data()), static_cast<std::streamsize>(blob->size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (!error)
    return true;
  fs::remove(temporary, error);
  return false;
}
