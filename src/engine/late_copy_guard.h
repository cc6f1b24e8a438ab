#pragma once

#include <cstdint>
#include <optional>

#include "engine/clipboard.h"

// When an application has not answered a copy in time, the program puts the user's clipboard back, and the
// application may still answer that copy, or an earlier one of the same borrow, and replace it. Then, for 5
// s, as often as copies went unanswered, and until the user could have copied something themselves (a mouse
// button, a key pressed with Shift, Ctrl or Alt held, the next borrow), a change that the application the
// copies went to made is taken for such an answer, and the user's clipboard is put back again. What another
// program puts there is the user's clipboard from then on: a later late answer gives way to it, and when it
// cannot be kept the watch ends.
class late_copy_guard {
 public:
  // A copy went to the application of the process.
  void copy_sent(std::uint32_t process);
  void copy_answered();
  // The user's clipboard was put back, at the time (steady clock, nanoseconds), after a copy went unanswered.
  void restored(const sysutil::clipboard_contents& contents, std::int64_t time);
  void end();

  // True while a change of the clipboard may be a late answer.
  bool watching() const { return restored_.has_value(); }
  // For a change of the clipboard that a window of the process made, leaving the contents (absent when they
  // cannot be kept), at the time: the contents to put back when the change is a late answer, counted as
  // answered; none otherwise.
  std::optional<sysutil::clipboard_contents> undo(std::uint32_t writer_process,
                                                  const std::optional<sysutil::clipboard_contents>& left,
                                                  std::int64_t time);

 private:
  int unanswered_ = 0;
  std::uint32_t copied_process_ = 0;
  std::optional<sysutil::clipboard_contents> restored_;
  std::int64_t restored_at_ = 0;
};
