#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/action_sink.h"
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

// The clipboard holds a text that cannot be read now (another program keeps it open): the selection check
// leaves the clipboard alone, so the user's text there is never replaced.
struct clipboard_unreadable_event final : Event {};

// The clipboard changed while the machine waits for no copy but may still see a late answer to one (see
// late_copy_guard).
struct clipboard_changed_late_event final : Event {
  explicit clipboard_changed_late_event(std::u16string clipboard_text) : text(std::move(clipboard_text)) {}
  std::u16string text;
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
  // late answer to one of its copies may still replace the user's text.
  bool wants_clipboard_changes() const;

  bool enabled = true;
  std::u16string context_text;
  std::u16string saved_clipboard;
  std::u16string process_path;
  context_state state = context_state::idle;

 private:
  void watch_for_late_copies(const event_core::Event& event,
                             const key_predicate& is_key_down,
                             const action_sink& sink);
  void on_mouse_event();
  void on_key_event(const event_core::key_event& event,
                    const std::u16string& path,
                    const key_predicate& is_key_down,
                    const word_predicate& word_is_empty,
                    const key_predicate& key_types_text,
                    const action_sink& sink);
  void on_clipboard_changed(const event_core::context::clipboard_changed_event& event,
                            const action_sink& sink);
  void on_clipboard_unreadable();
  void on_check_selection_timeout(const action_sink& sink);
  void on_copy_context_timeout(const event_core::Event& event, const action_sink& sink);
  void on_word_finished();

  void copy(const Action& action, const action_sink& sink);
  void restore_clipboard(const action_sink& sink);

  late_copy_guard late_copies;
};
