#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The program's own "this:" addresses, served to the browser control from the program's resources.
namespace os::html {

// Whether an address is one of the program's archive addresses: it starts with "this://app/", exactly so.
bool is_archive_address(const wchar_t* address);

// The MIME type of a resource by its address's name extension.
const wchar_t* mime_type(const std::u16string& address);

using resource_source = std::optional<std::vector<std::uint8_t>> (*)(const std::u16string& address);

// Serves the archive addresses in this process from the source, as a temporary namespace handler of the
// system's URL layer for the "this" scheme; any other "this:" address and any address the source has no bytes
// for is not found. Registered once; true when it is.
bool serve_archive_addresses(resource_source source);

}  // namespace os::html
