#include "os/sim/registry_tree.h"

#include <algorithm>

namespace os::sim {
namespace {

char16_t fold(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

const std::u16string current_user_name = u"HKEY_CURRENT_USER";
const std::u16string local_machine_name = u"HKEY_LOCAL_MACHINE";

bool same_name(const std::u16string& a, const std::u16string& b) {
  return !name_less{}(a, b) && !name_less{}(b, a);
}

// True when `inner` is `outer` or lies below it.
bool within(const registry_tree::key_path& inner, const registry_tree::key_path& outer) {
  if (inner.size() < outer.size()) {
    return false;
  }
  return std::equal(outer.begin(), outer.end(), inner.begin(), same_name);
}

}  // namespace

bool name_less::operator()(const std::u16string& a, const std::u16string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

std::optional<registry_tree::key_path> registry_tree::resolve(hkey base, const std::u16string& subkey) const {
  key_path path;
  if (base == hkey_current_user) {
    path.push_back(current_user_name);
  } else if (base == hkey_local_machine) {
    path.push_back(local_machine_name);
  } else if (const open_key* key = handle(base)) {
    path = key->path;
  } else {
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= subkey.size()) {
    std::size_t end = subkey.find(u'\\', start);
    if (end == std::u16string::npos) {
      end = subkey.size();
    }
    if (end > start) {
      path.push_back(subkey.substr(start, end - start));
    }
    start = end + 1;
  }
  return path;
}

registry_node* registry_tree::find(const key_path& path) {
  return const_cast<registry_node*>(static_cast<const registry_tree*>(this)->find(path));
}

const registry_node* registry_tree::find(const key_path& path) const {
  if (path.empty()) {
    return nullptr;
  }
  const registry_node* node = nullptr;
  if (same_name(path[0], current_user_name)) {
    node = &current_user_;
  } else if (same_name(path[0], local_machine_name)) {
    node = &local_machine_;
  }
  for (std::size_t i = 1; node && i < path.size(); ++i) {
    auto it = node->keys.find(path[i]);
    node = it == node->keys.end() ? nullptr : it->second.get();
  }
  return node;
}

registry_node* registry_tree::create(const key_path& path) {
  registry_node* node = find(key_path(path.begin(), path.begin() + (path.empty() ? 0 : 1)));
  for (std::size_t i = 1; node && i < path.size(); ++i) {
    std::unique_ptr<registry_node>& child = node->keys[path[i]];
    if (!child) {
      child = std::make_unique<registry_node>();
    }
    node = child.get();
  }
  return node;
}

bool registry_tree::remove(const key_path& path, bool with_subkeys) {
  if (path.size() < 2) {
    return false;
  }
  registry_node* parent = find(key_path(path.begin(), path.end() - 1));
  if (!parent) {
    return false;
  }
  auto it = parent->keys.find(path.back());
  if (it == parent->keys.end() || (!with_subkeys && !it->second->keys.empty())) {
    return false;
  }
  parent->keys.erase(it);
  return true;
}

std::uintptr_t registry_tree::open(key_path path, std::uint32_t access, std::uintptr_t handle) {
  open_[handle] = open_key{std::move(path), access};
  return handle;
}

const registry_tree::open_key* registry_tree::handle(hkey key) const {
  auto it = open_.find(key.value());
  return it == open_.end() || it->second.key_deleted ? nullptr : &it->second;
}

std::vector<std::uintptr_t> registry_tree::orphan(const key_path& path) {
  std::vector<std::uintptr_t> events;
  for (auto& [handle, key] : open_) {
    if (key.key_deleted || !within(key.path, path)) {
      continue;
    }
    key.key_deleted = true;
    const auto on_handle = [handle = handle](const notice& n) { return n.handle == handle; };
    for (const notice& n : notices_) {
      if (on_handle(n)) {
        events.push_back(n.event);
      }
    }
    notices_.erase(std::remove_if(notices_.begin(), notices_.end(), on_handle), notices_.end());
  }
  return events;
}

std::vector<std::uintptr_t> registry_tree::close(hkey key) {
  std::vector<std::uintptr_t> events;
  if (open_.erase(key.value()) == 0) {
    return events;
  }
  auto closing = [&](const notice& n) { return n.handle == key.value(); };
  for (const notice& n : notices_) {
    if (closing(n)) {
      events.push_back(n.event);
    }
  }
  notices_.erase(std::remove_if(notices_.begin(), notices_.end(), closing), notices_.end());
  return events;
}

std::vector<std::uintptr_t> registry_tree::close_all() {
  std::vector<std::uintptr_t> events;
  for (const notice& n : notices_) {
    events.push_back(n.event);
  }
  notices_.clear();
  open_.clear();
  return events;
}

// Asking again for a notice a handle already has pending for the same event adds nothing, as on Windows.
void registry_tree::watch(hkey key, bool subtree, std::uint32_t filter, std::uintptr_t event) {
  const notice asked{key.value(), subtree, filter, event};
  const auto same = [&](const notice& n) {
    return n.handle == asked.handle && n.subtree == asked.subtree && n.filter == asked.filter &&
           n.event == asked.event;
  };
  if (std::none_of(notices_.begin(), notices_.end(), same)) {
    notices_.push_back(asked);
  }
}

std::vector<std::uintptr_t> registry_tree::changed(const key_path& path, std::uint32_t kind) {
  std::vector<std::uintptr_t> events;
  auto fires = [&](const notice& n) {
    const open_key* key = handle(hkey(n.handle));
    if (!key || (n.filter & kind) == 0) {
      return false;
    }
    return n.subtree ? within(path, key->path) : path.size() == key->path.size() && within(path, key->path);
  };
  for (const notice& n : notices_) {
    if (fires(n)) {
      events.push_back(n.event);
    }
  }
  notices_.erase(std::remove_if(notices_.begin(), notices_.end(), fires), notices_.end());
  return events;
}

void registry_tree::clear() {
  current_user_ = registry_node{};
  local_machine_ = registry_node{};
  open_.clear();
  notices_.clear();
}

}  // namespace os::sim
