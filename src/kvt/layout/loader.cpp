#include "kvt/layout/loader.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <filesystem>
#include <locale>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <google/protobuf/arena.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <boost/iostreams/device/mapped_file.hpp>

#include "kbm.pb.h"
#include "kvt/layout/dawg_matcher.h"
#include "kvt/layout/model_parts.h"

namespace layout_detection {

namespace {

// Boost.Iostreams opens a wide (Windows) path only from a type shaped like Boost.Filesystem's path: one with
// a codecvt_type and native(). This carries the system's own form of a path, narrow or wide.
struct native_path {
  using codecvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
  std::filesystem::path::string_type text;
  const std::filesystem::path::string_type& native() const { return text; }
};

using mapped_model = boost::iostreams::mapped_file_source;

// Large enough that the system's allocator maps each block of the parsed message by itself.
constexpr std::size_t message_block_size = std::size_t{1} << 20;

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

// The index in flat arrays, values ascending; a trait whose pair id the language table lacks is left out,
// as the matcher would skip it.
trait_index index_of(const KBM& model, const std::map<std::int32_t, language_pair>& languages) {
  std::map<std::int32_t, std::uint32_t> pair_numbers;
  for (const auto& [id, pair] : languages)
    pair_numbers.emplace(id, static_cast<std::uint32_t>(pair_numbers.size()));
  std::vector<std::pair<std::int32_t, const TraitCollection*>> entries;
  entries.reserve(model.index().size());
  std::size_t trait_count = 0;
  for (const auto& [value, collection] : model.index()) {
    entries.emplace_back(value, &collection);
    trait_count += static_cast<std::size_t>(collection.traits_size());
  }
  std::sort(entries.begin(), entries.end());
  trait_index index(entries.size(), trait_count);
  std::vector<stored_trait> traits;
  for (const auto& [value, collection] : entries) {
    traits.clear();
    for (const Trait& t : collection->traits()) {
      const auto number = pair_numbers.find(t.language_pair());
      if (number != pair_numbers.end())
        traits.push_back({t.score(), number->second, t.decisive() ? 1u : 0u});
    }
    index.add(value, traits.data(), traits.data() + traits.size());
  }
  return index;
}

// The model message less its two dictionary images, merged from the runs of its other fields; none when
// a run does not parse.
bool parse_others(const model_parts& parts, KBM& model) {
  for (std::string_view run : parts.others) {
    const int size = static_cast<int>(run.size());
    google::protobuf::io::ArrayInputStream stream(run.data(), size);
    if (!model.MergeFromBoundedZeroCopyStream(&stream, size))
      return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<matcher> load_model(const std::u16string& path) {
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  auto file = std::make_shared<mapped_model>();
  try {
    const std::filesystem::path native(path);
    // Only a regular file is opened: opening a named pipe would wait for a writer, for ever.
    std::error_code error;
    if (std::filesystem::status(native, error).type() != std::filesystem::file_type::regular)
      return nullptr;
    file->open(native_path{native.native()});
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!file->is_open() || file->size() == 0 || file->size() > static_cast<std::size_t>(INT_MAX))
    return nullptr;
  const std::optional<model_parts> parts = split_model({file->data(), file->size()});
  if (!parts)
    return nullptr;
  // The parsed message lives only until its contents are copied: its many small objects go into a few
  // large blocks, given back to the system as a whole, instead of leaving gaps in the heap.
  google::protobuf::ArenaOptions blocks;
  blocks.start_block_size = message_block_size;
  blocks.max_block_size = message_block_size;
  google::protobuf::Arena arena(blocks);
  KBM& model = *google::protobuf::Arena::CreateMessage<KBM>(&arena);
  if (!parse_others(*parts, model))
    return nullptr;
  std::map<std::int32_t, language_pair> languages;
  for (const auto& [id, text] : model.languages()) {
    language_pair pair;
    if (split_pair(text, pair))
      languages[id] = pair;
  }
  trait_index index = index_of(model, languages);
  const dictionary_units exact = read_dictionary(parts->exact_dawg);
  const dictionary_units lowercase = read_dictionary(parts->lowercase_dawg);
  return std::make_unique<dawg_matcher>(std::move(file), exact, lowercase, std::move(index),
                                        std::move(languages));
}

}  // namespace layout_detection
