/*
 * Holds the edition, version and tracker for the page windows and opens the UI archive when
 * constructed. Each show call creates a self-owning page window, shows it normally, and returns
 * only a weak pointer to it.
 */
#include "app/gui.h"

#include <utility>

#include "app/html_window.h"
#include "app/html_windows.h"
#include "os/own_window.h"

namespace kestrune {
namespace {

// Does nothing when the engine window could not be made.
void show_normal(const gui_window& window) {
  if (const auto native = window.native_window()) {
    os::show_window(native, os::sw_shownormal);
  }
}

}  // namespace

gui::gui(edition_info edition,
         std::string version,
         std::shared_ptr<tallyhub::google_analytics::tracker> tracker)
    : edition_(std::move(edition)), version_(std::move(version)), tracker_(std::move(tracker)) {
  // Each gui replaces the process's single archive handle with a freshly opened one.
  open_ui_archive();
}

std::weak_ptr<gui_window> gui::show_preferences(bool autoswitching,
                                                bool singleshift,
                                                std::function<void(const Action*)> on_action) {
  auto window = prefs_window::show(edition_, version_, autoswitching, singleshift, std::move(on_action));
  show_normal(*window);
  // The weak pointer expires once the native window is destroyed, or at once if it was never made.
  return window;
}

std::weak_ptr<gui_window> gui::show_singleshift_prompt(std::function<void(bool)> answer) {
  auto window = yes_no_window::show(std::move(answer));
  show_normal(*window);
  return window;
}

}  // namespace kestrune
