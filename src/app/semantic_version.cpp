#include "app/semantic_version.h"

#include <limits>
#include <optional>
#include <utility>

namespace {

enum class phase { major, minor, patch, prerelease, prerelease_number, build };

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool all_digits(const std::string& text) {
  for (char c : text) {
    if (!is_digit(c)) {
      return false;
    }
  }
  return true;
}

// The decimal value of a text of digits; empty when it does not fit 32 bits.
std::optional<std::uint32_t> decimal(const std::string& digits) {
  std::uint64_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

bool contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

semantic_version::semantic_version(std::string version_text) : text(std::move(version_text)) {
  if (text.empty()) {
    return;
  }
  valid = true;
  std::string major_part;
  std::string minor_part;
  std::string patch_part;
  phase current = phase::major;
  for (char c : text) {
    switch (current) {
      case phase::major:
        if (c == '.') {
          current = phase::minor;
        } else {
          major_part += c;
        }
        break;
      case phase::minor:
        if (c == '.') {
          current = phase::patch;
        } else {
          minor_part += c;
        }
        break;
      case phase::patch:
        if (c == '-') {
          current = phase::prerelease;
        } else if (c == '+' || c == '.') {
          current = phase::build;
        } else {
          patch_part += c;
        }
        break;
      case phase::prerelease:
        if (c == '+') {
          current = phase::build;
        } else {
          prerelease += c;
          if (c == '.') {
            current = phase::prerelease_number;
          } else if (!is_identifier_char(c)) {
            valid = false;
          }
        }
        break;
      case phase::prerelease_number:
        if (c == '+') {
          current = phase::build;
        } else {
          prerelease += c;
          prerelease_number += c;
          if (!is_identifier_char(c)) {
            valid = false;
          }
        }
        break;
      case phase::build:
        build += c;
        if (!is_identifier_char(c)) {
          valid = false;
        }
        break;
    }
  }
  if (!all_digits(major_part) || !all_digits(minor_part) || !all_digits(patch_part)) {
    valid = false;
  }
  if (!valid) {
    return;
  }
  const auto major_value = decimal(major_part);
  const auto minor_value = decimal(minor_part);
  const auto patch_value = decimal(patch_part);
  if (!major_value || !minor_value || !patch_value) {
    valid = false;
    return;
  }
  major = *major_value;
  minor = *minor_value;
  patch = *patch_value;
  if (prerelease.empty()) {
    kind = release_kind::release;
  } else if (contains(prerelease, "alpha")) {
    kind = release_kind::alpha;
  } else if (contains(prerelease, "beta")) {
    kind = release_kind::beta;
  } else if (contains(prerelease, "rc")) {
    kind = release_kind::rc;
  }
  if ((major == 0 && minor == 0 && patch == 0) ||
      (!prerelease_number.empty() && prerelease_number[0] == '0')) {
    valid = false;
  }
  stable = major != 0 && kind == release_kind::release;
}
