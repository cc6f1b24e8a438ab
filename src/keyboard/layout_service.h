#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "keyboard/input_source.h"
#include "os/handles.h"
#include "os/wait_event.h"

// The installed layouts, the user's language order and the layout-switch distance between layouts, kept
// current by a watcher thread.
class ILayoutService {
 public:
  virtual ~ILayoutService() = default;

  virtual std::vector<libkeyboard::input_source_ptr> get_layouts() const = 0;
  // Presses of the layout-switch hotkey that lead from one layout to another.
  virtual std::int32_t switch_distance(os::hkl from, os::hkl to) const = 0;
  virtual std::map<std::u16string, std::int32_t> get_sort_order() const = 0;
  virtual bool has_layout(os::hkl layout) const = 0;
  // Asks the watcher to reread the layouts and the language order; returns at once.
  virtual void refresh() = 0;
};

using layout_pair = std::pair<libkeyboard::input_source_ptr, libkeyboard::input_source_ptr>;

class CWinLayoutService final : public ILayoutService {
 public:
  CWinLayoutService();
  ~CWinLayoutService() override;
  CWinLayoutService(const CWinLayoutService&) = delete;
  CWinLayoutService& operator=(const CWinLayoutService&) = delete;

  std::vector<libkeyboard::input_source_ptr> get_layouts() const override;
  std::int32_t switch_distance(os::hkl from, os::hkl to) const override;
  std::map<std::u16string, std::int32_t> get_sort_order() const override;
  bool has_layout(os::hkl layout) const override;
  void refresh() override;

  bool has_input_source(const libkeyboard::input_source_ptr& source) const;
  // Lower for pairs whose languages come earlier in the language order.
  std::uint64_t pair_rank(const layout_pair& pair) const;

 private:
  static void watch_sort_order(std::atomic<bool>& running,
                               os::wait_event& wake,
                               const std::function<void()>& reload);
  void reload_layouts();

  std::map<std::u16string, std::int32_t> order;
  std::vector<libkeyboard::input_source_ptr> layouts;
  std::thread watcher;
  mutable std::shared_mutex lock;
  std::atomic<bool> running{false};
  os::wait_event wake;
};

// The language order as stored under HKCU "Software\Microsoft\CTF\SortOrder\Language": the text of each value
// (a language identifier in hexadecimal) and its position, the value's name read as a decimal number.
std::map<std::u16string, std::int32_t> read_sort_order();
// A source for every installed layout, in the order the system lists them.
std::vector<libkeyboard::input_source_ptr> load_layouts();

// The ordering by which candidate pairs are sorted: the lower pair rank first.
bool layout_pair_less(const layout_pair& a, const layout_pair& b);

// The one service of the process, made on the first call.
std::shared_ptr<ILayoutService> get_layout_service();
