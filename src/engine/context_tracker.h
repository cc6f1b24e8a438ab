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

  bool enabled = true;
  std::u16string context_text;
  std::u16string saved_clipboard;
  std::u16string process_path;
  context_state state = context_state::idle;
};
