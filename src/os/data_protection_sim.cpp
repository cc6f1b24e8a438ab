#include "os/data_protection.h"

#include <algorithm>
#include <string>

#include "os/sim/state.h"

// A tagged wrapper bound to the user's name: it keeps data apart per user as the real protection does, and
// protects nothing.
namespace os {
namespace {

const std::string tag = "KESTRUNE-SIM-PROTECTED";

std::vector<std::uint8_t> header(const std::string& user) {
  std::string text = tag + '\0' + user + '\0';
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

std::optional<std::vector<std::uint8_t>> protect_data(const std::vector<std::uint8_t>& plain) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::vector<std::uint8_t> wrapped = header(s.user_name);
  wrapped.insert(wrapped.end(), plain.begin(), plain.end());
  return wrapped;
}

std::optional<std::vector<std::uint8_t>> unprotect_data(const std::vector<std::uint8_t>& protected_data) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::vector<std::uint8_t> expected = header(s.user_name);
  if (protected_data.size() < expected.size() ||
      !std::equal(expected.begin(), expected.end(), protected_data.begin())) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(protected_data.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                                   protected_data.end());
}

}  // namespace os
