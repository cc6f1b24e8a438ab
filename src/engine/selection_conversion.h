#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/clipboard.h"
#include "engine/late_copy_guard.h"
#include "engine/synthesized_input.h"
#include "keyboard/input_source.h"

// Converting the selected text of the focused application: copy it through the clipboard, re-read each word
// as the next layout types its keys, paste the result over the selection, switch to that layout, and put the
// user's clipboard back. Three steps on the main thread, timers between them, so the application has time to
// answer Ctrl+C and Ctrl+V.

using layout_list = std::vector<libkeyboard::input_source_ptr>;

// The wide-character space class.
bool is_space_char(char16_t c);

// A tokenizer function: runs of non-space characters come out whole, space characters one per token. With
// keep_empty, empty tokens mark the places before a leading space, between two spaces and after a trailing
// one ("ab  cd" gives "ab", " ", "", " ", "cd").
class space_keeping_separator {
 public:
  explicit space_keeping_separator(bool keep_empty) : keep_empty_(keep_empty) {}

  void reset() { output_done_ = false; }

  template <class Iterator, class Token>
  bool operator()(Iterator& next, Iterator end, Token& token) {
    token = Token();
    if (next == end) {
      if (!keep_empty_ || output_done_)
        return false;
      output_done_ = true;
      return true;
    }
    if (is_space_char(*next)) {
      if (keep_empty_ && !output_done_) {
        output_done_ = true;
        return true;
      }
      token.assign(next, next + 1);
      ++next;
      output_done_ = false;
      return true;
    }
    const Iterator start = next;
    while (next != end && !is_space_char(*next))
      ++next;
    token.assign(start, next);
    output_done_ = true;
    return true;
  }

 private:
  bool keep_empty_;
  bool output_done_ = false;
};

// The last layout in list order that can type the token (trimmed of spaces); empty when none can.
libkeyboard::input_source_ptr source_layout_of(const std::u16string& token, const layout_list& layouts);

// Each word as the layout after its own one types the same keys; spaces and words no layout can type stay.
// The target is the one layout every converted word went to; empty when none was converted or they differ.
std::pair<std::u16string, libkeyboard::input_source_ptr> convert_selection_text(const std::u16string& text,
                                                                                const layout_list& layouts);

// The selection was copied and its conversion put on the clipboard: the engine asks for the paste, with the
// switch from `from` to `to` when both are given.
struct selection_converted_event final : event_core::Event {
  libkeyboard::input_source_ptr from;
  libkeyboard::input_source_ptr to;
  sysutil::key_map key_state;
};

// The selection conversion's copy came back with nothing: the application answered it with no change of the
// clipboard in time, so nothing was selected.
struct nothing_selected_event final : event_core::Event {};

// Step 1, in the executor: save the user's clipboard, empty it, copy the selection, and schedule step 2.
// Nothing is done while the clipboard cannot be read or holds what cannot be put back, so the user's content
// is never lost. The guard, which must outlive the steps, watches for the copy's late answer.
void start_selection_conversion(const change_selection_layout& action,
                                const sysutil::key_map& engine_keys,
                                late_copy_guard& late_copies,
                                std::function<bool(const event_core::Event*)> sink);

// Step 2: convert what was copied, put it on the clipboard, tell the sink so (the paste goes out through the
// executor, as paste_selection), and schedule step 3. A clipboard still as step 1 left it (its sequence
// number unchanged) is told to the sink as nothing selected.
struct convert_selection_deferred {
  layout_list layouts;
  libkeyboard::input_source_ptr current;
  sysutil::key_map key_state;
  sysutil::clipboard_contents saved;
  std::uint32_t emptied_sequence = 0;
  late_copy_guard* late_copies;
  std::function<bool(const event_core::Event*)> sink;

  void operator()() const;
};

// Pastes over the selection, the layout switch in the same batch.
void paste_selection(const paste_selection_action& action);

// Step 3: the user's clipboard back, and the guard told when the copy went unanswered.
struct restore_clipboard_deferred {
  sysutil::clipboard_contents saved;
  late_copy_guard* late_copies;

  void operator()() const;
};
