#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kbm_build {

enum class dictionary_kind { exact, lowercase };

struct trait {
  std::int32_t pair = 0;
  std::int32_t score = 0;
  bool decisive = false;

  friend bool operator<(const trait& l, const trait& r) {
    if (l.pair != r.pair)
      return l.pair < r.pair;
    if (l.score != r.score)
      return l.score < r.score;
    return l.decisive < r.decisive;
  }
  friend bool operator==(const trait& l, const trait& r) {
    return l.pair == r.pair && l.score == r.score && l.decisive == r.decisive;
  }
};

// The dictionary key of a fragment: the UTF-8 bytes of each UTF-16 unit taken by itself, lower-cased first
// for the lower-case dictionary, the way the matcher walks a text. The anchors U+0002 and U+0003 are part
// of the fragment.
std::string dictionary_key(const std::u16string& fragment, dictionary_kind kind);

// Collects fragments with their traits and writes them as one model message.
class model_writer {
 public:
  void add_pair(std::int32_t id, const std::string& text);
  // Adds a trait to the fragment's key; fragments of units outside the BMP's ordinary characters (a
  // surrogate half, U+0000) are refused with false.
  bool add(dictionary_kind kind, const std::u16string& fragment, const trait& t);

  // Sorts the fragments by key, each key's traits kept in the order added.
  void sort();
  // Moves the other writer's pairs and fragments into this one, after its own; two sorted writers give a
  // sorted one.
  void merge(model_writer&& other);

  // The serialized model, the same bytes for the same content; the fragments are used up. Throws
  // std::runtime_error when a dictionary cannot be built or the model cannot be serialized.
  std::string build(const std::string& version);

 private:
  using entry = std::pair<std::string, trait>;
  // Entries in the order added; build sorts them by key and groups each key's traits.
  std::vector<entry> exact_;
  std::vector<entry> lowercase_;
  bool sorted_ = true;
  std::map<std::int32_t, std::string> pairs_;
};

}  // namespace kbm_build
