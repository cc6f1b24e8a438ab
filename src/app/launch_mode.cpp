/*
 * Picks the launch mode by walking the arguments in order and returning at the first that matches
 * either switch.
 */
#include "app/launch_mode.h"

#include <algorithm>

namespace {

// Only A to Z are folded, so "--INSTALL" matches but other scripts' letters never do.
char16_t ascii_lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool equals_ignoring_case(const std::u16string& argument, const std::u16string& lower_case_switch) {
  // Lengths are compared first because std::equal reads as many units of the switch as the
  // argument has.
  return argument.size() == lower_case_switch.size() &&
         std::equal(argument.begin(), argument.end(), lower_case_switch.begin(),
                    [](char16_t a, char16_t b) { return ascii_lower(a) == b; });
}

}  // namespace

launch_mode parse_launch_mode(const std::vector<std::u16string>& arguments) {
  for (const auto& argument : arguments) {
    if (equals_ignoring_case(argument, u"--install")) {
      return launch_mode::install;
    }
    if (equals_ignoring_case(argument, u"--remove")) {
      return launch_mode::remove;
    }
  }
  return launch_mode::normal;
}
