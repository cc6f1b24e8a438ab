#include <algorithm>

#include "engine/synthesized_input.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "kvt/layout/layout_classifier.h"
#include "os/keys.h"

namespace {

constexpr std::int64_t ns_per_ms = 1000000;
// A tap begins only after this long without a key event.
constexpr std::int64_t quiet_before_tap_ms = 100;
// Measured from the first tap's release: the second press must come within the first, its release within the
// second.
constexpr std::int64_t second_press_within_ns = 300 * ns_per_ms;
constexpr std::int64_t second_release_within_ns = 750 * ns_per_ms;

bool is_shift_key(std::uint32_t vk) {
  return vk == os::vk_shift || vk == os::vk_lshift || vk == os::vk_rshift;
}

bool ends_with_line_or_field_break(const std::u16string& text) {
  return !text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u'\t');
}

}  // namespace

bool typing_engine::left_control_rule(const event_core::key_event& event) const {
  return singleshift_state == ::singleshift_state::switched && event.vk == os::vk_lcontrol;
}

void typing_engine::note_keys_down_before_tap() {
  down_before_tap.clear();
  for (const auto& [vk, down] : word_buffer.raw_down_keys)
    if (down && !is_shift_key(vk))
      down_before_tap.push_back(vk);
}

void typing_engine::advance_singleshift(const event_core::key_event& event) {
  using state = ::singleshift_state;
  const std::int64_t t = event.timestamp;
  const bool release_of_tap_key = !event.is_down() && event.vk == shift_vk;
  const auto rest = [&] {
    singleshift_state = state::idle;
    last_key_time = t;
  };
  if (singleshift_state != state::idle && singleshift_state != state::double_shift && !event.is_down()) {
    // The release of a key pressed before the tap began is no typing: it leaves the tap as it is.
    const auto pressed_before = std::find(down_before_tap.begin(), down_before_tap.end(), event.vk);
    if (pressed_before != down_before_tap.end()) {
      down_before_tap.erase(pressed_before);
      return;
    }
  }
  if (singleshift_state == state::switched) {
    already_switched = true;
    singleshift_state = state::shift_tapped;
  }
  switch (singleshift_state) {
    case state::idle:
    case state::double_shift:
      if (event.is_down() && is_shift_key(event.vk) &&
          (t - last_key_time) / ns_per_ms > quiet_before_tap_ms) {
        singleshift_state = state::shift_down;
        shift_vk = event.vk;
        note_keys_down_before_tap();
      } else {
        rest();
      }
      already_switched = false;
      break;
    case state::shift_down:
      if (release_of_tap_key) {
        singleshift_state = state::shift_tapped;
        shift_release_time = t;
      } else {
        rest();
      }
      break;
    case state::shift_tapped:
      if (t - shift_release_time >= second_press_within_ns) {
        singleshift_state = state::shift_down;
        already_switched = false;
      } else if (event.is_down() && event.vk == shift_vk) {
        singleshift_state = state::second_shift_down;
      } else {
        rest();
      }
      break;
    case state::second_shift_down:
      if (release_of_tap_key && t - shift_release_time < second_release_within_ns)
        singleshift_state = state::double_shift;
      else
        rest();
      break;
    case state::switched:
      break;
  }
}

std::optional<bool> typing_engine::steer_by_hand(const event_core::key_event& event,
                                                 const action_sink& sink) {
  advance_singleshift(event);
  const bool double_shift =
      singleshift_state == ::singleshift_state::double_shift && app_kind != app_rules::game;
  const bool pause = !event.is_down() && event.vk == os::vk_pause;

  const auto next = next_input_source(word_buffer.current_source, word_buffer.layouts);
  if (!next)
    return true;

  if (singleshift_enabled && singleshift_state == ::singleshift_state::shift_tapped &&
      app_rules::singleshift_allowed(event.pid)) {
    RequestSwitchOnSingleshift request;
    request.delay_ms = 0;
    sink(&request);
  }

  if (!double_shift && !pause)
    return std::nullopt;
  // A password is never retyped, nor copied for a conversion.
  if (password_field)
    return true;
  // With either flag set the machine is not at a tap, so no SingleShift switch came between: the word still
  // reads as it did before the request.
  const std::u16string current_text = word_buffer.word.reading(word_buffer.current_source);
  const std::u16string next_text = word_buffer.word.reading(next);
  return convert_manually(event, current_text, next_text, next, sink);
}

bool typing_engine::convert_manually(const event_core::key_event& event,
                                     const std::u16string& current_text,
                                     const std::u16string& next_text,
                                     const std::shared_ptr<libkeyboard::input_source>& next,
                                     const action_sink& sink) {
  if (ends_with_line_or_field_break(current_text)) {
    phrase_mode = false;
    word_buffer.word.clear();
    return true;
  }

  // The key's press reached the application and its release is swallowed: the application gets a release
  // before the conversion's own input.
  sysutil::win_input_builder release;
  release.key_up(static_cast<std::uint16_t>(event.vk));
  release.send();

  if (!current_text.empty() && !next_text.empty()) {
    manual_converted = true;
    const auto current = word_buffer.current_source;
    change_last_word_layout conversion;
    if (already_switched) {
      conversion.typed = next_text;
      conversion.replacement = current_text;
      conversion.from = conversion.to = current->hkl();
    } else {
      conversion.typed = current_text;
      conversion.replacement = next_text;
      conversion.from = current->hkl();
      conversion.to = next->hkl();
    }
    conversion.auto_fixed = auto_fixed;
    sink(&conversion);
    // The layout the conversion leaves active reads the word's next keys, also over an earlier automatic
    // correction's target.
    const auto target = already_switched ? current : next;
    word_buffer.current_source = target;
    switched_to = target;
    singleshift_state = ::singleshift_state::idle;
    phrase_pending = false;
    phrase_mode = false;
    phrase.clear();
    sentence.forget();
  } else {
    change_selection_layout conversion;
    conversion.layouts = word_buffer.layouts;
    conversion.current = word_buffer.current_source;
    sink(&conversion);
  }
  return false;
}

void typing_engine::undo_by_backspace(const event_core::key_event& event,
                                      const std::u16string& current_text,
                                      const std::shared_ptr<libkeyboard::input_source>& other,
                                      const language_pair& languages,
                                      LayoutClassifier& classifier,
                                      const action_sink& sink) {
  if (!event.is_down() || event.vk != os::vk_back || !other || !word_buffer.current_source)
    return;
  if (!current_text.empty() || !auto_fixed || !classifier.should_learn(last_fixed_text, languages))
    return;
  manual_converted = true;
  undone_by_backspace = true;
  auto_fixed = false;
  const switch_layout_action back(word_buffer.current_source->hkl(), other->hkl());
  sink(&back);
  word_buffer.current_source = other;
  switched_to = other;
}

void typing_engine::on_try_switch_on_singleshift(const action_sink& sink) {
  if (singleshift_state == ::singleshift_state::double_shift)
    return;
  const auto next = next_input_source(word_buffer.current_source, word_buffer.layouts);
  if (!next)
    return;
  switch_layout_action action(word_buffer.current_source->hkl(), next->hkl());
  sink(&action);
  word_buffer.current_source = next;
  switched_to = next;
  set_context_state(context_state::idle);
  singleshift_state = ::singleshift_state::switched;
}
