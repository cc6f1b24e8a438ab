#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/edition_info.h"
#include "app/html_window.h"

struct Action;

namespace kestrune {

// The settings window over "dashboard.htm": shows the edition, the version and the two switches as they were
// when it was opened, and sends the page's switch changes to on_action.
class prefs_window : public html_window {
 public:
  prefs_window(edition_info edition,
               std::string version,
               bool autoswitching,
               bool singleshift,
               std::function<void(const Action*)> on_action);
  // Opens the window; it holds itself until its engine window is destroyed.
  static std::shared_ptr<prefs_window> show(edition_info edition,
                                            std::string version,
                                            bool autoswitching,
                                            bool singleshift,
                                            std::function<void(const Action*)> on_action);

 private:
  std::optional<os::html::value> script_call(const std::string& name,
                                             const std::vector<os::html::value>& arguments) override;
  void on_load();
  void did_toggle_autoswitch(const os::html::value& state);
  void did_toggle_singleshift(const os::html::value& state);

  edition_info edition;
  std::string version;
  bool autoswitching;
  bool singleshift;
  std::function<void(const Action*)> on_action;
};

// The SingleShift question over "singleshift.htm": each answer the page gives goes to answer.
class yes_no_window : public html_window {
 public:
  explicit yes_no_window(std::function<void(bool)> answer);
  // Opens the window; it holds itself until its engine window is destroyed.
  static std::shared_ptr<yes_no_window> show(std::function<void(bool)> answer);

 private:
  std::optional<os::html::value> script_call(const std::string& name,
                                             const std::vector<os::html::value>& arguments) override;

  std::function<void(bool)> answer;
};

}  // namespace kestrune
