#include "model_writer.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include "base/chars.h"
#include "base/utf.h"
#include "kbm.pb.h"

namespace kbm_build {

namespace {

using entry = std::pair<std::string, trait>;

// Builds one dictionary image; each key's value is the index id of its trait collection (the key's traits
// in the order added), identical collections sharing one id.
bool key_less(const entry& l, const entry& r) {
  return l.first < r.first;
}

// Builds one dictionary image from entries sorted by key.
std::string dictionary_image(std::vector<entry>& entries, std::map<std::vector<trait>, std::int32_t>& ids) {
  dawgdic::DawgBuilder builder;
  std::vector<trait> traits;
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i;
    traits.clear();
    for (; j < entries.size() && entries[j].first == entries[i].first; ++j)
      if (std::find(traits.begin(), traits.end(), entries[j].second) == traits.end())
        traits.push_back(entries[j].second);
    const auto known = ids.emplace(traits, static_cast<std::int32_t>(ids.size()));
    const std::string& key = entries[i].first;
    if (!builder.Insert(key.data(), key.size(), known.first->second))
      throw std::runtime_error("dictionary key invalid");
    i = j;
  }
  entries.clear();
  entries.shrink_to_fit();
  dawgdic::Dawg dawg;
  dawgdic::Dictionary dictionary;
  if (!builder.Finish(&dawg) || !dawgdic::DictionaryBuilder::Build(dawg, &dictionary))
    throw std::runtime_error("dictionary cannot be built");
  std::ostringstream out;
  if (!dictionary.Write(&out))
    throw std::runtime_error("dictionary cannot be written");
  return out.str();
}

}  // namespace

std::string dictionary_key(const std::u16string& fragment, dictionary_kind kind) {
  // Each unit is a whole character here (fragments with surrogate halves are refused), so converting the
  // lower-cased text at once gives the bytes of its units one by one.
  if (kind == dictionary_kind::exact)
    return base::utf16_to_utf8(fragment);
  std::u16string lower = fragment;
  for (char16_t& c : lower)
    c = base::to_lower(c);
  return base::utf16_to_utf8(lower);
}

void model_writer::add_pair(std::int32_t id, const std::string& text) {
  pairs_[id] = text;
}

bool model_writer::add(dictionary_kind kind, const std::u16string& fragment, const trait& t) {
  if (fragment.empty())
    return false;
  for (char16_t c : fragment)
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
      return false;
  (kind == dictionary_kind::exact ? exact_ : lowercase_).emplace_back(dictionary_key(fragment, kind), t);
  sorted_ = false;
  return true;
}

void model_writer::sort() {
  std::stable_sort(exact_.begin(), exact_.end(), key_less);
  std::stable_sort(lowercase_.begin(), lowercase_.end(), key_less);
  sorted_ = true;
}

void model_writer::merge(model_writer&& other) {
  for (auto& [id, text] : other.pairs_)
    pairs_[id] = std::move(text);
  const bool both_sorted = sorted_ && other.sorted_;
  const auto move_entries = [both_sorted](std::vector<entry>& to, std::vector<entry>& from) {
    std::vector<entry> joined;
    joined.reserve(to.size() + from.size());
    if (both_sorted)
      std::merge(std::make_move_iterator(to.begin()), std::make_move_iterator(to.end()),
                 std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()),
                 std::back_inserter(joined), key_less);
    else
      joined.insert(joined.end(), std::make_move_iterator(to.begin()), std::make_move_iterator(to.end())),
          joined.insert(joined.end(), std::make_move_iterator(from.begin()),
                        std::make_move_iterator(from.end()));
    to = std::move(joined);
    from.clear();
  };
  move_entries(exact_, other.exact_);
  move_entries(lowercase_, other.lowercase_);
  sorted_ = both_sorted;
  other.sorted_ = true;
}

std::string model_writer::build(const std::string& version) {
  if (!sorted_)
    sort();
  std::map<std::vector<trait>, std::int32_t> ids;
  KBM model;
  model.set_version(version);
  model.set_exact_dawg(dictionary_image(exact_, ids));
  model.set_lowercase_dawg(dictionary_image(lowercase_, ids));
  for (const auto& [traits, id] : ids) {
    TraitCollection& collection = (*model.mutable_index())[id];
    for (const trait& t : traits) {
      Trait* out = collection.add_traits();
      out->set_language_pair(t.pair);
      out->set_score(t.score);
      out->set_decisive(t.decisive);
    }
  }
  for (const auto& [id, text] : pairs_)
    (*model.mutable_languages())[id] = text;
  // Maps are written in their hash order, which varies from run to run, unless serialization is
  // deterministic: then by key, so the same content always gives the same bytes.
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream stream(&bytes);
    google::protobuf::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    if (!model.SerializeToCodedStream(&coded))
      throw std::runtime_error("the model cannot be serialized");
  }
  return bytes;
}

}  // namespace kbm_build
