/*
 * Turns a line into the keystrokes one layout types it with, replacing marks the layout lacks, and
 * turns keys back into text; chat_line reduces a line to the letters, digits, spaces and inner
 * marks it keeps.
 */
#include "sentence_keys.h"

#include <array>

#include "base/chars.h"

namespace {

using libkeyboard::keystroke;
using libkeyboard::keystrokes;

constexpr std::uint16_t space_scan = 0x39;

// Marks that stand for one another when a layout lacks some; the first is the plain one.
constexpr std::array<std::u16string_view, 3> stand_ins{
    u"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212",
    u"\"\u00AB\u00BB\u201C\u201D\u201E\u201F\u2033",
    u"'\u2018\u2019\u201A\u201B\u02BC\u2032",
};

// The key of a character the layout types with at most Shift, without a dead key.
std::optional<keystroke> plain_key(const libkeyboard::input_source& source, char16_t c) {
  const auto vk = source.vk_for_char(c);
  // A key that needs a modifier other than Shift, or a dead key, counts as missing.
  if (!vk || (vk->modifiers & ~libkeyboard::kbdshift) != 0 || source.is_dead_key(*vk))
    return std::nullopt;
  return source.scan_for_vk(*vk);
}

// The characters the layout types for `c`: itself, or a stand-in of its group.
std::u16string typed_as(const libkeyboard::input_source& source, char16_t c) {
  if (plain_key(source, c))
    return std::u16string(1, c);
  if (c == u'\u2026')
    return plain_key(source, u'.') ? u"..." : u"";
  // The first mark of the group that the layout types wins, in the group's order; for example, «
  // on the US layout is typed as the plain ".
  for (const std::u16string_view group : stand_ins) {
    if (group.find(c) == std::u16string_view::npos)
      continue;
    for (const char16_t other : group)
      if (plain_key(source, other))
        return std::u16string(1, other);
  }
  return {};
}

}  // namespace

std::optional<typed_line> keys_for_line(const libkeyboard::input_source& source, const std::u16string& line) {
  typed_line typed;
  for (const char16_t c : line) {
    // A run of blanks becomes one space and blanks at the start are dropped; a trailing one is
    // removed after the loop.
    if (base::is_space(c)) {
      if (!typed.text.empty() && typed.text.back() != u' ')
        typed.text += u' ';
      continue;
    }
    const std::u16string as = typed_as(source, c);
    if (as.empty())
      return std::nullopt;
    typed.text += as;
  }
  if (!typed.text.empty() && typed.text.back() == u' ')
    typed.text.pop_back();
  if (typed.text.empty())
    return std::nullopt;
  // Each non-space character here came from typed_as, which gives only characters with a plain
  // key, so every lookup finds one.
  for (const char16_t c : typed.text)
    typed.keys.push_back(c == u' ' ? keystroke{space_scan, 0, 0} : *plain_key(source, c));
  return typed;
}

std::u16string text_on(const libkeyboard::input_source& source, const keystrokes& keys) {
  std::u16string text;
  for (const keystroke& key : keys)
    if (const auto c = source.char_for_scan(key))
      text += *c;
  return text;
}

// Example: "Python-скрипт, да!" becomes "python-скрипт да": the comma and "!" are dropped, and the
// hyphen is kept because it stands between two letters.
std::u16string chat_line(const std::u16string& line) {
  const auto joins_letters = [&](std::size_t i) {
    const bool mark = stand_ins[0].find(line[i]) != std::u16string_view::npos ||
                      stand_ins[2].find(line[i]) != std::u16string_view::npos;
    return mark && i > 0 && i + 1 < line.size() && base::is_letter(line[i - 1]) &&
           base::is_letter(line[i + 1]);
  };
  std::u16string chat;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (base::is_letter(c) || base::is_digit(c))
      chat += base::to_lower(c);
    else if (base::is_space(c))
      chat += u' ';
    else if (joins_letters(i))
      chat += c;
  }
  return chat;
}
