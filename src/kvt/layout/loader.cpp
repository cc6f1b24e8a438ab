#include "kvt/layout/loader.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <locale>
#include <map>
#include <system_error>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/mapped_file.hpp>
#include <boost/iostreams/stream.hpp>

#include "kbm.pb.h"
#include "kvt/layout/dawg_matcher.h"

namespace layout_detection {

namespace {

using byte_stream = boost::iostreams::stream<boost::iostreams::array_source>;

// Boost.Iostreams opens a wide (Windows) path only from a type shaped like Boost.Filesystem's path: one with
// a codecvt_type and native(). This carries the system's own form of a path, narrow or wide.
struct native_path {
  using codecvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
  std::filesystem::path::string_type text;
  const std::filesystem::path::string_type& native() const { return text; }
};

// The first two pieces of a pair text split at every "-", empty pieces kept; none without a "-".
bool split_pair(const std::string& text, language_pair& pair) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos)
    return false;
  const std::size_t next = text.find('-', dash + 1);
  pair.first = text.substr(0, dash);
  pair.second = text.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
  return true;
}

std::unique_ptr<matcher> matcher_of(const KBM& model) {
  std::map<std::int32_t, TraitCollection> index;
  for (const auto& [value, traits] : model.index())
    index[value] = traits;
  std::map<std::int32_t, language_pair> languages;
  for (const auto& [id, text] : model.languages()) {
    language_pair pair;
    if (split_pair(text, pair))
      languages[id] = pair;
  }
  const std::string& exact = model.exact_dawg();
  const std::string& lowercase = model.lowercase_dawg();
  byte_stream exact_stream(exact.data(), exact.size());
  byte_stream lowercase_stream(lowercase.data(), lowercase.size());
  return std::make_unique<dawg_matcher>(exact_stream, lowercase_stream, index, languages);
}

}  // namespace

std::unique_ptr<matcher> load_model(const std::u16string& path) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  boost::iostreams::mapped_file_source file;
  try {
    const std::filesystem::path native(path);
    // Only a regular file is opened: opening a named pipe would wait for a writer, for ever.
    std::error_code error;
    if (std::filesystem::status(native, error).type() != std::filesystem::file_type::regular)
      return nullptr;
    file.open(native_path{native.native()});
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!file.is_open() || file.size() == 0 || file.size() > static_cast<std::size_t>(INT_MAX))
    return nullptr;
  KBM model;
  if (!model.ParseFromArray(file.data(), static_cast<int>(file.size())))
    return nullptr;
  return matcher_of(model);
}

}  // namespace layout_detection
