#include "engine/app_rules.h"

#include <algorithm>

#include "base/chars.h"
#include "engine/remembered_matches.h"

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
  thread_local remembered_matches answers(excluded_processes());
  return answers.matches(process_path);
}

bool excluded_by_title(const app_facts& facts) {
  thread_local remembered_matches answers(excluded_titles());
  return std::any_of(facts.windows.begin(), facts.windows.end(),
                     [](const window_facts& w) { return answers.matches(w.title); });
}

bool is_fullscreen_topmost(const app_facts& facts) {
  return std::any_of(facts.windows.begin(), facts.windows.end(), [&](const window_facts& w) {
    return w.topmost && w.width == facts.screen_width && w.height == facts.screen_height;
  });
}

app_kind classify(const app_facts& facts) {
  thread_local remembered_matches allowed(allowed_processes());
  thread_local remembered_matches games(game_processes());
  if (allowed.matches(facts.process_path))
    return ordinary;
  if (excluded_by_process(facts.process_path))
    return excluded;
  if (excluded_by_title(facts))
    return excluded;
  if (is_fullscreen_topmost(facts))
    return game;
  if (games.matches(facts.process_path))
    return game;
  return ordinary;
}

std::optional<app_kind> classify_app(const event_core::Event& event) {
  const auto* system = dynamic_cast<const event_core::system_event*>(&event);
  if (!system)
    return std::nullopt;
  return classify(gather_facts(*system));
}

bool singleshift_allowed(std::u16string_view process_path) {
  thread_local remembered_matches answers(singleshift_excluded_processes());
  return !answers.matches(process_path);
}

bool context_excluded_process(std::u16string_view process_path) {
  thread_local remembered_matches answers(context_processes());
  return answers.matches(process_path);
}

}  // namespace app_rules
