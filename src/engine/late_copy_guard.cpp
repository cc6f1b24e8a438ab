#include "engine/late_copy_guard.h"

namespace {

// Longer than any application takes to answer a copy that it has not given up; Windows itself calls a window
// that has not answered for 5 s hung.
constexpr std::int64_t watch_ns = 5'000'000'000;

}  // namespace

void late_copy_guard::copy_sent() {
  ++unanswered_;
}

void late_copy_guard::copy_answered() {
  if (unanswered_ > 0)
    --unanswered_;
}

void late_copy_guard::restored(const std::u16string& text, std::int64_t time) {
  if (unanswered_ == 0)
    return;
  restored_ = text;
  restored_at_ = time;
}

void late_copy_guard::end() {
  unanswered_ = 0;
  restored_.reset();
}

std::optional<std::u16string> late_copy_guard::undo(const std::u16string& clipboard_text, std::int64_t time) {
  if (!restored_ || clipboard_text == *restored_)
    return std::nullopt;
  if (time - restored_at_ > watch_ns) {
    end();
    return std::nullopt;
  }
  std::optional<std::u16string> text = restored_;
  if (--unanswered_ == 0)
    restored_.reset();
  return text;
}
