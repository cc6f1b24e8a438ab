#pragma once

#include <optional>
#include <string>

// The name of a language pair whatever its order: the greater code (byte-wise), "-", the other.
std::string pair_key(const std::string& x, const std::string& y);

// The pair key of a model pair text "xx-yy". The key names a word file, so both codes must be 2 or 3
// lower-case ASCII letters; any other text gives none.
std::optional<std::string> pair_key_of_text(const std::string& text);
