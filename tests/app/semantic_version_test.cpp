/*
 * Checks semantic_version parsing: the fields each valid text yields, and that malformed texts
 * come out invalid.
 */
#include "app/semantic_version.h"

#include <gtest/gtest.h>

namespace {

// Empty strings stand for absent parts. stable is expected only for release kinds with a major
// above zero.
struct version_case {
  const char* text;
  std::uint32_t major, minor, patch;
  release_kind kind;
  const char* prerelease;
  const char* prerelease_number;
  const char* build;
  bool stable;
};

constexpr auto alpha = release_kind::alpha;
constexpr auto beta = release_kind::beta;
constexpr auto rc = release_kind::rc;
constexpr auto release = release_kind::release;

// Missing minor or patch numbers become 0, and leading zeros in the core are allowed. A fourth
// number becomes the build, and an unknown tag such as preview counts as alpha. A number is split
// out of the tag only after a dot, and a bare trailing dash gives a plain release.
const version_case version_cases[] = {
    {"2020.2.20.1", 2020, 2, 20, release, "", "", "1", true},
    {"1.2", 1, 2, 0, release, "", "", "", true},
    {"1", 1, 0, 0, release, "", "", "", true},
    {"01.2.3", 1, 2, 3, release, "", "", "", true},
    {"0.2.3", 0, 2, 3, release, "", "", "", false},
    {"1.2.3-beta.2", 1, 2, 3, beta, "beta.2", "2", "", false},
    {"1.2.3-rc1+build-7", 1, 2, 3, rc, "rc1", "", "build-7", false},
    {"1.2.3-alpha", 1, 2, 3, alpha, "alpha", "", "", false},
    {"1.2.3-preview", 1, 2, 3, alpha, "preview", "", "", false},
    {"1.2.3-", 1, 2, 3, release, "", "", "", true},
    {"1.2.3+7", 1, 2, 3, release, "", "", "7", true},
    {"4294967295.0.0", 4294967295u, 0, 0, release, "", "", "", true},
};

// Rejected: a zero version; a prerelease number with a leading zero, equal to zero, or followed by
// a second part; an underscore in the tag; a dot in the build; a non-digit inside or before a
// number; a tag after fewer than three numbers; and a part past 32 bits.
const char* const invalid_texts[] = {
    "",
    "0",
    "0.0.0",
    "1.2.3-beta.02",
    "1.2.3-beta.0",
    "1.2.3-beta.1.2",
    "1.2.3-alpha_1",
    "1.2.3+build.7",
    "1.2a.3",
    "v1.2.3",
    "1-beta",
    "4294967296.0.0",
};

TEST(semantic_version, parses_valid_texts) {
  for (const auto& c : version_cases) {
    SCOPED_TRACE(c.text);
    const semantic_version version(c.text);
    EXPECT_EQ(version.text, c.text);
    EXPECT_TRUE(version.valid);
    EXPECT_EQ(version.major, c.major);
    EXPECT_EQ(version.minor, c.minor);
    EXPECT_EQ(version.patch, c.patch);
    EXPECT_EQ(version.kind, c.kind);
    EXPECT_EQ(version.prerelease, c.prerelease);
    EXPECT_EQ(version.prerelease_number, c.prerelease_number);
    EXPECT_EQ(version.build, c.build);
    EXPECT_EQ(version.stable, c.stable);
  }
}

TEST(semantic_version, rejects_invalid_texts) {
  for (const char* text : invalid_texts) {
    EXPECT_FALSE(semantic_version(text).valid) << text;
  }
}

}  // namespace
