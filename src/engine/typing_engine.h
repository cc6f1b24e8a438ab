#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action_sink.h"
#include "engine/actions.h"
#include "engine/app_rules.h"
#include "engine/context_tracker.h"
#include "engine/events.h"
#include "engine/hook_watchdog.h"
#include "engine/sentence_language.h"
#include "engine/word_buffer.h"
#include "keyboard/keystroke.h"
#include "keyboard/layout_service.h"
#include "kvt/layout/language_pair.h"

class LayoutClassifier;

// The word of one correction decision read through the layouts of the language pair: the current layout and
// the pair's other member, the pair's first and second layouts, and their languages.
struct word_readings {
  std::shared_ptr<libkeyboard::input_source> current;
  std::shared_ptr<libkeyboard::input_source> other;
  std::shared_ptr<libkeyboard::input_source> first;
  std::shared_ptr<libkeyboard::input_source> second;
  std::u16string current_text;
  std::u16string other_text;
  std::string lang1;
  std::string lang2;

  const std::u16string& first_text() const { return first == current ? current_text : other_text; }
  const std::u16string& second_text() const { return second == current ? current_text : other_text; }
};

// The Shift-tap machine of SingleShift and double-Shift conversion.
enum class singleshift_state : std::int32_t {
  idle = 0,
  shift_down = 1,
  shift_tapped = 2,
  switched = 3,
  second_shift_down = 4,
  double_shift = 5,
};

// Everything the engine remembers between two events. One instance, used only on the main thread; every event
// and every performed action reaches it through process_event.
class typing_engine {
 public:
  typing_engine() = default;

  // Runs the engine's steps for one event; for a key event true passes the key on and false swallows it.
  bool process_event(const event_core::Event* event, LayoutClassifier& classifier, action_sink sink);
  // The application verdict, the handler chosen by the event's exact type, and the automatic-correction
  // switch.
  bool handle_event(const event_core::Event& event, LayoutClassifier& classifier, const action_sink& sink);

  void reset_fix_state();
  void clear_context_text();

  // The predicates lent to the context machine.
  bool is_key_down(std::uint32_t vk) const;
  bool word_is_empty() const;
  bool key_types_text(std::uint32_t vk) const;

  typing_context word_buffer;
  hook_watchdog watchdog;
  context_tracker context;
  std::int32_t app_kind = app_rules::ordinary;
  ::singleshift_state singleshift_state = ::singleshift_state::idle;
  std::uint32_t shift_vk = 0;
  std::int64_t shift_release_time = 0;
  std::int64_t last_key_time = 0;
  bool already_switched = false;
  // The keys other than Shift that were down when the tap began; their releases do not break it.
  std::vector<std::uint32_t> down_before_tap;
  bool field_hint = false;
  bool word_done = false;
  bool auto_fixed = false;
  bool manual_converted = false;
  bool undone_by_backspace = false;
  bool autoswitch_enabled = true;
  bool excluded = false;
  bool singleshift_enabled = true;
  layout_pair pair;
  std::shared_ptr<libkeyboard::input_source> switched_to;
  bool phrase_pending = false;
  bool phrase_mode = false;
  std::u16string last_fixed_text;
  std::u16string phrase;
  // The words on the screen right before the phrase, since the start of the line or sentence, that were
  // left as `lead_layout` typed them although short: a later word that is switched takes them along when
  // they read better in its layout ("Z nj; gjplhfdkz" is "Я тож поздравляю").
  std::u16string lead;
  std::shared_ptr<libkeyboard::input_source> lead_layout;
  ::sentence_language sentence;
  // The pair's other reading of the keys of the word that ended last.
  std::u16string finished_other_text;
  // The words of the sentence so far left as `settled_layout` typed them, since its start or the last fix.
  std::int32_t settled_words = 0;
  std::shared_ptr<libkeyboard::input_source> settled_layout;
  // The layout that the sentence's last automatic fix switched to; a word typed in the other one after it was
  // typed there by the user's own choice.
  std::shared_ptr<libkeyboard::input_source> sentence_fix_layout;
  // The layout active when the last word was ended by a key with no text of its own (the layout hotkey among
  // them), until the next word ends: a word typed in the other layout after it was typed there by the user's
  // own switch.
  std::shared_ptr<libkeyboard::input_source> layout_before_break;
  // The letter that began the context capture running now, held back until it ends.
  std::vector<event_core::key_event> captured_keys;

