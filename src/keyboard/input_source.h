#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "keyboard/keystroke.h"
#include "os/handles.h"

namespace libkeyboard {

class input_source;
using input_source_ptr = std::shared_ptr<input_source>;

// One installed keyboard layout, answering from the layout module's own tables which characters keys type and
// which keys type characters. A source never changes after construction and may be used from any thread.
class input_source {
 public:
  virtual ~input_source() = default;

  virtual bool is_valid() const = 0;
  virtual bool reserved_predicate() const = 0;
  virtual os::hkl hkl() const = 0;
  virtual std::string language() const = 0;

  virtual optional_keystroke vk_for_char(char16_t c) const = 0;
  virtual optional_keystroke scan_for_char(char16_t c) const = 0;
  virtual std::optional<char16_t> char_for_scan(const keystroke& scan) const = 0;
  virtual std::optional<char16_t> char_for_vk(const keystroke& vk) const = 0;
  virtual std::u16string text_for_scans(const keystrokes& scans) const = 0;
  virtual std::u16string text_for_vks(const keystrokes& vks) const = 0;
  virtual keystrokes vks_for_text(const std::u16string& text) const = 0;
  virtual keystrokes scans_for_text(const std::u16string& text) const = 0;
  virtual std::optional<char16_t> compose(const std::u16string& units) const = 0;
  virtual std::u16string decompose(char16_t c) const = 0;
  virtual bool is_dead_key(const keystroke& vk) const = 0;
  virtual bool is_dead_char(char16_t c) const = 0;
  virtual keystrokes translate_vks_from(const keystrokes& vks, const input_source_ptr& other) const = 0;
  virtual std::u16string translate_text_from(const std::u16string& text,
                                             const input_source_ptr& other) const = 0;
  virtual optional_keystroke scan_for_vk(const keystroke& vk) const = 0;
  virtual optional_keystroke vk_for_scan(const keystroke& scan) const = 0;
};

// The process-wide source of a layout, made on the first request and kept for the life of the process; a
// layout that could not be loaded stays an unloaded source.
input_source_ptr get_input_source(os::hkl layout);

// Creates the cache now, so that objects made after this call (the layout service) are destroyed before it.
void ensure_input_source_cache();

// Empties the cache, for a simulated desktop made afresh in the same process, whose layouts may come from
// other modules: later requests make their sources anew; sources already handed out stay as they are.
void forget_input_sources();

}  // namespace libkeyboard
