#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/edition_info.h"
#include "app/statistics.h"
#include "os/handles.h"

struct Action;

namespace kestrune {

// A window of the user interface. It owns itself and is gone once its native window has been destroyed.
class gui_window {
 public:
  virtual ~gui_window() = default;
  // Null when the engine window could not be made.
  virtual os::hwnd native_window() const = 0;
};

// Opens the settings window and the SingleShift question.
class gui {
 public:
  gui(edition_info edition,
      std::string version,
      std::shared_ptr<tallyhub::google_analytics::tracker> tracker);

  // The settings window showing the two switches; the page's changes come back through on_action. The result
  // does not own the window.
  std::weak_ptr<gui_window> show_preferences(bool autoswitching,
                                             bool singleshift,
                                             std::function<void(const Action*)> on_action);
  // The one-time question whether a single Shift press switches the layout; the answer comes back through
  // answer.
  static std::weak_ptr<gui_window> show_singleshift_prompt(std::function<void(bool)> answer);

 private:
  edition_info edition_;
  std::string version_;
  std::shared_ptr<tallyhub::google_analytics::tracker> tracker_;
};

}  // namespace kestrune
