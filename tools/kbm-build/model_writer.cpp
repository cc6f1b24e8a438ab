#include "model_writer.h"

#include <sstream>
#include <stdexcept>

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>

#include "base/chars.h"
#include "base/utf.h"
#include "kbm.pb.h"

namespace kbm_build {

namespace {

using key_map = std::map<std::string, std::vector<trait>>;

// Builds one dictionary image; each key's value is the index id of its trait collection, identical
// collections sharing one id.
std::string dictionary_image(const key_map& keys, std::map<std::vector<trait>, std::int32_t>& ids) {
  dawgdic::DawgBuilder builder;
  for (const auto& [key, traits] : keys) {
    const auto known = ids.emplace(traits, static_cast<std::int32_t>(ids.size()));
    if (!builder.Insert(key.data(), key.size(), known.first->second))
      throw std::runtime_error("dictionary key out of order or invalid");
  }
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
  std::string key;
  for (char16_t c : fragment) {
    const char16_t unit = kind == dictionary_kind::lowercase ? base::to_lower(c) : c;
    key += base::utf16_to_utf8(&unit, 1);
  }
  return key;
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
  std::vector<trait>& traits =
      (kind == dictionary_kind::exact ? exact_ : lowercase_)[dictionary_key(fragment, kind)];
  traits.push_back(t);
  return true;
}

std::size_t model_writer::size(dictionary_kind kind) const {
  return (kind == dictionary_kind::exact ? exact_ : lowercase_).size();
}

std::string model_writer::build(const std::string& version) const {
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
  return model.SerializeAsString();
}

}  // namespace kbm_build
