#include <algorithm>

#include "engine/app_rules.h"
#include "engine/remembered_matches.h"
#include "os/processes.h"
#include "os/window.h"

namespace app_rules {

std::u16string process_path_of(std::uint32_t pid) {
  return pid == 0 ? std::u16string() : os::process_image_path(pid);
}

app_facts gather_facts(const event_core::system_event& event) {
  app_facts facts;
  facts.process_path = process_path_of(event.pid);
  for (const os::hwnd window : event.windows) {
    window_facts w;
    w.title = os::window_text(window);
    w.topmost = (os::window_ex_style(window) & os::ws_ex_topmost) != 0;
    if (const auto frame = os::window_rect(window)) {
      w.width = static_cast<std::int64_t>(frame->right) - frame->left;
      w.height = static_cast<std::int64_t>(frame->bottom) - frame->top;
    }
    facts.windows.push_back(std::move(w));
  }
  const os::screen_size screen = os::primary_screen_size();
  facts.screen_width = screen.width;
  facts.screen_height = screen.height;
  return facts;
}

bool context_excluded_title(const event_core::system_event& event) {
  thread_local remembered_matches answers(context_titles());
  return std::any_of(event.windows.begin(), event.windows.end(),
                     [](os::hwnd window) { return answers.matches(os::window_text(window)); });
}

bool context_excluded_site(std::u16string_view process_path, const event_core::system_event& event) {
  return std::any_of(event.windows.begin(), event.windows.end(), [&](os::hwnd window) {
    const std::u16string title = os::window_text(window);
    return std::any_of(context_sites().begin(), context_sites().end(), [&](const site_entry& site) {
      return matches_entry(process_path, site.process) && matches_entry(title, site.title);
    });
  });
}

std::u16string window_class_chain(const event_core::system_event& event) {
  std::u16string chain;
  bool first = true;
  for (const os::hwnd window : event.windows) {
    if (!first)
      chain += u'.';
    chain += os::window_class_name(window);
    first = false;
  }
  return chain;
}

}  // namespace app_rules
