#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/action_sink.h"
#include "engine/caret.h"
#include "engine/events.h"
#include "engine/late_copy_guard.h"

enum class context_state : std::int32_t {
  disabled = 0,
  idle = 1,
  cursor_moved = 2,
  checking_selection = 3,
  copying_context = 4,
  context_captured = 5,
  no_context = 6,
};

namespace event_core::context {

// The selection check saved the user's clipboard, to be put back when the capture ends.
struct clipboard_saved_event final : Event {
  explicit clipboard_saved_event(sysutil::clipboard_contents saved) : contents(std::move(saved)) {}
  sysutil::clipboard_contents contents;
};

// The context copy selected the character before the caret with Shift+Left; before that the caret was at
// `before` (empty when the focused control shows no caret the system knows of).
struct context_selected_event final : Event {
  explicit context_selected_event(std::optional<caret_position> caret) : before(std::move(caret)) {}
  std::optional<caret_position> before;
};

// The clipboard cannot be read now (another program keeps it open) or holds what cannot be put back: the
// selection check leaves the clipboard alone, so the user's content there is never replaced.
struct clipboard_not_borrowed_event final : Event {};

// Another program than this one changed the clipboard, while the machine waits for no copy but may still see
// a late answer to one (see late_copy_guard): a window of the process wrote it, the clipboard had the
// sequence number when the change was seen, and held the contents (absent when they cannot be kept).
struct clipboard_changed_late_event final : Event {
  clipboard_changed_late_event(std::uint32_t writer,
                               std::uint32_t sequence,
                               std::optional<sysutil::clipboard_contents> left)
      : writer_process(writer), clipboard_sequence(sequence), contents(std::move(left)) {}
  std::uint32_t writer_process;
  std::uint32_t clipboard_sequence;
  std::optional<sysutil::clipboard_contents> contents;
};

}  // namespace event_core::context

// The selection and clipboard context machine: after the cursor moves it learns, through the clipboard, the
// text before the cursor.
struct context_tracker {
  using key_predicate = std::function<bool(std::uint32_t vk)>;
  using word_predicate = std::function<bool()>;

  void on_event(const event_core::Event& event,
                const key_predicate& is_key_down,
                const word_predicate& word_is_empty,
                const key_predicate& key_types_text,
                const action_sink& sink);

  // Shift, Alt or Ctrl held (the Windows keys do not count).
  static bool modifier_held(const key_predicate& is_key_down);

  // True while a change of the clipboard is the machine's business: in the two copying states, and while a
  // late answer to a copy may still replace the user's clipboard.
  bool wants_clipboard_changes() const;

  // Moves to `next`; the captured text is dropped.
  void enter(context_state next);
  // Ends a finished capture: its text is dropped and the next capture starts afresh.
  void forget();
  // Drops the captured text; the machine stays where it is.
  void drop_text() { clear_context(); }

  bool enabled = true;
  std::u16string context_text;
  // The capture found the caret at the text's start: its Shift+Left selected nothing and the caret stayed, so
  // nothing stands before the word.
  bool caret_at_text_start = false;
  sysutil::clipboard_contents saved_clipboard;
  std::u16string process_path;
  context_state state = context_state::idle;
  // Where the caret was before the running capture's Shift+Left: a selection to undo is there only when the
  // caret moved from there.
  std::optional<caret_position> caret_before_selection;
  // Watches for late answers to the copies of this machine and of the selection conversion, which borrows
  // the clipboard the same way.
  late_copy_guard late_copies;

 private:
  void watch_for_late_copies(const event_core::Event& event,
                             const key_predicate& is_key_down,
                             const action_sink& sink);
  void on_mouse_event();
  void on_key_event(const event_core::key_event& event,
                    const key_predicate& is_key_down,
                    const word_predicate& word_is_empty,
                    const key_predicate& key_types_text,
                    const action_sink& sink);
  void on_clipboard_changed(const event_core::context::clipboard_changed_event& event,
                            const action_sink& sink);
  void on_clipboard_saved(const event_core::context::clipboard_saved_event& event);
  void on_clipboard_not_borrowed();
  void on_context_selected(const event_core::context::context_selected_event& event);
  void on_check_selection_timeout(const action_sink& sink);
  void on_copy_context_timeout(const event_core::Event& event, const action_sink& sink);
  void on_word_finished();

  void clear_context();
  void copy(const Action& action, const action_sink& sink);
  void restore_clipboard(const action_sink& sink);

  std::uint32_t copied_process = 0;  // where the capture sends its copies
};
