#include "engine/app_rules.h"

#include <algorithm>

#include "base/chars.h"

namespace app_rules {

bool matches_entry(std::u16string_view text, std::u16string_view entry) {
  if (entry.empty() || text.empty() || entry.size() > text.size())
    return false;
  const auto same = [](char16_t a, char16_t b) { return base::to_lower(a) == base::to_lower(b); };
  return std::search(text.begin(), text.end(), entry.begin(), entry.end(), same) != text.end();
}

bool matches_any(std::u16string_view text, const entry_list& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](std::u16string_view e) { return matches_entry(text, e); });
}

bool excluded_by_process(std::u16string_view process_path) {
  return matches_any(process_path, excluded_processes());
}

bool excluded_by_title(const app_facts& facts) {
  return std::any_of(facts.windows.begin(), facts.windows.end(),
                     [](const window_facts& w) { return matches_any(w.title, excluded_titles()); });
}

bool is_fullscreen_topmost(const app_facts& facts) {
  return std::any_of(facts.windows.begin(), facts.windows.end(), [&](const window_facts& w) {
    return w.topmost && w.width == facts.screen_width && w.height == facts.screen_height;
  });
}

app_kind classify(const app_facts& facts) {
  if (matches_any(facts.process_path, allowed_processes()))
    return ordinary;
  if (excluded_by_process(facts.process_path))
    return excluded;
  if (excluded_by_title(facts))
    return excluded;
  if (is_fullscreen_topmost(facts))
    return game;
  if (matches_any(facts.process_path, game_processes()))
    return game;
  return ordinary;
}

std::optional<app_kind> classify_app(const event_core::Event& event) {
  const auto* system = dynamic_cast<const event_core::system_event*>(&event);
  if (!system)
    return std::nullopt;
  return classify(gather_facts(*system));
}

bool singleshift_allowed(std::uint32_t pid) {
  return !matches_any(process_path_of(pid), singleshift_excluded_processes());
}

bool context_excluded_process(std::u16string_view process_path) {
  return matches_any(process_path, context_processes());
}

}  // namespace app_rules
