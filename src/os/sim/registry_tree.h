#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/handles.h"
#include "os/registry.h"

namespace os::sim {

// Key and value names compare without regard to the case of ASCII letters.
struct name_less {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};

struct registry_node {
  std::map<std::u16string, registry_value, name_less> values;  // in name order
  std::map<std::u16string, std::unique_ptr<registry_node>, name_less> keys;
  std::uint32_t allowed_access = 0xFFFFFFFFu;
};

// The in-memory registry: a tree under the two roots, open key handles and pending change notices.
class registry_tree {
 public:
  using key_path = std::vector<std::u16string>;  // the root's name first

  struct open_key {
    key_path path;
    std::uint32_t access = 0;
    bool key_deleted = false;  // the key went: the handle reaches no key, not even one made again there
  };

  // The path of a subkey below a root or an open key; empty when the base is neither.
  std::optional<key_path> resolve(hkey base, const std::u16string& subkey) const;
  registry_node* find(const key_path& path);
  const registry_node* find(const key_path& path) const;
  registry_node* create(const key_path& path);
  bool remove(const key_path& path, bool with_subkeys);
  // After a key was removed: the handles of it and of its subkeys reach no key from then on, and the events
  // of their pending notices, now removed, are given to be signalled.
  std::vector<std::uintptr_t> orphan(const key_path& path);

  std::uintptr_t open(key_path path, std::uint32_t access, std::uintptr_t handle);
  // The open key behind a handle; null when there is none or its key was removed.
  const open_key* handle(hkey key) const;
  // Closes a handle; gives the events of the notices it still had pending.
  std::vector<std::uintptr_t> close(hkey key);
  std::vector<std::uintptr_t> close_all();

  void watch(hkey key, bool subtree, std::uint32_t filter, std::uintptr_t event);
  // A change of the given kind (reg_notify_change_*) at a key: the events of the notices it fires, now
  // removed.
  std::vector<std::uintptr_t> changed(const key_path& path, std::uint32_t kind);

  void clear();

 private:
  struct notice {
    std::uintptr_t handle = 0;
    bool subtree = false;
    std::uint32_t filter = 0;
    std::uintptr_t event = 0;
  };

  registry_node current_user_;
  registry_node local_machine_;
  std::map<std::uintptr_t, open_key> open_;
  std::vector<notice> notices_;
};

}  // namespace os::sim
