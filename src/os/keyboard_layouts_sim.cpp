#include "os/keyboard_layouts.h"

#include <algorithm>
#include <map>

#include "os/sim/state.h"

namespace os {

std::vector<hkl> keyboard_layout_list() {
  return sim::desktop().installed_layouts();
}

hkl keyboard_layout(thread_id thread) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (thread == 0) {
    thread = s.current_thread(lk);
  }
  sim::sim_thread* t = s.thread(thread);
  return t ? t->layout : hkl{};
}

hkl activate_keyboard_layout(hkl layout) {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  if (std::none_of(s.layouts.begin(), s.layouts.end(),
                   [&](const sim::installed_layout& l) { return l.layout == layout; })) {
    return hkl{};
  }
  sim::sim_thread* t = s.thread(s.current_thread(lk));
  hkl previous = t->layout;
  t->layout = layout;
  return previous;
}

std::u16string keyboard_layout_name() {
  sim::state& s = sim::desktop().internals();
  sim::lock lk = s.take();
  return s.klid_of(s.thread(s.current_thread(lk))->layout);
}

std::u16string locale_iso639_name(std::uint16_t language_id) {
  static const std::map<std::uint16_t, std::u16string> names{
      {0x05, u"cs"}, {0x07, u"de"}, {0x08, u"el"}, {0x09, u"en"}, {0x0A, u"es"}, {0x0C, u"fr"},
      {0x0E, u"hu"}, {0x10, u"it"}, {0x13, u"nl"}, {0x15, u"pl"}, {0x16, u"pt"}, {0x19, u"ru"},
      {0x1F, u"tr"}, {0x22, u"uk"}, {0x23, u"be"}, {0x3F, u"kk"}};
  auto it = names.find(static_cast<std::uint16_t>(language_id & 0x3FF));
  return it == names.end() ? std::u16string() : it->second;
}

}  // namespace os
