#include "engine/typing_engine.h"
#include "keyboard/input_source.h"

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
