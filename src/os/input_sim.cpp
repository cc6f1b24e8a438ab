#include "os/input.h"

#include <algorithm>

#include "os/keyboard_layouts.h"
#include "os/keys.h"
#include "os/sim/state.h"

namespace os {

hhook set_windows_hook(int id, hook_proc proc, hmodule, thread_id) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if ((id != wh_keyboard_ll && id != wh_mouse_ll) || !proc) {
    return hhook{};
  }
  sim::sim_hook hook;
  hook.handle = s.new_id();
  hook.id = id;
  hook.proc = proc;
  hook.thread = s.current_thread(lk);
  s.hooks.push_back(hook);
  return hhook{hook.handle};
}

bool unhook_windows_hook(hhook hook) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto it = std::find_if(s.hooks.begin(), s.hooks.end(),
                         [&](const sim::sim_hook& h) { return h.handle == hook.value(); });
  if (it == s.hooks.end()) {
    return false;
  }
  s.hooks.erase(it);
  return true;
}

std::intptr_t call_next_hook(hhook, int, std::uintptr_t, std::intptr_t) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (s.chains.empty()) {
    return 0;
  }
  sim::hook_chain& chain = *s.chains.back();
  std::size_t level = chain.current;
  std::uint64_t start = s.now_ms;
  std::intptr_t result = s.call_hook(lk, chain, level + 1);
  chain.nested_ms[level] += s.now_ms - start;
  chain.next_results[level] = result;
  return result;
}

hhook set_win_event_hook(std::uint32_t event_min,
                         std::uint32_t event_max,
                         win_event_proc proc,
                         process_id process,
                         thread_id thread,
                         std::uint32_t flags) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (!proc || event_min > event_max) {
    return hhook{};
  }
  sim::sim_win_event_hook hook;
  hook.handle = s.new_id();
  hook.event_min = event_min;
  hook.event_max = event_max;
  hook.proc = proc;
  hook.watched_process = process;
  hook.watched_thread = thread;
  hook.flags = flags;
  hook.thread = s.current_thread(lk);
  hook.process = s.program_pid;
  s.win_event_hooks.push_back(hook);
  return hhook{hook.handle};
}

bool unhook_win_event(hhook hook) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  auto& hooks = s.win_event_hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(),
                         [&](const sim::sim_win_event_hook& h) { return h.handle == hook.value(); });
  if (it == hooks.end()) {
    return false;
  }
  hooks.erase(it);
  return true;
}

std::uint32_t send_input(const std::vector<keyboard_input>& inputs) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  s.batches.push_back(sim::input_batch{s.now_ms, s.hook_depth > 0, inputs});
  if (s.injection_refused) {
    return 0;
  }
  for (const keyboard_input& in : inputs) {
    sim::raw_input raw;
    raw.injected = true;
    raw.extra_info = in.extra_info;
    raw.up = (in.flags & keyeventf_keyup) != 0;
    raw.extended = (in.flags & keyeventf_extendedkey) != 0;
    raw.scan = in.scan;
    if (in.flags & keyeventf_unicode) {
      raw.vk = vk_packet;
    } else if (in.flags & keyeventf_scancode) {
      raw.vk = s.physical_key(lk, in.scan, raw.extended, raw.up).vk;
    } else {
      raw.vk = sim::normalized_vk(in.vk, in.scan, raw.extended);
    }
    s.deliver(lk, raw);
  }
  return static_cast<std::uint32_t>(inputs.size());
}

std::int16_t async_key_state(std::uint32_t vk) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return vk < 256 && s.down(static_cast<std::uint16_t>(vk)) ? static_cast<std::int16_t>(-0x8000) : 0;
}

std::int16_t key_state(std::uint32_t vk) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (vk >= 256) {
    return 0;
  }
  int value = (s.keys[vk] & 0x80 ? 0x8000 : 0) | (s.keys[vk] & 0x01);
  return static_cast<std::int16_t>(value >= 0x8000 ? value - 0x10000 : value);
}

std::uint32_t map_virtual_key_ex(std::uint32_t code, std::uint32_t map_type, hkl layout) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  std::shared_ptr<sim::layout_translator> tr = s.active_translator();
  std::uint32_t result = 0;
  s.callout(lk, [&] { result = tr->map_virtual_key(layout, code, map_type); });
  return result;
}

std::uint32_t map_virtual_key(std::uint32_t code, std::uint32_t map_type) {
  return map_virtual_key_ex(code, map_type, keyboard_layout(0));
}

}  // namespace os
