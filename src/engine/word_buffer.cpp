/*
 * Keeps the word being typed in step with key and mouse events, and cuts readings of it into the
 * word and its marks. check_word_end runs before update for each key and announces a word end
 * through the sink. It does so when a breaking key comes down, or when a character that is neither
 * delimiter nor control follows a reading ending in a delimiter. update then applies the key to
 * the state maps and the word, clears both on a mouse press, and clears the word on
 * word_finished_event. word_end_in, marks_of and word_of_reading trim white space, standing dashes
 * and marks.
 */
#include "engine/word_buffer.h"

#include <algorithm>
#include <string_view>

#include "base/chars.h"
#include "engine/actions.h"
#include "keyboard/input_source.h"
#include "os/input.h"

namespace {

constexpr std::uint32_t vk_back = 0x08;
constexpr char16_t carriage_return = u'\r';
constexpr char16_t line_feed = u'\n';

// A set high bit of the 16-bit state counts as held.
bool is_down(std::int16_t state) {
  return (static_cast<std::uint16_t>(state) & 0x8000u) != 0;
}

}  // namespace

std::uint32_t typing_context::fold_vk(std::uint32_t vk) {
  switch (vk) {
    case 0x5B:
    case 0x5C:
      return 0x5B;
    case 0xA0:
    case 0xA1:
      return 0x10;
    case 0xA2:
    case 0xA3:
      return 0x11;
    case 0xA4:
    case 0xA5:
      return 0x12;
    default:
      return vk;
  }
}

bool is_word_delimiter(char16_t c) {
  return c == u'-' || base::is_space(c);
}

bool ends_with_word_delimiter(const std::u16string& text) {
  return !text.empty() && is_word_delimiter(text.back());
}

// "apt-" has '-' last and the letter 't' before it, so it is true; "-" and "1-" are false.
bool is_compound_part(const std::u16string& word) {
  return word.size() >= 2 && word.back() == u'-' && base::is_letter(word[word.size() - 2]);
}

// Trailing white space is skipped first, so "done. " is true; an empty or all-space word without a
// line break or tab is false.
bool ends_sentence_or_line(const std::u16string& word) {
  if (word.find_first_of(u"\r\n\t") != std::u16string::npos)
    return true;
  const auto last = std::find_if_not(word.rbegin(), word.rend(), base::is_space);
  return last != word.rend() && std::u16string_view(u".!?\u2026").find(*last) != std::u16string_view::npos;
}

bool is_control_char(char16_t c) {
  return base::is_control(c);
}

bool is_end_punctuation(char16_t c) {
  return base::is_punct(c) && c != u'-' && c != u'_' && c != u'+';
}

bool is_opening_mark(char16_t c) {
  return std::u16string_view(u"\"'([{\u00AB\u201C\u201E\u2018").find(c) != std::u16string_view::npos;
}

namespace {

bool is_leading_mark(char16_t c) {
  return is_opening_mark(c) || c == u'.' || c == u'\u2026';
}

// Any '-' at or after `end` is one that word_end_in cut off, since it cuts only white space and
// standing dashes.
bool has_standing_dash(const std::u16string& reading, std::size_t end) {
  return reading.find(u'-', end) != std::u16string::npos;
}

}  // namespace

// Trace "x - ": spaces skipped gives 3, the dash run starts at 2 after a space, so end becomes 2,
// then 1, where 'x' stops it. In "a-" the dash follows a letter and stays; "- " returns 1 because
// the dash run reaches the start.
std::size_t word_end_in(const std::u16string& reading) {
  std::size_t end = reading.size();
  for (;;) {
    while (end > 0 && base::is_space(reading[end - 1]))
      --end;
    std::size_t dash = end;
    while (dash > 0 && reading[dash - 1] == u'-')
      --dash;
    if (dash == end || dash == 0 || !base::is_space(reading[dash - 1]))
      return end;
    end = dash;
  }
}

// Closing marks are counted back from the word end; opening marks stop where the closing ones
// begin, so the two never overlap. A '.' counts one full stop, a '…' two: "...when" gives opening
// 3 and ellipsis.
word_marks marks_of(const std::u16string& reading) {
  const std::size_t end = word_end_in(reading);
  word_marks marks;
  while (marks.closing < end && is_end_punctuation(reading[end - 1 - marks.closing]))
    ++marks.closing;
  std::size_t full_stops = 0;
  while (marks.opening < end - marks.closing && is_leading_mark(reading[marks.opening])) {
    const char16_t c = reading[marks.opening];
    full_stops += c == u'.' ? 1 : c == u'\u2026' ? 2 : 0;
    ++marks.opening;
  }
  marks.ellipsis = full_stops >= 2;
  return marks;
}

