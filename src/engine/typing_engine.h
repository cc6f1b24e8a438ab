#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_sink.h"
#include "engine/actions.h"
#include "engine/app_rules.h"
#include "engine/caret_memory.h"
#include "engine/context_tracker.h"
#include "engine/correction/pending_fix.h"
#include "engine/correction/word_readings.h"
#include "engine/events.h"
#include "engine/forget_table.h"
#include "engine/hook_watchdog.h"
#include "engine/left_memory.h"
#include "engine/phrase_memory.h"
#include "engine/sentence_memory.h"
#include "engine/shift_tap.h"
#include "engine/word_buffer.h"
#include "engine/word_fix_state.h"
#include "keyboard/keystroke.h"
#include "keyboard/layout_service.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;
struct nothing_selected_event;
struct selection_converted_event;

// The key that asks for a correction decision: a key-down of Enter or Tab, or the release of another key
// that types a character.
struct decision_key {
  std::uint32_t vk = 0;
  bool down = false;
  // Enter or Tab.
  bool field_key = false;
  bool tab = false;
};

// Everything the engine remembers between two events, in parts that each own their state and forget it in
// one call; forgotten_after (forget_table.h) tells which parts each event forgets. One instance, used only on
// the main thread; every event and every performed action reaches it through process_event.
class typing_engine {
 public:
  typing_engine() = default;

  // Runs the engine's steps for one event; for a key event true passes the key on and false swallows it.
  bool process_event(const event_core::Event* event, LayoutClassifier& classifier, action_sink sink);

  // Around a context capture the engine may hold back a key it has seen (the hook then hands it keys as
  // they come, hooks::held_keys::take_in_arrival_order); it holds one back now.
  bool may_hold_keys_back() const;
  bool holds_a_key_back() const { return !captured_keys.empty(); }

  // The predicates lent to the context machine.
  bool is_key_down(std::uint32_t vk) const;
  bool word_is_empty() const;
  bool key_types_text(std::uint32_t vk) const;

  // The word being typed, the key states and the focus of the last key, for the executor.
  const typing_context& typing() const { return word_buffer; }
  // The context machine, for the clipboard listener.
  const context_tracker& context_machine() const { return context; }
  // The guard of late copy answers, which the selection conversion's copy borrows too.
  late_copy_guard& late_copies() { return context.late_copies; }
  // Read-only views of the parts of the memory.
  const phrase_memory& waiting_phrase() const { return phrase; }
  const word_fix_state& word_fix() const { return fix_state; }
  const hand_correction& correction_by_hand() const { return by_hand; }
  singleshift_state shift_tap_state() const { return shift_tap.state(); }
  const std::shared_ptr<libkeyboard::input_source>& layout_switched_to() const { return switched_to; }
  bool auto_switching() const { return autoswitch_enabled; }
  bool singleshift_switching() const { return singleshift_enabled; }

 private:
  // The application verdict, the handler chosen by the event's exact type, and the automatic-correction
  // switch.
  bool handle_event(const event_core::Event& event, LayoutClassifier& classifier, const action_sink& sink);
  // Forgets what forgotten_after(event) names.
  void forget_after(forgetting_event event);
  // The layout that reads the word's next keys is `layout`, which the engine's own input switched to.
  void switch_layout_to(const libkeyboard::input_source_ptr& layout);
  // Automatic switching is off, or the focused application or field is one the engine leaves alone.
  bool turned_away() const { return !autoswitch_enabled || excluded || password_field; }

  // Another window took the focus: the word and the sentence end, kept to be taken up again.
  void leave_focus();
  // A key in another window or process than the last one ends the word and the phrase; the first key after
  // the focus came back takes up what it left when the caret is where it was.
  void note_focus(const event_core::key_event& event);
  // The layouts of a fix that a key takes back, the one it went to and the one the word was typed in.
  struct undone_fix {
    libkeyboard::input_source_ptr fixed_in;
    libkeyboard::input_source_ptr typed_in;
  };
  // Ctrl+Z of the fix of the word being typed.
  std::optional<undone_fix> fix_undone_by(const event_core::key_event& event) const;
  void take_back_fix(const undone_fix& undone, const action_sink& sink);
  void on_toggle_smarttype(const toggle_smarttype_action& action);
  void on_mouse_event(const event_core::mouse_event& event);
  bool on_key_event(const event_core::key_event& event,
                    LayoutClassifier& classifier,
                    const action_sink& sink);
  void on_fix_performed(const fix_mistyped_layout_action& action);
  void on_word_finished(const LayoutClassifier& classifier);
  void note_finished_word();
  void on_try_switch_on_singleshift(const action_sink& sink);
  // The selection conversion's copy was converted: its paste goes out as an action.
  void on_selection_converted(const selection_converted_event& event, const action_sink& sink);
  // The selection conversion's copy found nothing selected: the last word's conversion waiting for it goes
  // out.
  void on_nothing_selected(const action_sink& sink);

