#include "keyboard/layout_service.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>

#include "os/keyboard_layouts.h"
#include "os/message_loop.h"
#include "os/registry.h"

namespace {

const std::u16string sort_order_key = u"Software\\Microsoft\\CTF\\SortOrder\\Language";
constexpr std::uint32_t name_capacity = 260;
constexpr std::uint32_t data_capacity = 260;
constexpr std::uint32_t watch_timeout_ms = 300000;
constexpr std::uint32_t reload_pause_ms = 200;

// A value name as a decimal number: leading blanks, an optional sign, then digits up to the first other unit;
// no digits give 0, a number past the int32 range gives its nearest bound.
std::int32_t decimal_position(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 32);
  }
  value = negative ? -value : value;
  value = std::max<std::int64_t>(value, std::numeric_limits<std::int32_t>::min());
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// A key of the language order as a hexadecimal number; none unless it is hexadecimal digits only (with an
// optional 0x) that fit 32 bits.
std::optional<std::uint32_t> hexadecimal_key(const std::u16string& text) {
  std::size_t i = text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') ? 2 : 0;
  if (i == text.size()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    int digit = -1;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    }
    if (digit < 0) {
      return std::nullopt;
    }
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFu) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

// The text of REG_SZ data, up to its first zero unit.
std::u16string value_text(const std::vector<std::uint8_t>& data) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) {
      break;
    }
    text.push_back(unit);
  }
  return text;
}

bool same_language(std::uint64_t a, os::hkl b) {
  return (a & 0xFFFF) == (b.value() & 0xFFFF);
}

std::u16string language_key(os::hkl layout) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(layout.value() & 0xFFFF));
  return std::u16string(text, text + 8);
}

std::shared_ptr<CWinLayoutService> the_layout_service() {
  static const std::shared_ptr<CWinLayoutService> service = std::make_shared<CWinLayoutService>();
  return service;
}

}  // namespace

// Only string values count: the language order is text. The key is opened for reading only.
std::map<std::u16string, std::int32_t> read_sort_order() {
  std::map<std::u16string, std::int32_t> order;
  const std::optional<os::hkey> key = os::open_key(os::hkey_current_user, sort_order_key, os::key_read);
  if (!key) {
    return order;
  }
  for (std::uint32_t index = 0;; ++index) {
    const std::optional<os::registry_entry> entry = os::enum_value(*key, index, name_capacity, data_capacity);
    if (!entry) {
      break;
    }
    if (entry->value.type == os::reg_sz || entry->value.type == os::reg_expand_sz) {
      order[value_text(entry->value.data)] = decimal_position(entry->name);
    }
  }
  os::close_key(*key);
  return order;
}

std::vector<libkeyboard::input_source_ptr> load_layouts() {
  std::vector<libkeyboard::input_source_ptr> sources;
  for (os::hkl layout : os::keyboard_layout_list()) {
    sources.push_back(libkeyboard::get_input_source(layout));
  }
  return sources;
}

CWinLayoutService::CWinLayoutService() {
  // Sources made during the final reload at destruction go through the cache, which must outlive this.
  libkeyboard::ensure_input_source_cache();
  order = read_sort_order();
  layouts = load_layouts();
  running = true;
  try {
    watcher = std::thread(watch_sort_order, std::ref(running), std::ref(wake), [this] { reload_layouts(); });
  } catch (const std::system_error&) {
    // Without a watcher the lists stay as first read.
    running = false;
  }
}

CWinLayoutService::~CWinLayoutService() {
  running.exchange(false);
  wake.signal();
  if (watcher.joinable()) {
    watcher.join();
  }
}

