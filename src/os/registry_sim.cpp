/*
 * Simulates the registry on a tree of nodes in the shared simulated state, each call under its
 * lock. Paths are resolved against a root, keys are opened into handles that remember their path
 * and granted access, and value reads and writes go through those handles. Creating or deleting
 * keys and setting or deleting values report the affected key with a notify filter to the tree,
 * and the events it returns are signalled, as are those from closing or orphaning a key.
 */
#include "os/registry.h"

#include "os/sim/state.h"
#include "os/wait_event.h"

namespace os {
namespace {

constexpr std::uint32_t specific_rights = 0xFFFF;

// Only the low 16 bits are checked against the node's allowed_access: for key_read 0x20019 only
// 0x0019 must be allowed, and the 0x20000 part is ignored.
bool grants(const sim::registry_node& node, std::uint32_t access) {
  return (access & specific_rights & ~node.allowed_access) == 0;
}

// The open key behind a handle and its node, when the handle carries the right asked for.
struct opened {
  const sim::registry_tree::open_key* key = nullptr;
  sim::registry_node* node = nullptr;
};

// Empty when the handle is unknown or lacks any bit of right; the node can still be null when find
// has no node at the handle's path.
opened open_with(sim::state& s, hkey key, std::uint32_t right) {
  const sim::registry_tree::open_key* open = s.registry.handle(key);
  if (!open || (open->access & right) != right) {
    return {};
  }
  return opened{open, s.registry.find(open->path)};
}

}  // namespace

std::optional<hkey> open_key(hkey root, const std::u16string& path, std::uint32_t access) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::optional<sim::registry_tree::key_path> key = s.registry.resolve(root, path);
  sim::registry_node* node = key ? s.registry.find(*key) : nullptr;
  if (!node || !grants(*node, access)) {
    return std::nullopt;
  }
  return hkey{s.registry.open(*key, access, s.new_id())};
}

std::optional<hkey> create_key(hkey root, const std::u16string& path, std::uint32_t access) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::optional<sim::registry_tree::key_path> key = s.registry.resolve(root, path);
  if (!key) {
    return std::nullopt;
  }
  sim::registry_node* node = s.registry.find(*key);
  if (!node) {
    sim::registry_tree::key_path parent = *key;
    // Walks up to the deepest existing ancestor: with a\b\c asked for and only a present, the
    // creation right is checked on a alone.
    while (parent.size() > 1 && !s.registry.find(parent)) {
      parent.pop_back();
    }
    sim::registry_node* existing = s.registry.find(parent);
    if (!existing || !grants(*existing, key_create_sub_key)) {
      return std::nullopt;
    }
    node = s.registry.create(*key);
    // The name-change notice goes to the new key's direct parent, not to the ancestor the walk
    // stopped at.
    sim::registry_tree::key_path above(key->begin(), key->end() - 1);
    s.signal_events(s.registry.changed(above, reg_notify_change_name));
  }
  if (!node || !grants(*node, access)) {
    return std::nullopt;
  }
  return hkey{s.registry.open(*key, access, s.new_id())};
}

void close_key(hkey key) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // Closing returns events to signal, as a watch also ends when its key is closed.
  s.signal_events(s.registry.close(key));
}

std::optional<registry_value> query_value(hkey key, const std::u16string& name) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  opened o = open_with(s, key, key_query_value);
  if (!o.node) {
    return std::nullopt;
  }
  auto it = o.node->values.find(name);
  return it == o.node->values.end() ? std::nullopt : std::optional<registry_value>(it->second);
}

std::optional<std::u16string> query_string(hkey key, const std::u16string& name) {
  std::optional<registry_value> value = query_value(key, name);
  if (!value || (value->type != reg_sz && value->type != reg_expand_sz)) {
    return std::nullopt;
  }
  return sim::bytes_text(value->data);
}

bool set_value(hkey key, const std::u16string& name, const registry_value& value) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  opened o = open_with(s, key, key_set_value);
  if (!o.node) {
    return false;
  }
  // Replaces any earlier value of the same name whole, type included.
  o.node->values[name] = value;
  s.signal_events(s.registry.changed(o.key->path, reg_notify_change_last_set));
  return true;
}

bool set_string(hkey key, const std::u16string& name, const std::u16string& text) {
  return set_value(key, name, registry_value{reg_sz, sim::text_bytes(text)});
}

bool set_dword(hkey key, const std::u16string& name, std::uint32_t number) {
  return set_value(key, name, sim::dword_value(number));
}

std::optional<registry_entry> enum_value(hkey key,
                                         std::uint32_t index,
                                         std::uint32_t name_capacity,
                                         std::uint32_t data_capacity) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  opened o = open_with(s, key, key_query_value);
  if (!o.node || index >= o.node->values.size()) {
    return std::nullopt;
  }
  // Indexes follow the node's value order; the name's capacity must count its terminating zero, so
  // a 5-unit name needs name_capacity 6.
  auto it = std::next(o.node->values.begin(), index);
  if (it->first.size() + 1 > name_capacity || it->second.data.size() > data_capacity) {
    return std::nullopt;
  }
  return registry_entry{it->first, it->second};
}

bool delete_value(hkey key, const std::u16string& name) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  opened o = open_with(s, key, key_set_value);
  if (!o.node || o.node->values.erase(name) == 0) {
    return false;
  }
  s.signal_events(s.registry.changed(o.key->path, reg_notify_change_last_set));
  return true;
}

bool delete_key(hkey root, const std::u16string& path) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::optional<sim::registry_tree::key_path> key = s.registry.resolve(root, path);
  if (!key || !s.registry.remove(*key, false)) {
    return false;
  }
  // Watches on the removed key are signalled through orphan first; key is then cut to the parent's
  // path in place, and the parent gets a name-change notice.
  s.signal_events(s.registry.orphan(*key));
  key->pop_back();
  s.signal_events(s.registry.changed(*key, reg_notify_change_name));
  return true;
}

bool flush_key(hkey key) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // Nothing is written anywhere, so flushing succeeds for any open handle.
  return s.registry.handle(key) != nullptr;
}

bool notify_change(hkey key, bool watch_subtree, std::uint32_t filter, wait_event& event) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  // The watch needs a handle opened with key_notify; it is stored with the event's native handle
  // and signalled by later change or close notices.
  if (!open_with(s, key, key_notify).node) {
    return false;
  }
  s.registry.watch(key, watch_subtree, filter, event.native());
  return true;
}

}  // namespace os
