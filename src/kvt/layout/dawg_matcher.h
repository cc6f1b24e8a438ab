#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "kvt/layout/dictionary_reader.h"
#include "kvt/layout/matcher.h"
#include "kvt/layout/trait_index.h"

namespace layout_detection {

// The model's matcher: two DAWG dictionaries of fragments (exact forms and lower-case forms), the traits of
// each leaf value and the language-pair table. Immutable after construction.
class dawg_matcher : public matcher {
 public:
  // The dictionaries are read in place from bytes that storage keeps alive for the matcher's lifetime; a
  // trait's pair is its position among the ids of languages.
  dawg_matcher(std::shared_ptr<const void> storage,
               dictionary_units exact_dawg,
               dictionary_units lowercase_dawg,
               trait_index index,
               std::map<std::int32_t, language_pair> languages);

  std::vector<dictionary_match> match(const std::u16string& text,
                                      const language_pair& pair,
                                      int flags) const override;
  std::set<language_pair> language_pairs() const override;

 private:
  void report(std::uint32_t value,
              bool exact,
              const std::u16string& walked,
              std::size_t start,
              std::size_t end,
              const std::vector<bool>& asked,
              std::vector<dictionary_match>& answer) const;

  std::shared_ptr<const void> storage;
  dictionary_units exact_dawg;
  dictionary_units lowercase_dawg;
  trait_index index;
  std::map<std::int32_t, language_pair> languages;
};

}  // namespace layout_detection
