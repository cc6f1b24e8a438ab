#include "engine/typed_word.h"

#include <optional>
#include <utility>

#include "keyboard/input_source.h"

namespace {

const std::u16string no_text;

}  // namespace

// One layout's reading of the keys, with what each key did to it, so that removing the last key restores the
// reading before it: a key either appended its character or composed it with the last one (a dead key's
// accent and a base key), or had no character, which empties the reading until that key is removed.
class typed_word::layout_reading {
 public:
  explicit layout_reading(std::shared_ptr<libkeyboard::input_source> layout) : layout_(std::move(layout)) {}

  const std::shared_ptr<libkeyboard::input_source>& layout() const { return layout_; }
  const std::u16string& text() const { return unreadable_ == none ? text_ : no_text; }

  void push(const libkeyboard::keystroke& scan) {
    if (unreadable_ != none) {
      steps_.push_back({});
      return;
    }
    const libkeyboard::optional_keystroke vk = layout_->vk_for_scan(scan);
    const std::optional<char16_t> c = vk ? layout_->char_for_vk(*vk) : std::nullopt;
    if (!c) {
      unreadable_ = steps_.size();
      steps_.push_back({});
      return;
    }
    const step before{text_.size(), text_.empty() ? u'\0' : text_.back()};
    steps_.push_back(before);
    if (!text_.empty()) {
      if (const std::optional<char16_t> composed = layout_->compose({text_.back(), *c})) {
        text_.back() = *composed;
        return;
      }
    }
    text_.push_back(*c);
  }

  void pop() {
    const step before = steps_.back();
    steps_.pop_back();
    if (unreadable_ != none) {
      if (unreadable_ == steps_.size())
        unreadable_ = none;
      return;
    }
    text_.resize(before.size);
    if (before.size > 0)
      text_.back() = before.last;
  }

 private:
  struct step {
    std::size_t size = 0;  // the reading's length before the key
    char16_t last = 0;     // and its last character, which a composing key replaces
  };
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  std::shared_ptr<libkeyboard::input_source> layout_;
  std::u16string text_;
  std::vector<step> steps_;
  // The first key the layout has no character for; `none` while every key reads.
  std::size_t unreadable_ = none;
};

typed_word::typed_word() = default;
typed_word::~typed_word() = default;

typed_word::typed_word(const typed_word& other) : keys_(other.keys_) {}

typed_word& typed_word::operator=(const typed_word& other) {
  keys_ = other.keys_;
  readings_.clear();
  return *this;
}

void typed_word::push_back(const libkeyboard::keystroke& scan) {
  keys_.push_back(scan);
  for (const auto& r : readings_)
    r->push(scan);
}

void typed_word::pop_back() {
  keys_.pop_back();
  for (const auto& r : readings_)
    r->pop();
}

void typed_word::clear() {
  keys_.clear();
  readings_.clear();
}

const std::u16string& typed_word::reading(const std::shared_ptr<libkeyboard::input_source>& layout) const {
  if (!layout)
    return no_text;
  for (const auto& r : readings_)
    if (r->layout() == layout)
      return r->text();
  auto added = std::make_unique<layout_reading>(layout);
  for (const libkeyboard::keystroke& scan : keys_)
    added->push(scan);
  readings_.push_back(std::move(added));
  return readings_.back()->text();
}
