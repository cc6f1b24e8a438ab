/*
 * Implements the two page windows. show constructs the object with everything the page needs and
 * only then opens the page, whose calls come back through script_call. The settings window answers
 * the page's load call by pushing the version, switch states and links, and turns each switch
 * change into a toggle action for on_action. The question window turns accept or decline into one
 * boolean answer.
 */
#include "app/html_windows.h"

#include <utility>

#include "base/utf.h"
#include "engine/actions.h"

namespace kestrune {
namespace {

os::html::value text(const std::string& utf8) {
  return base::utf8_to_utf16(utf8);
}

// Only the boolean true is true: numbers, texts and undefined are not.
bool is_true(const os::html::value& state) {
  // For example, a page passing 1 or "true" turns the switch off.
  const bool* flag = std::get_if<bool>(&state);
  return flag != nullptr && *flag;
}

// The value returned for every call a window handles.
const os::html::value handled{true};

}  // namespace

prefs_window::prefs_window(edition_info edition_value,
                           std::string version_value,
                           bool autoswitching_value,
                           bool singleshift_value,
                           std::function<void(const Action*)> on_action_value)
    : edition(std::move(edition_value)),
      version(std::move(version_value)),
      autoswitching(autoswitching_value),
      singleshift(singleshift_value),
      on_action(std::move(on_action_value)) {}

std::shared_ptr<prefs_window> prefs_window::show(edition_info edition,
                                                 std::string version,
                                                 bool autoswitching,
                                                 bool singleshift,
                                                 std::function<void(const Action*)> on_action) {
  auto window = std::make_shared<prefs_window>(std::move(edition), std::move(version), autoswitching,
                                               singleshift, std::move(on_action));
  // Opened only after construction, because the page's on_load reads the version, edition and
  // switch states.
  window->open(u"this://app/dashboard.htm");
  return window;
}

std::optional<os::html::value> prefs_window::script_call(const std::string& name,
                                                         const std::vector<os::html::value>& arguments) {
  // Both the name and the argument count must match. on_dismiss, and report_analytics_event with
  // two arguments, are acknowledged and do nothing. Anything else, including did_toggle_autoswitch
  // with two arguments, is reported as unknown.
  const std::size_t count = arguments.size();
  if (name == "on_load" && count == 0) {
    on_load();
  } else if (name == "did_toggle_autoswitch" && count == 1) {
    did_toggle_autoswitch(arguments[0]);
  } else if (name == "did_toggle_singleshift" && count == 1) {
    did_toggle_singleshift(arguments[0]);
  } else if (!(name == "on_dismiss" && count == 0) && !(name == "report_analytics_event" && count == 2)) {
    return std::nullopt;
  }
  return handled;
}

// Pushes the version and edition label, both switch states, the accent color and the five links
// into the page.
void prefs_window::on_load() {
  call_page("API.set_version", {text(version), text(edition.edition)});
  call_page("API.set_autoswitching_enabled", {autoswitching});
  call_page("API.set_singleshift_enabled", {singleshift});
  call_page("API.set_accent_color", {text(edition.accent_color)});
  call_page("API.set_update_url", {text(edition.update_url)});
  call_page("API.set_eula_url", {text(edition.eula_url)});
  call_page("API.set_contact_url", {text(edition.contact_url)});
  call_page("API.set_features_url", {text(edition.features_url)});
  call_page("API.set_site_url", {text(edition.site_url)});
}

void prefs_window::did_toggle_autoswitch(const os::html::value& state) {
  // Sets only the autoswitch field and leaves the SingleShift field empty. The action lives on the
  // stack, so on_action may use the pointer only during the call.
  const toggle_smarttype_action action(is_true(state), std::nullopt);
  on_action(&action);
}

void prefs_window::did_toggle_singleshift(const os::html::value& state) {
  // The mirror image: only the SingleShift field is set.
  const toggle_smarttype_action action(std::nullopt, is_true(state));
  on_action(&action);
}

yes_no_window::yes_no_window(std::function<void(bool)> answer_value) : answer(std::move(answer_value)) {}

std::shared_ptr<yes_no_window> yes_no_window::show(std::function<void(bool)> answer) {
  auto window = std::make_shared<yes_no_window>(std::move(answer));
  window->open(u"this://app/singleshift.htm");
  return window;
}

std::optional<os::html::value> yes_no_window::script_call(const std::string& name,
                                                          const std::vector<os::html::value>& arguments) {
  // Every call this page makes takes no arguments, so any call with arguments is unknown.
  if (!arguments.empty()) {
    return std::nullopt;
  }
  // Accept and decline each call answer once with true or false; on_load is acknowledged without
  // effect.
  if (name == "on_accept") {
    answer(true);
  } else if (name == "on_decline") {
    answer(false);
  } else if (name != "on_load") {
    return std::nullopt;
  }
  return handled;
}

}  // namespace kestrune
