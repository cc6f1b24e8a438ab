#include "kvt/layout/word_files.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "kvt/layout/word_list.h"
#include "os/data_protection.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return std::nullopt;
  return bytes;
}

}  // namespace

word_file_content read_word_file(const fs::path& file) {
  word_file_content content;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found)
    return content;
  if (error || status.type() != fs::file_type::regular) {
    content.unreadable = true;
    return content;
  }
  const std::optional<std::string> bytes = read_bytes(file);
  if (!bytes) {
    content.unreadable = true;
    return content;
  }
  if (bytes->empty())
    return content;
  const std::optional<std::vector<std::uint8_t>> plain =
      os::unprotect_data(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
  if (!plain) {
    content.unreadable = true;
    return content;
  }
  content.words = read_word_list(std::string(plain->begin(), plain->end()));
  return content;
}

void write_word_file(const fs::path& file, const std::set<std::u16string>& words) {
  const std::string plain = encode_word_list(words);
  const std::optional<std::vector<std::uint8_t>> blob =
      os::protect_data(std::vector<std::uint8_t>(plain.begin(), plain.end()));
  if (!blob || blob->empty())
    return;
  fs::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
      return;
    out.write(reinterpret_cast<const char*>(blob->data()), static_cast<std::streamsize>(blob->size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return;
    }
  }
  std::error_code error;
  fs::rename(temporary, file, error);
  if (error)
    fs::remove(temporary, error);
}
