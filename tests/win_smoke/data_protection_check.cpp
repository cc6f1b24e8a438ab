#include "checks.h"
#include "os/data_protection.h"

namespace smoke {

std::string data_protection_round_trip() {
  const std::vector<std::uint8_t> plain = {'w', 'o', 'r', 'd', 0x1E, 0xD0, 0xBF, 0x1E};
  const std::optional<std::vector<std::uint8_t>> sealed = os::protect_data(plain);
  if (!sealed) {
    return "the data could not be protected";
  }
  if (*sealed == plain) {
    return "the protected data equals the plain data";
  }
  if (os::unprotect_data(*sealed) != plain) {
    return "unprotecting did not give the plain data back";
  }
  if (os::unprotect_data({1, 2, 3})) {
    return "bytes that are no protected data were accepted";
  }
  return {};
}

}  // namespace smoke