std::u16string word_of_reading(const std::u16string& reading, const word_marks& most) {
  const word_marks own = marks_of(reading);
  // An ellipsis in the typed reading lets its opening count strip keys that read otherwise here.
  // The end keys stripped are never more than the typed reading's.
  const std::size_t opening = most.ellipsis ? std::max(own.opening, most.opening) : own.opening;
  const std::size_t closing = std::min(own.closing, most.closing);
  const std::size_t end = word_end_in(reading);
  // "..." has 3 closing marks against end 3 and comes back whole; "cat " has no marks and no dash
  // and keeps its trailing space.
  if (opening + closing >= end || (opening == 0 && closing == 0 && !has_standing_dash(reading, end)))
    return reading;
  return reading.substr(opening, end - closing - opening);
}

const std::u16string& typing_context::current_text() const {
  return word.reading(current_source);
}

void typing_context::check_word_end(const event_core::key_event& event, const action_sink& sink) {
  // Set on key-ups too, so the layout follows every key.
  current_source = libkeyboard::get_input_source(event.layout);
  if (!event.is_down())
    return;
  if (event.is_breaking_key()) {
    end_recorded = false;
    event_core::typing::word_finished_event finished;
    sink(&finished);
    return;
  }
  const std::u16string& text = current_text();
  const auto c = current_source ? current_source->char_for_scan(event.scan_keystroke()) : std::nullopt;
  // Example: text "cat " and 'd' down records "cat " and announces the end. With no layout or no
  // character for the key, no end is found.
  if (c && ends_with_word_delimiter(text) && !is_word_delimiter(*c) && !is_control_char(*c)) {
    finished_words.push_back(text);
    if (finished_words.size() > kept_finished_words)
      finished_words.pop_front();
    end_recorded = true;
    event_core::typing::word_finished_event finished;
    sink(&finished);
  }
}

void typing_context::update(const event_core::Event& event) {
  if (const auto* mouse = event_core::exact<event_core::mouse_event>(&event))
    apply_mouse(*mouse);
  else if (const auto* key = event_core::exact<event_core::key_event>(&event))
    apply_key(*key);
  else if (event_core::exact<event_core::typing::word_finished_event>(&event))
    clear_word();
}

void typing_context::apply_key(const event_core::key_event& event) {
  const bool down = event.is_down();
  down_keys[fold_vk(event.vk)] = down;
  raw_down_keys[event.vk] = down;
  current_source = libkeyboard::get_input_source(event.layout);
  if (!down)
    return;
  const auto c = current_source ? current_source->char_for_scan(event.scan_keystroke()) : std::nullopt;
  if (!c)
    return;
  // A line break ends the run of finished words before the key is applied below.
  if (*c == carriage_return || *c == line_feed)
    finished_words.clear();
  // Compared folded, so Backspace pops the last keystroke; an empty word stays empty.
  if (fold_vk(event.vk) == vk_back) {
    if (!word.empty())
      word.pop_back();
  } else if (event.is_breaking_key()) {
    word.clear();
    finished_words.clear();
  } else if (!is_control_char(*c) || is_word_delimiter(*c)) {
    // A control character other than a tab or a line break (Esc gives one) is no text: the application types
    // nothing for it, so it is not part of the word.
    word.push_back(event.scan_keystroke());
  }
}

void typing_context::apply_mouse(const event_core::mouse_event& event) {
  if (event.action != event_core::key_down)
    return;
  word.clear();
  finished_words.clear();
  // A press also re-reads the held keys from the system, dropping any whose release was not seen.
  refresh_key_states(down_keys);
  refresh_key_states(raw_down_keys);
}

void typing_context::clear_word() {
  word.clear();
}

void typing_context::refresh_key_states(key_map& keys) {
  // Only keys marked down are checked. If the system reports a key up, it is cleared. If the key
  // is still down but its folded key is not, the folded entry is set false, inserting it if
  // absent.
  for (auto& [vk, down] : keys) {
    if (!down)
      continue;
    if (!is_down(os::async_key_state(vk)))
      down = false;
    else if (!is_down(os::async_key_state(fold_vk(vk))))
      keys[fold_vk(vk)] = false;
  }
}
