#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/action_sink.h"
#include "engine/events.h"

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

  bool enabled = true;
  std::u16string context_text;
  std::u16string saved_clipboard;
  std::u16string process_path;
  context_state state = context_state::idle;

 private:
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
  void on_copy_context_timeout(const action_sink& sink);
  void on_word_finished();

  void restore_clipboard(const action_sink& sink);
};
