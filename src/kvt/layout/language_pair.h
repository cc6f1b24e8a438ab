#pragma once

#include <string>
#include <tuple>

// Two ISO 639 language codes (UTF-8), compared byte for byte.
struct language_pair {
  std::string first;
  std::string second;

  friend bool operator<(const language_pair& l, const language_pair& r) {
    return std::tie(l.first, l.second) < std::tie(r.first, r.second);
  }
  friend bool operator==(const language_pair& l, const language_pair& r) {
    return l.first == r.first && l.second == r.second;
  }
};
