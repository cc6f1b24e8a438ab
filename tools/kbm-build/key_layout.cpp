/*
 * Loads a keyboard layout module through the keyboard library, as an input source of this
 * process's pointer size. It wraps the source as a key_layout that turns text into scan codes and
 * scan codes into text.
 */
#include "key_layout.h"

#include "keyboard/input_source_win.h"
#include "keyboard/layout_library.h"

namespace kbm_build {

namespace {

class module_layout : public key_layout {
 public:
  explicit module_layout(libkeyboard::input_source_ptr source) : source_(std::move(source)) {}

  std::optional<libkeyboard::keystrokes> keys_for(const std::u16string& text) const override {
    libkeyboard::keystrokes keys = source_->scans_for_text(text);
    // Empty keystrokes for non-empty text mean some character cannot be typed, so none is given.
    // Empty text gives empty keystrokes.
    if (keys.empty() && !text.empty())
      return std::nullopt;
    return keys;
  }
  std::u16string text_for(const libkeyboard::keystrokes& keys) const override {
    return source_->text_for_scans(keys);
  }

 private:
  libkeyboard::input_source_ptr source_;
};

// The table form of the modules this program can load: those built for its own pointer size.
using native_source =
    std::conditional_t<sizeof(void*) == 8, libkeyboard::input_source_win64, libkeyboard::input_source_win32>;

}  // namespace

std::unique_ptr<key_layout> load_key_layout(const std::u16string& module_file, const std::string& language) {
  auto source =
      std::make_shared<native_source>(os::hkl(1), language, libkeyboard::layout_library::load(module_file));
  // The source's validity check decides whether the caller gets a layout or null.
  if (!source->is_valid())
    return nullptr;
  return std::make_unique<module_layout>(std::move(source));
}

}  // namespace kbm_build
