/*
 * Builds order-free pair names for word files from two codes or from a model pair text.
 */
#include "kvt/layout/pair_key.h"

namespace {

bool is_language_code(const std::string& code) {
  if (code.size() < 2 || code.size() > 3)
    return false;
  for (char c : code)
    if (c < 'a' || c > 'z')
      return false;
  return true;
}

}  // namespace

std::string pair_key(const std::string& x, const std::string& y) {
  // Example: ("en","ru") and ("ru","en") both give "ru-en".
  return x > y ? x + "-" + y : y + "-" + x;
}

std::optional<std::string> pair_key_of_text(const std::string& text) {
  const std::size_t dash = text.find('-');
  // A text with no dash or with a second dash, as in "en-us-ru", gives none.
  if (dash == std::string::npos || text.find('-', dash + 1) != std::string::npos)
    return std::nullopt;
  const std::string first = text.substr(0, dash);
  const std::string second = text.substr(dash + 1);
  if (!is_language_code(first) || !is_language_code(second))
    return std::nullopt;
  return pair_key(first, second);
}