  // SingleShift and manual conversion, the key handler's first steps. The Left-Control rule: true when the
  // key is passed at once, while the SingleShift switch holds.
  bool left_control_rule(const event_core::key_event& event) const;
  // The Shift-tap machine, then the next layout, the SingleShift request and the manual conversion: the key
  // handler's answer when one of them ends it, empty when the automatic decision goes on.
  std::optional<bool> steer_by_hand(const event_core::key_event& event, const action_sink& sink);
  bool convert_manually(const event_core::key_event& event,
                        const std::u16string& current_text,
                        const std::u16string& next_text,
                        const std::shared_ptr<libkeyboard::input_source>& next,
                        const action_sink& sink);
  // Erasing a corrected word with Backspace switches back to the layout it was typed in.
  void undo_by_backspace(const event_core::key_event& event,
                         const std::u16string& current_text,
                         const std::shared_ptr<libkeyboard::input_source>& other,
                         const language_pair& languages,
                         LayoutClassifier& classifier,
                         const action_sink& sink);
  void check_learning(LayoutClassifier& classifier);
  void finish_context_capture(const event_core::Event& event, const action_sink& sink);
  void record_captured_key(const event_core::Event& event, bool& result);

  // The automatic correction decision, after the Shift-tap steps of the key handler.
  void update_field_hint(const event_core::key_event& event);
  bool take_language_pair(LayoutClassifier& classifier);
  word_readings read_word() const;
  void track_corrected_word(const event_core::key_event& event, const word_readings& word);
  // The blocking rules, then the correction rules in their order, then the emission of the fix they settled.
  bool decide_correction(const decision_key& key,
                         const word_readings& word,
                         LayoutClassifier& classifier,
                         const action_sink& sink);
  // A context text that only the other layout types: the word is fixed at once.
  bool apply_context_rule(const decision_key& key, const word_readings& word, const action_sink& sink);
  // The phrase state and the end of the word's decisions, as the correction rules left them.
  void take_decision_memory(const pending_fix& fix);
  bool emit_fix(const decision_key& key, const pending_fix& fix, const action_sink& sink);
  // Emits the fix; true when it came back performed.
  bool send_fix(const fix_mistyped_layout_action& action, const action_sink& sink);

  typing_context word_buffer;
  hook_watchdog watchdog;
  context_tracker context;
  phrase_memory phrase;
  word_fix_state fix_state;
  hand_correction by_hand;
  shift_tap_machine shift_tap;
  // What the engine remembers of the sentence beyond the phrase.
  sentence_memory sentence;
  // The layout the engine's own input switched to last, which the system may report only after later keys.
  std::shared_ptr<libkeyboard::input_source> switched_to;
  layout_pair pair;
  std::int32_t app_kind = app_rules::ordinary;
  bool field_hint = false;
  bool autoswitch_enabled = true;
  bool singleshift_enabled = true;
  bool excluded = false;
  // The last key went to a password field, which the engine leaves alone: no automatic correction, no context
  // capture, no conversion.
  bool password_field = false;
  // The readings of the keys of the word that ended last, in its layout and the pair's other one.
  std::u16string finished_shown_text;
  std::u16string finished_other_text;
  // A manual conversion of the last word, asked for while the engine cannot know that the application kept
  // the caret at the word's end with nothing selected: it waits for the selection conversion's copy to find
  // nothing selected, and any key, click or focus change before that drops it. The layout is the one the
  // conversion leaves active.
  struct awaited_word_conversion {
    change_last_word_layout action;
    libkeyboard::input_source_ptr layout;
  };
  std::optional<awaited_word_conversion> awaited_word;
  // The letter that began the context capture running now, held back until it ends.
  std::vector<event_core::key_event> captured_keys;
  caret_memory carets;
  // What the engine remembered when the focus left, until the next key.
  std::optional<left_memory> left_focus;
  // The next word is the rest of one whose start the engine no longer knows: it is left as typed.
  bool rest_left_as_typed = false;
  // Counts the fixes that came back performed, so the key handler can tell a fix the target refused.
  std::uint64_t fixes_performed = 0;
};

// The entry after `source` in `layouts`, wrapping from the last to the first; empty when `source` is not
// there.
std::shared_ptr<libkeyboard::input_source> next_input_source(
    const std::shared_ptr<libkeyboard::input_source>& source,
    const std::vector<std::shared_ptr<libkeyboard::input_source>>& layouts);

// True when one of the text's units is a letter.
bool has_letter(const std::u16string& text);