// One key stays open for the watcher's life: closing a key with a notice pending signals the event, so
// closing it after each reload would wake the watcher at once, for ever. The notice is asked for again before
// each reload, so that a change made while reloading wakes the watcher once more. While the language order's
// key is missing (removed, with or without the keys above it), the nearest key above it that exists is
// watched instead, with its subkeys, so that the order is read again as soon as it is written back.
void CWinLayoutService::watch_sort_order(std::atomic<bool>& running,
                                         os::wait_event& wake,
                                         const std::function<void()>& reload) {
  std::optional<os::hkey> key;
  std::optional<os::hkey> above;
  // Keeps a notice pending on `watched` (opened at `path` when it is not open or its key went); false when
  // the key cannot be opened.
  const auto watch = [&](std::optional<os::hkey>& watched, const std::u16string& path, std::uint32_t filter) {
    if (watched && os::notify_change(*watched, true, filter, wake)) {
      return true;
    }
    if (watched) {
      os::close_key(*watched);
    }
    watched = os::open_key(os::hkey_current_user, path, os::key_notify);
    if (watched && os::notify_change(*watched, true, filter, wake)) {
      return true;
    }
    if (watched) {
      os::close_key(*watched);
      watched.reset();
    }
    return false;
  };
  const auto ask_for_notice = [&] {
    if (watch(key, sort_order_key, os::reg_notify_change_last_set)) {
      return;
    }
    const std::uint32_t coming_back = os::reg_notify_change_name | os::reg_notify_change_last_set;
    if (above && os::notify_change(*above, true, coming_back, wake)) {
      return;
    }
    for (std::u16string path = sort_order_key; path.find(u'\\') != std::u16string::npos;) {
      path.erase(path.rfind(u'\\'));
      if (watch(above, path, coming_back)) {
        return;
      }
    }
  };
  // A fault while asking or reloading keeps the lists as they were, for the next notice to try again; it
  // must not end the program from this thread.
  const auto guarded = [](const std::function<void()>& step) {
    try {
      step();
    } catch (...) {
    }
  };
  guarded(ask_for_notice);
  while (running) {
    wake.wait(watch_timeout_ms);
    guarded(ask_for_notice);
    guarded(reload);
  }
  for (const std::optional<os::hkey>& open : {key, above}) {
    if (open) {
      os::close_key(*open);
    }
  }
}

void CWinLayoutService::reload_layouts() {
  std::map<std::u16string, std::int32_t> new_order = read_sort_order();
  os::sleep_ms(reload_pause_ms);
  std::vector<libkeyboard::input_source_ptr> new_layouts = load_layouts();
  std::unique_lock<std::shared_mutex> exclusive(lock);
  order.swap(new_order);
  layouts.swap(new_layouts);
}

std::vector<libkeyboard::input_source_ptr> CWinLayoutService::get_layouts() const {
  std::shared_lock<std::shared_mutex> shared(lock);
  return layouts;
}

std::map<std::u16string, std::int32_t> CWinLayoutService::get_sort_order() const {
  std::shared_lock<std::shared_mutex> shared(lock);
  return order;
}

// Asked for every key: the list is searched under the lock instead of copied.
bool CWinLayoutService::has_layout(os::hkl layout) const {
  std::shared_lock<std::shared_mutex> shared(lock);
  return std::any_of(layouts.begin(), layouts.end(), [&](const libkeyboard::input_source_ptr& source) {
    return source && source->hkl() == layout;
  });
}

bool CWinLayoutService::has_input_source(const libkeyboard::input_source_ptr& source) const {
  return source && has_layout(source->hkl());
}

void CWinLayoutService::refresh() {
  wake.signal();
}

std::int32_t CWinLayoutService::switch_distance(os::hkl from, os::hkl to) const {
  if (from == to) {
    return 0;
  }
  if (!from || !to) {
    return 1;
  }
  std::int32_t ia = 0;
  std::int32_t ib = 0;
  std::int32_t count = 0;
  const std::map<std::u16string, std::int32_t> sort_order = get_sort_order();
  if (!sort_order.empty()) {
    for (const auto& [key, position] : sort_order) {
      const std::optional<std::uint32_t> number = hexadecimal_key(key);
      if (!number) {
        continue;
      }
      if (same_language(*number, from)) {
        ia = position;
      }
      if (same_language(*number, to)) {
        ib = position;
      }
    }
    count = static_cast<std::int32_t>(sort_order.size());
  } else {
    const std::vector<libkeyboard::input_source_ptr> list = get_layouts();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const os::hkl layout = list[i] ? list[i]->hkl() : os::hkl{};
      if (layout == from) {
        ia = static_cast<std::int32_t>(i);
      } else if (layout == to) {
        ib = static_cast<std::int32_t>(i);
      }
    }
    count = static_cast<std::int32_t>(list.size());
  }
  return ib >= ia ? ib - ia : count - ia + ib;
}

std::uint64_t CWinLayoutService::pair_rank(const layout_pair& pair) const {
  const std::map<std::u16string, std::int32_t> sort_order = get_sort_order();
  const auto position = [&](const libkeyboard::input_source_ptr& source) {
    const auto it = sort_order.find(language_key(source ? source->hkl() : os::hkl{}));
    return it == sort_order.end() ? 0 : it->second;
  };
  const std::int64_t sum = static_cast<std::int64_t>(position(pair.first)) + position(pair.second);
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(sum)));
}

bool layout_pair_less(const layout_pair& a, const layout_pair& b) {
  const std::shared_ptr<CWinLayoutService> service = the_layout_service();
  return service->pair_rank(a) < service->pair_rank(b);
}

std::shared_ptr<ILayoutService> get_layout_service() {
  return the_layout_service();
}
