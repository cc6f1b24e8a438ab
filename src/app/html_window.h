#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui.h"
#include "os/html_engine.h"

namespace kestrune {

// Opens the process's one handle of the embedded UI archive, closing the one opened before.
void open_ui_archive();

// The bytes served for an address a page window asks for: the archive item of a "this://app/" address
// (the prefix compared exactly; a doubled slash after it is dropped; the lookup folds case). Nothing for any
// other address, and nothing before the archive was opened.
std::optional<std::vector<std::uint8_t>> app_resource(const std::u16string& address);

// Whether an address a page asks to open may go to the system's "open" action: an "https://" address (scheme
// in any letter case) with something after the scheme and no control or white-space characters.
bool may_open_address(std::u16string_view address);

// A page window: opens the engine window on a page, holds itself while the engine window exists and lets go
// once it is destroyed.
class html_window : public gui_window, public std::enable_shared_from_this<html_window> {
 public:
  os::hwnd native_window() const override { return window_; }

 protected:
  // Opens the engine window on the page; every field the page's calls use must be set before.
  void open(const std::u16string& address);
  // Calls a function of the page; the result is not used.
  void call_page(const std::string& name, const std::vector<os::html::value>& arguments);

 private:
  // A page's view.<name>(...) call: a result when handled, empty when the window does not know it.
  virtual std::optional<os::html::value> script_call(const std::string& name,
                                                     const std::vector<os::html::value>& arguments) = 0;
  void on_destroyed();

  os::hwnd window_{};
  std::shared_ptr<html_window> self_;
};

}  // namespace kestrune
