#include "app/gui.h"

#include <utility>

namespace kestrune {

gui::gui(edition_info edition,
         std::string version,
         std::shared_ptr<tallyhub::google_analytics::tracker> tracker)
    : edition_(std::move(edition)), version_(std::move(version)), tracker_(std::move(tracker)) {}

// This build carries no page engine: no window can be made, as when the engine fails to open one.
std::weak_ptr<gui_window> gui::show_preferences(bool, bool, std::function<void(const Action*)>) {
  return {};
}

std::weak_ptr<gui_window> gui::show_singleshift_prompt(std::function<void(bool)>) {
  return {};
}

}  // namespace kestrune
