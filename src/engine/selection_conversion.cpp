#include "engine/selection_conversion.h"

#include <chrono>
#include <set>

#include <boost/tokenizer.hpp>

#include "base/chars.h"
#include "engine/clipboard.h"
#include "engine/deferred_call.h"
#include "engine/layout_switch.h"
#include "engine/typing_engine.h"
#include "os/clipboard.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/window.h"

namespace {

constexpr std::chrono::milliseconds copy_wait{75};
constexpr std::chrono::milliseconds paste_wait{300};

std::u16string trimmed(const std::u16string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_space_char(text[begin]))
    ++begin;
  while (end > begin && is_space_char(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool is_space_char(char16_t c) {
  return base::is_space(c);
}

libkeyboard::input_source_ptr source_layout_of(const std::u16string& token, const layout_list& layouts) {
  const std::u16string text = trimmed(token);
  if (text.empty())
    return nullptr;
  for (auto it = layouts.rbegin(); it != layouts.rend(); ++it)
    if (*it && !(*it)->scans_for_text(text).empty())
      return *it;
  return nullptr;
}

std::pair<std::u16string, libkeyboard::input_source_ptr> convert_selection_text(const std::u16string& text,
                                                                                const layout_list& layouts) {
  using tokenizer = boost::tokenizer<space_keeping_separator, std::u16string::const_iterator, std::u16string>;
  std::u16string result;
  std::set<libkeyboard::input_source_ptr> targets;
  for (const std::u16string& token : tokenizer(text, space_keeping_separator(true))) {
    const auto source = source_layout_of(token, layouts);
    const auto target = source ? next_input_source(source, layouts) : nullptr;
    const std::u16string converted = target ? target->translate_text_from(token, source) : std::u16string();
    if (converted.empty()) {
      result += token;
      continue;
    }
    result += converted;
    targets.insert(target);
  }
  return {result, targets.size() == 1 ? *targets.begin() : nullptr};
}

void start_selection_conversion(const change_selection_layout& action,
                                const sysutil::key_map& engine_keys,
                                late_copy_guard& late_copies,
                                std::function<bool(const event_core::Event*)> sink) {
  std::optional<sysutil::clipboard_contents> saved = sysutil::save_clipboard();
  if (!saved)
    return;
  late_copies.end();
  late_copies.copy_sent(os::window_thread_process(os::foreground_window()).process);
  sysutil::clear_clipboard();
  const std::uint32_t emptied = os::clipboard_sequence_number();
  sysutil::send_ctrl_c(engine_keys);
  sysutil::call_later(
      copy_wait, convert_selection_deferred{action.layouts, action.current, engine_keys, std::move(*saved),
                                            emptied, &late_copies, std::move(sink)});
}

void convert_selection_deferred::operator()() const {
  const std::optional<std::u16string> copied = sysutil::get_clipboard_text();
  if (copied)
    late_copies->copy_answered();
  if (copied && !copied->empty() && copied->back() != u'\n' && copied->back() != u'\r') {
    const auto [text, target] = convert_selection_text(*copied, layouts);
    sysutil::set_clipboard_text(text);
    selection_converted_event converted;
    if (target && current) {
      converted.from = current;
      converted.to = target;
    }
    converted.key_state = key_state;
    sink(&converted);
  } else if (!copied && os::clipboard_sequence_number() == emptied_sequence) {
    const nothing_selected_event nothing;
    sink(&nothing);
  }
  sysutil::call_later(paste_wait, restore_clipboard_deferred{saved, late_copies});
}

void paste_selection(const paste_selection_action& action) {
  sysutil::win_input_builder paste;
  sysutil::press_combo(paste, {os::vk_lcontrol, 'V'});
  if (action.from && action.to)
    sysutil::add_layout_switch(paste, action.from->hkl(), action.to->hkl());
  const sysutil::key_map snapshot = sysutil::modifier_snapshot();
  sysutil::release_modifiers(action.key_state, snapshot);
  paste.send();
  sysutil::restore_modifiers(action.key_state, snapshot);
}

void restore_clipboard_deferred::operator()() const {
  sysutil::put_clipboard(saved);
  late_copies->restored(saved, static_cast<std::int64_t>(os::steady_clock_ns()));
}
