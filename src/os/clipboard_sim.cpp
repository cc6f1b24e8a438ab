/*
 * Simulates the clipboard on the shared desktop state, with each call taken under its lock. A
 * thread opens the clipboard, empties it to become owner, puts blocks it made beforehand, and
 * closes it. Each empty or put raises the sequence number, and closing after any change sends one
 * change notice. Listing formats and reading data answer only the thread that opened the
 * clipboard; checking whether a format is available does not need it open.
 */
#include "os/clipboard.h"

#include "os/sim/state.h"

namespace os {
namespace {

bool opened_here(sim::state& s, sim::lock& lk) {
  // Open means open by the calling thread; an open by another thread counts as closed here.
  return s.clipboard_open_by && *s.clipboard_open_by == s.current_thread(lk);
}

}  // namespace

bool clipboard_format_available(std::uint32_t format) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.offered_clipboard_data(format) != nullptr;
}

bool open_clipboard(hwnd owner) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // Opening again on the same thread succeeds and keeps the first owner.
  if (opened_here(s, lk)) {
    return true;
  }
  // The open fails while anything else holds the clipboard. The flags below start fresh for each
  // new open.
  if (s.clipboard_held_by_other || s.clipboard_open_by) {
    return false;
  }
  s.clipboard_open_by = s.current_thread(lk);
  s.clipboard_open_owner = owner;
  s.clipboard_emptied_without_owner = false;
  s.clipboard_changed = false;
  return true;
}

bool close_clipboard() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!opened_here(s, lk)) {
    return false;
  }
  s.clipboard_open_by.reset();
  // Listeners hear of the changes once, at close, however many empties and puts the open made.
  if (s.clipboard_changed) {
    s.clipboard_changed = false;
    s.clipboard_changed_notice();
  }
  return true;
}

bool empty_clipboard() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!opened_here(s, lk)) {
    return false;
  }
  s.clipboard.clear();
  s.clipboard_owner = s.clipboard_open_owner;
  // Emptying with no owner window makes set_clipboard_data refuse until the next open resets this
  // flag.
  s.clipboard_emptied_without_owner = !s.clipboard_open_owner;
  ++s.clipboard_sequence;
  s.clipboard_changed = true;
  return true;
}

std::vector<std::uint32_t> clipboard_formats() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!opened_here(s, lk)) {
    return {};
  }
  return s.offered_clipboard_formats();
}

std::optional<std::vector<std::uint8_t>> clipboard_data_bytes(std::uint32_t format) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  const std::vector<std::uint8_t>* data = s.offered_clipboard_data(format);
  // The data is looked up first, but it is returned only when this thread holds the clipboard open
  // and the format is a memory format.
  if (!opened_here(s, lk) || !clipboard_format_is_memory(format) || !data) {
    return std::nullopt;
  }
  return *data;
}

std::optional<std::u16string> clipboard_unicode_text() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // Unlike the other reads, this one looks at the stored clipboard map directly.
  auto it = s.clipboard.find(cf_unicodetext);
  if (!opened_here(s, lk) || it == s.clipboard.end()) {
    return std::nullopt;
  }
  return sim::bytes_text(it->second);
}

clipboard_block::clipboard_block(const std::vector<std::uint8_t>& bytes) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // While refused_memory_blocks is positive, each new block fails and uses up one count, leaving
  // handle_ zero so the block tests false.
  if (s.refused_memory_blocks > 0) {
    --s.refused_memory_blocks;
    return;
  }
  handle_ = s.new_id();
  s.memory_blocks[handle_] = bytes;
}

clipboard_block::~clipboard_block() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // A block the clipboard took has handle_ zero at this point.
  s.memory_blocks.erase(handle_);
}

bool set_clipboard_data(std::uint32_t format, clipboard_block& block) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  const auto data = s.memory_blocks.find(block.handle_);
  // The call fails without changing anything when the clipboard is not open here, was emptied
  // without an owner, or has no bytes for the block (never made, or already put).
  if (!opened_here(s, lk) || s.clipboard_emptied_without_owner || data == s.memory_blocks.end()) {
    return false;
  }
  // The bytes move to the clipboard and the block's entry is erased, so its destructor has nothing
  // to free.
  s.clipboard[format] = std::move(data->second);
  s.memory_blocks.erase(data);
  block.handle_ = 0;
  ++s.clipboard_sequence;
  s.clipboard_changed = true;
  return true;
}

hwnd clipboard_owner() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.clipboard_owner;
}

bool add_clipboard_listener(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!s.window(window)) {
    return false;
  }
  // Only an existing window is added; adding the same window twice returns false.
  return s.clipboard_listeners.insert(window.value()).second;
}

bool remove_clipboard_listener(hwnd window) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // Returns false when the window was not listening.
  return s.clipboard_listeners.erase(window.value()) != 0;
}

std::uint32_t clipboard_sequence_number() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.clipboard_sequence;
}

}  // namespace os
