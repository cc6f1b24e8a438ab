#include "engine/typing_engine.h"
#include "keyboard/input_source.h"

// Ctrl+Z in a word the engine fixed while it was typed: the application takes the fix back, and the word
// is again the keys as typed in the layout they were typed in.
std::optional<typing_engine::undone_fix> typing_engine::fix_undone_by(
    const event_core::key_event& event) const {
  const std::uint32_t others = event_core::modifier_alt | event_core::modifier_win;
  if (!event.is_down() || event.vk != 'Z' || !(event.modifiers & event_core::modifier_ctrl) ||
      (event.modifiers & others) || !fix_state.auto_fixed() || by_hand.converted() ||
      word_buffer.word.empty())
    return std::nullopt;
  // The system may report the layout of the fix only after later keys.
  const auto& fixed_in = switched_to ? switched_to : word_buffer.current_source;
  if (!fixed_in || (fixed_in != pair.first && fixed_in != pair.second))
    return std::nullopt;
  return undone_fix{fixed_in, fixed_in == pair.first ? pair.second : pair.first};
}

// The layout goes back to the one the word was typed in, so that its rest follows it there; the rest is left
// as typed, and the words before, which the fix may have retyped too, are no longer known.
void typing_engine::take_back_fix(const undone_fix& undone, const action_sink& sink) {
  forget_after(forgetting_event::erase_into_earlier_words);
  const switch_layout_action back(undone.fixed_in->hkl(), undone.typed_in->hkl());
  sink(&back);
  switch_layout_to(undone.typed_in);
  rest_left_as_typed = true;
}
