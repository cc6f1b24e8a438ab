#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>

#include <dawgdic/dictionary.h>

#include "kbm.pb.h"
#include "kvt/layout/matcher.h"

namespace layout_detection {

// The model's matcher: two DAWG dictionaries of fragments (exact forms and lower-case forms), the traits of
// each leaf value and the language-pair table. Immutable after construction.
class dawg_matcher : public matcher {
 public:
  // Reads the exact dictionary from the first stream and the lower-case one from the second; a failed read
  // leaves that dictionary empty.
  dawg_matcher(std::istream& exact_stream,
               std::istream& lowercase_stream,
               const std::map<std::int32_t, TraitCollection>& index,
               const std::map<std::int32_t, language_pair>& languages);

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
              const language_pair& pair,
              std::vector<dictionary_match>& answer) const;

  std::shared_ptr<dawgdic::Dictionary> exact_dawg;
  std::shared_ptr<dawgdic::Dictionary> lowercase_dawg;
  std::map<std::int32_t, TraitCollection> index;
  std::map<std::int32_t, language_pair> languages;
};

}  // namespace layout_detection
