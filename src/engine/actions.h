#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/caret.h"
#include "engine/clipboard.h"
#include "engine/events.h"
#include "os/handles.h"

namespace libkeyboard {
class input_source;
}

// Base of every action. Actions leave the engine through the action sink, are performed, and come back to the
// engine as events.
struct Action : event_core::Event {
 protected:
  Action() = default;
};

struct toggle_smarttype_action final : Action {
  toggle_smarttype_action(std::optional<bool> auto_switching_value, std::optional<bool> singleshift_value)
      : auto_switching(auto_switching_value), singleshift(singleshift_value) {}

  std::optional<bool> auto_switching;
  std::optional<bool> singleshift;
};

struct switch_layout_action final : Action {
  switch_layout_action(os::hkl from_layout, os::hkl to_layout) : from(from_layout), to(to_layout) {}

  os::hkl from;
  os::hkl to;
};

// A key of the user's that a fix swallowed and sends after the retyped text: an Enter or Tab whose press had
// not reached the application, pressed and released again, or the release of a key whose press it saw.
struct swallowed_key {
  enum class resend { nothing, release, press_and_release };

  std::uint32_t vk = 0;
  resend what = resend::nothing;
};

// Erase `typed` (one Backspace per UTF-16 unit), switch from `from` to `to`, type `replacement`, then send
// `key_after`.
struct fix_mistyped_layout_action final : Action {
  // What `kind` tells of the decision.
  static constexpr std::int32_t decided_on_word = 0;
  static constexpr std::int32_t decided_from_context = 1;

  fix_mistyped_layout_action(std::u16string typed_text,
                             std::u16string replacement_text,
                             os::hkl from_layout,
                             os::hkl to_layout)
      : typed(std::move(typed_text)),
        replacement(std::move(replacement_text)),
        from(from_layout),
        to(to_layout) {}

  std::u16string typed;
  std::u16string replacement;
  os::hkl from;
  os::hkl to;
  std::int32_t kind = decided_on_word;
  bool phrase = false;
  swallowed_key key_after;
};

// Converts the word typed by hand: sends `key_before`, erases `typed`, switches from `from` to `to` and types
// `replacement`.
struct change_last_word_layout final : Action {
  // The release of the key that asked for the conversion: its press reached the application and its release
  // is swallowed, so the application gets a release before the conversion's own input.
  swallowed_key key_before;
  std::u16string typed;
  std::u16string replacement;
  os::hkl from;
  os::hkl to;
  bool auto_fixed = false;
};

// Converts the selected text (selection_conversion.h), after sending `key_before` as above.
struct change_selection_layout final : Action {
  swallowed_key key_before;
  std::vector<std::shared_ptr<libkeyboard::input_source>> layouts;
  std::shared_ptr<libkeyboard::input_source> current;
};

// Pastes the clipboard over the selection, switching from `from` to `to` in the same batch when both are
// given; the modifiers `key_state` holds down are released around it.
struct paste_selection_action final : Action {
  std::shared_ptr<libkeyboard::input_source> from;
  std::shared_ptr<libkeyboard::input_source> to;
  std::map<std::uint32_t, bool> key_state;
};

struct RequestSwitchOnSingleshift final : Action {
  std::int64_t delay_ms = 0;
};

struct TrySwitchOnSingleshift final : Action {};

namespace event_core {

namespace context {

// Ends a context capture: undoes its selection when asked, switches the layout when both layouts are given,
// and presses the keys held back again, each as the key it was.
struct restore_cursor_action final : Action {
  restore_cursor_action(std::vector<key_event> held_keys, bool select_back_first)
      : select_back(select_back_first), keys(std::move(held_keys)) {}

  bool select_back;
  // Where the caret was before the capture's selection: a caret still there selected nothing (the text's
  // start), and there is nothing to undo.
  std::optional<caret_position> caret_before_selection;
  std::vector<key_event> keys;
  std::shared_ptr<libkeyboard::input_source> from;
  std::shared_ptr<libkeyboard::input_source> to;
};

struct check_selection_action final : Action {};

struct copy_context_action final : Action {};

// Puts the user's clipboard back; with a sequence number, only while the clipboard still has it, that is
// still holds what the change seen then put there.
struct restore_clipboard_action final : Action {
  explicit restore_clipboard_action(sysutil::clipboard_contents saved,
                                    std::optional<std::uint32_t> at_sequence = std::nullopt)
      : contents(std::move(saved)), only_at_sequence(at_sequence) {}

  sysutil::clipboard_contents contents;
  std::optional<std::uint32_t> only_at_sequence;
};

}  // namespace context

namespace hooks {

// Bit 0x01 re-installs the keyboard hook, bit 0x10 the mouse hook; 0 re-installs nothing.
struct restore_hook_action final : Action {
  static constexpr std::uint8_t keyboard = 0x01;
  static constexpr std::uint8_t mouse = 0x10;

  std::uint8_t flags = 0;
};

}  // namespace hooks

namespace typing {

// The word being typed has ended.
struct word_finished_event final : Action {};

}  // namespace typing

}  // namespace event_core
