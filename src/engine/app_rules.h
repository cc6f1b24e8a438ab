#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events.h"

// Built-in rules deciding, per event, where automatic correction, SingleShift and the context capture may
// act.
namespace app_rules {

enum app_kind : std::int32_t { ordinary = 0, game = 1, excluded = 2 };

using entry_list = std::vector<std::u16string_view>;

const entry_list& allowed_processes();
const entry_list& excluded_processes();
const entry_list& excluded_titles();
const entry_list& game_processes();
const entry_list& singleshift_excluded_processes();
const entry_list& context_processes();
const entry_list& context_titles();

struct site_entry {
  std::u16string_view process;
  std::u16string_view title;
};
const std::vector<site_entry>& context_sites();

// A non-empty entry contained, without regard to case, in a non-empty text.
bool matches_entry(std::u16string_view text, std::u16string_view entry);
bool matches_any(std::u16string_view text, const entry_list& entries);

// What the rules look at of one focus window.
struct window_facts {
  std::u16string title;
  bool topmost = false;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

// What the rules look at of the focused application.
struct app_facts {
  std::u16string process_path;
  std::vector<window_facts> windows;
  std::int64_t screen_width = 0;
  std::int64_t screen_height = 0;
};

// Gathers the facts of an event's process and focus windows from the system.
app_facts gather_facts(const event_core::system_event& event);

app_kind classify(const app_facts& facts);
bool is_fullscreen_topmost(const app_facts& facts);
bool excluded_by_title(const app_facts& facts);
bool excluded_by_process(std::u16string_view process_path);

// The verdict for a system event; no verdict for any other event.
std::optional<app_kind> classify_app(const event_core::Event& event);

bool singleshift_allowed(std::u16string_view process_path);

bool context_excluded_process(std::u16string_view process_path);
bool context_excluded_title(const event_core::system_event& event);
bool context_excluded_site(std::u16string_view process_path, const event_core::system_event& event);

// Class names of the focus windows joined with ".".
std::u16string window_class_chain(const event_core::system_event& event);

// The process path the rules match: empty for process id 0 or a process that cannot be opened.
std::u16string process_path_of(std::uint32_t pid);

}  // namespace app_rules
