#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/handles.h"

// The registry: open, create, read, write, enumerate, delete, flush and change notification.
namespace os {

class wait_event;

inline constexpr hkey hkey_current_user{0x80000001u};
inline constexpr hkey hkey_local_machine{0x80000002u};

constexpr std::uint32_t key_query_value = 0x0001;
constexpr std::uint32_t key_set_value = 0x0002;
constexpr std::uint32_t key_create_sub_key = 0x0004;
constexpr std::uint32_t key_enumerate_sub_keys = 0x0008;
constexpr std::uint32_t key_notify = 0x0010;
constexpr std::uint32_t key_read = 0x20019;
constexpr std::uint32_t key_write = 0x20006;

constexpr std::uint32_t reg_sz = 1;
constexpr std::uint32_t reg_expand_sz = 2;
constexpr std::uint32_t reg_binary = 3;
constexpr std::uint32_t reg_dword = 4;

constexpr std::uint32_t reg_notify_change_name = 0x1;
constexpr std::uint32_t reg_notify_change_last_set = 0x4;

struct registry_value {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;  // as stored; text is UTF-16 little-endian with its terminating zero
};

struct registry_entry {
  std::u16string name;
  registry_value value;
};

// RegOpenKeyExW: empty when the key does not exist or the access is refused.
std::optional<hkey> open_key(hkey root, const std::u16string& path, std::uint32_t access);
// RegCreateKeyExW (non-volatile), opening the key when it exists already.
std::optional<hkey> create_key(hkey root, const std::u16string& path, std::uint32_t access);
void close_key(hkey key);

// RegQueryValueExW: the value's type and all of its data; empty when it is missing or cannot be read.
std::optional<registry_value> query_value(hkey key, const std::u16string& name);
// A REG_SZ or REG_EXPAND_SZ value as text, up to its first zero unit; empty optional for other types.
std::optional<std::u16string> query_string(hkey key, const std::u16string& name);

// RegSetValueExW. Text is stored with its terminating zero (the size counts it).
bool set_value(hkey key, const std::u16string& name, const registry_value& value);
bool set_string(hkey key, const std::u16string& name, const std::u16string& text);
bool set_dword(hkey key, const std::u16string& name, std::uint32_t number);

// RegEnumValueW at an index, with buffers of the given sizes (the name's counts its terminating zero, the
// data's is in bytes): empty when there is no value at the index or it does not fit.
std::optional<registry_entry> enum_value(hkey key,
                                         std::uint32_t index,
                                         std::uint32_t name_capacity,
                                         std::uint32_t data_capacity);

bool delete_value(hkey key, const std::u16string& name);
// Deletes a key that has no subkeys (RegDeleteKeyW).
bool delete_key(hkey root, const std::u16string& path);
bool flush_key(hkey key);

// RegNotifyChangeKeyValue, asynchronous: the event is signalled once, at the next change of the kind asked
// for (of the key, or of the key and its subkeys), or when the key is closed.
bool notify_change(hkey key, bool watch_subtree, std::uint32_t filter, wait_event& event);

}  // namespace os
