#include "os/registry.h"

#include "os/wait_event.h"
#include "os/win_conversions_win.h"

namespace os {
namespace {

// The predefined root keys are 32-bit values that Windows sign-extends to pointer width.
HKEY native_key(hkey key) {
  const std::uintptr_t value = key.value();
  if (value >= 0x80000000u && value <= 0x8000000Fu) {
    return reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
  }
  return reinterpret_cast<HKEY>(value);
}

hkey layer_key(HKEY key) {
  return win::from_native<hkey>(key);
}

const BYTE* bytes_of(const std::vector<std::uint8_t>& data) {
  static const BYTE empty = 0;
  return data.empty() ? &empty : data.data();
}

}  // namespace

std::optional<hkey> open_key(hkey root, const std::u16string& path, std::uint32_t access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(native_key(root), win::wide(path).c_str(), 0, access, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return layer_key(key);
}

std::optional<hkey> create_key(hkey root, const std::u16string& path, std::uint32_t access) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(native_key(root), win::wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return layer_key(key);
}

void close_key(hkey key) {
  RegCloseKey(native_key(key));
}

std::optional<registry_value> query_value(hkey key, const std::u16string& name) {
  const std::wstring native_name = win::wide(name);
  registry_value value;
  DWORD size = 0;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExW(native_key(key), native_name.c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between the two calls; ask again until the data fits.
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    value.data.resize(size);
    status = RegQueryValueExW(native_key(key), native_name.c_str(), nullptr, &type,
                              value.data.empty() ? nullptr : value.data.data(), &size);
    if (status == ERROR_SUCCESS) {
      value.data.resize(size);
      value.type = type;
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::u16string> query_string(hkey key, const std::u16string& name) {
  std::optional<registry_value> value = query_value(key, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < value->data.size(); i += 2) {
    const auto unit = static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
    if (unit == 0) {
      break;
    }
    text.push_back(unit);
  }
  return text;
}

bool set_value(hkey key, const std::u16string& name, const registry_value& value) {
  return RegSetValueExW(native_key(key), win::wide(name).c_str(), 0, value.type, bytes_of(value.data),
                        static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS;
}

bool set_string(hkey key, const std::u16string& name, const std::u16string& text) {
  registry_value value;
  value.type = reg_sz;
  value.data.reserve((text.size() + 1) * 2);
  for (char16_t unit : text) {
    value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  value.data.push_back(0);
  value.data.push_back(0);
  return set_value(key, name, value);
}

bool set_dword(hkey key, const std::u16string& name, std::uint32_t number) {
  return RegSetValueExW(native_key(key), win::wide(name).c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&number), sizeof(number)) == ERROR_SUCCESS;
}

std::optional<registry_entry> enum_value(hkey key,
                                         std::uint32_t index,
                                         std::uint32_t name_capacity,
                                         std::uint32_t data_capacity) {
  std::wstring name(name_capacity, L'\0');
  std::vector<std::uint8_t> data(data_capacity);
  DWORD name_length = name_capacity;
  DWORD data_size = data_capacity;
  DWORD type = 0;
  if (RegEnumValueW(native_key(key), index, name.data(), &name_length, nullptr, &type,
                    data.empty() ? nullptr : data.data(), &data_size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  registry_entry entry;
  entry.name = win::u16(name.data(), name_length);
  entry.value.type = type;
  data.resize(data_size);
  entry.value.data = std::move(data);
  return entry;
}

bool delete_value(hkey key, const std::u16string& name) {
  return RegDeleteValueW(native_key(key), win::wide(name).c_str()) == ERROR_SUCCESS;
}

bool delete_key(hkey root, const std::u16string& path) {
  return RegDeleteKeyW(native_key(root), win::wide(path).c_str()) == ERROR_SUCCESS;
}

bool flush_key(hkey key) {
  return RegFlushKey(native_key(key)) == ERROR_SUCCESS;
}

bool notify_change(hkey key, bool watch_subtree, std::uint32_t filter, wait_event& event) {
  return RegNotifyChangeKeyValue(native_key(key), watch_subtree ? TRUE : FALSE, filter,
                                 reinterpret_cast<HANDLE>(event.native()), TRUE) == ERROR_SUCCESS;
}

}  // namespace os
