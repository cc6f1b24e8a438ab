#include "engine/typing_engine.h"

void typing_engine::leave_focus() {
  // The focus may move on again before a key comes: what it left first is what a return takes up.
  if (!left_focus)
    left_focus = left_memory{word_buffer.word,
                             word_buffer.finished_words,
                             word_buffer.end_recorded,
                             phrase,
                             fix_state,
                             by_hand,
                             switched_to,
                             sentence,
                             carets.last()};
  forget_after(forgetting_event::focus_change);
}

void typing_engine::note_focus(const event_core::key_event& event) {
  const bool elsewhere = event.pid != word_buffer.last_pid || event.windows != word_buffer.last_windows;
  word_buffer.last_pid = event.pid;
  word_buffer.last_windows = event.windows;
  if (elsewhere) {
    forget_after(forgetting_event::focus_change);
    left_focus.reset();
    return;
  }
  if (!left_focus)
    return;
  left_memory left = std::move(*left_focus);
  left_focus.reset();
  if (left.caret && event.caret && *left.caret == *event.caret) {
    word_buffer.word = std::move(left.word);
    word_buffer.finished_words = std::move(left.finished_words);
    word_buffer.end_recorded = left.end_recorded;
    phrase = std::move(left.phrase);
    fix_state = std::move(left.fix_state);
    by_hand = std::move(left.by_hand);
    switched_to = std::move(left.switched_to);
    sentence = std::move(left.sentence);
  } else if (!left.word.empty() && !(left.caret && event.caret)) {
    // Whether the caret moved cannot be told: the word's first part stays as it stands, and its rest is not
    // judged alone.
    rest_left_as_typed = true;
  }
}