 private:
  void set_context_state(context_state state);

  void on_toggle_smarttype(const toggle_smarttype_action& action);
  void on_mouse_event(const event_core::mouse_event& event);
  bool on_key_event(const event_core::key_event& event,
                    LayoutClassifier& classifier,
                    const action_sink& sink);
  void on_fix_performed(const fix_mistyped_layout_action& action);
  void on_word_finished(const LayoutClassifier& classifier);
  void update_lead(const std::u16string* finished);
  bool is_sign_of_a_letter(const std::u16string& word) const;
  void note_finished_word();
  void update_sentence(const std::u16string* finished, const LayoutClassifier& classifier);
  void update_settled(const std::u16string* finished);
  void on_try_switch_on_singleshift(const action_sink& sink);

  // SingleShift and manual conversion, the key handler's first steps. The Left-Control rule: true when the
  // key is passed at once, while the SingleShift switch holds.
  bool left_control_rule(const event_core::key_event& event) const;
  // The Shift-tap machine, then the next layout, the SingleShift request and the manual conversion: the key
  // handler's answer when one of them ends it, empty when the automatic decision goes on.
  std::optional<bool> steer_by_hand(const event_core::key_event& event, const action_sink& sink);
  void advance_singleshift(const event_core::key_event& event);
  void note_keys_down_before_tap();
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
  struct pending_fix;
  void update_field_hint(const event_core::key_event& event);
  void note_focus(const event_core::key_event& event);
  bool take_language_pair(LayoutClassifier& classifier);
  word_readings read_word() const;
  void track_corrected_word(const event_core::key_event& event, const word_readings& word);
  bool decide_correction(const event_core::key_event& event,
                         const word_readings& word,
                         LayoutClassifier& classifier,
                         const action_sink& sink);
  bool apply_context_rule(const event_core::key_event& event,
                          const word_readings& word,
                          const action_sink& sink);
  // The password rules and the classifier's verdict, the word judged without `typed_marks`, the marks of the
  // reading on the screen; true when the verdict decided the word's layout.
  bool judge_word(const event_core::key_event& event,
                  const word_readings& word,
                  const word_marks& typed_marks,
                  bool end_of_word,
                  bool compound_part,
                  const LayoutClassifier& classifier,
                  pending_fix& fix);
  void follow_decided_word(const word_readings& word, const LayoutClassifier& classifier, pending_fix& fix);
  void apply_phrase_rule(const word_readings& word, const LayoutClassifier& classifier, pending_fix& fix);
  void apply_lead_rule(const word_readings& word, const LayoutClassifier& classifier, pending_fix& fix) const;
  void apply_sentence_rule(const word_readings& word, pending_fix& fix);
  void apply_settled_rule(const word_readings& word,
                          const LayoutClassifier& classifier,
                          bool end_of_word,
                          pending_fix& fix) const;
  void apply_end_sign_rule(const word_readings& word,
                           const word_marks& typed_marks,
                           const LayoutClassifier& classifier,
                           pending_fix& fix) const;
  void apply_foreign_word_rule(const word_readings& word,
                               const word_marks& typed_marks,
                               bool compound_part,
                               const LayoutClassifier& classifier,
                               pending_fix& fix);
  void apply_capitalisation_rule(const word_readings& word,
                                 const LayoutClassifier& classifier,
                                 pending_fix& fix);
  bool emit_fix(const event_core::key_event& event, pending_fix& fix, const action_sink& sink);
  // Emits the fix; true when it came back performed.
  bool send_fix(const fix_mistyped_layout_action& action, const action_sink& sink);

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
