#pragma once

#include <cstdint>
#include <string>

enum class release_kind : std::uint8_t { alpha = 0, beta = 1, rc = 2, release = 3 };

// A parsed version text "major.minor.patch[-prerelease][+build]".
struct semantic_version {
  explicit semantic_version(std::string version_text);

  std::string text;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
  release_kind kind = release_kind::alpha;
  std::string prerelease_number;  // the pre-release text after its first dot
  std::string prerelease;         // the pre-release text, its first dot included
  std::string build;
  bool valid = false;
  bool stable = true;  // meaningful only when valid
};
