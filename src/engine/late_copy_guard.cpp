#include "engine/late_copy_guard.h"

namespace {

// Longer than any application takes to answer a copy that it has not given up; Windows itself calls a window
// that has not answered for 5 s hung.
constexpr std::int64_t watch_ns = 5'000'000'000;

}  // namespace

void late_copy_guard::copy_sent(std::uint32_t process) {
  if (process != copied_process_)
    end();
  copied_process_ = process;
  ++unanswered_;
}

void late_copy_guard::copy_answered() {
  if (unanswered_ > 0)
    --unanswered_;
}

void late_copy_guard::restored(const sysutil::clipboard_contents& contents, std::int64_t time) {
  if (unanswered_ == 0)
    return;
  restored_ = contents;
  restored_at_ = time;
}

void late_copy_guard::end() {
  unanswered_ = 0;
  restored_.reset();
}

std::optional<sysutil::clipboard_contents> late_copy_guard::undo(
    std::uint32_t writer_process,
    const std::optional<sysutil::clipboard_contents>& left,
    std::int64_t time) {
  if (!restored_)
    return std::nullopt;
  if (time - restored_at_ > watch_ns) {
    end();
    return std::nullopt;
  }
  // An application cannot write the clipboard without a window of its own, so no window is another program.
  if (writer_process == 0 || writer_process != copied_process_) {
    if (left)
      restored_ = left;
    else
      end();
    return std::nullopt;
  }
  std::optional<sysutil::clipboard_contents> contents = restored_;
  if (--unanswered_ == 0)
    restored_.reset();
  return contents;
}
