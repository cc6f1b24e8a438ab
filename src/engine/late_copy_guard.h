#pragma once

#include <cstdint>
#include <optional>
#include <string>

// When the application has not answered the context copy in time, the machine puts the user's clipboard text
// back, and the application may still answer that copy, or the selection check's, and replace the text.
// Then, for 5 s, as often as copies went unanswered, and until the user could have copied something
// themselves (a mouse button, a key pressed with Shift, Ctrl or Alt held, the next capture), a change that
// leaves the clipboard without the text put back is taken for such an answer, and the text is put back again.
class late_copy_guard {
 public:
  void copy_sent();
  void copy_answered();
  // The machine put the text back, at the time (steady clock, nanoseconds), after the context copy went
  // unanswered.
  void restored(const std::u16string& text, std::int64_t time);
  void end();

  // True while a change of the clipboard may be a late answer.
  bool watching() const { return restored_.has_value(); }
  // For a change of the clipboard to the text at the time: the text to put back when the change is a late
  // answer, counted as answered; none otherwise.
  std::optional<std::u16string> undo(const std::u16string& clipboard_text, std::int64_t time);

 private:
  int unanswered_ = 0;
  std::optional<std::u16string> restored_;
  std::int64_t restored_at_ = 0;
};
