/*
 * Builds the simulated desktop that the engine benchmarks share. A single bench_desktop, made on
 * first use by shared_desktop, holds the installed layouts, an editor app and a loaded classifier.
 * keys turns text into key-down and key-up events aimed at that editor, and run_keys replays them
 * through a new typing_engine in each benchmark. Benchmarks change layouts only through use, which
 * reinstalls only when the list differs.
 */
#include "engine_desktop.h"

#include <filesystem>

#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"

namespace ks = libkeyboard::sim;

bench_desktop::bench_desktop() {
  auto& desktop = os::sim::desktop();
  // The world is reset before anything is installed, so these layouts and this editor are the only
  // ones present. The pool member is already built when the classifier receives it.
  desktop.reset();
  use({ks::us_english, ks::russian});
  editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
  classifier = std::make_shared<LayoutClassifier>(model_beside_program(), u"", pool);
  classifier->load();
}

bench_desktop::~bench_desktop() {
  pool->shutdown();
}

void bench_desktop::use(const std::vector<os::hkl>& wanted) {
  // Reinstalling and waiting on the layout service are skipped when the same list, in the same
  // order, is already in place.
  if (wanted == layouts)
    return;
  ks::install_layouts(wanted);
  ks::wait_for_layout_service();
  layouts = wanted;
}

std::vector<event_core::key_event> bench_desktop::keys(const std::u16string& text, os::hkl active) const {
  const auto us = libkeyboard::get_input_source(ks::us_english);
  std::vector<event_core::key_event> events;
  for (const char16_t c : text) {
    // Keys always come from the US layout, whatever `active` is. A character the US layout has no
    // key for is dropped, and each kept character gives a down and an up event, so "a\b" gives
    // four.
    const auto vk = us->vk_for_char(c);
    if (!vk)
      continue;
    const auto scan = us->scan_for_vk(libkeyboard::keystroke{vk->code, 0, 0});
    event_core::key_event key;
    key.vk = vk->code;
    key.scan_code = scan ? scan->code : 0;
    key.layout = active;
    key.pid = editor.process;
    key.windows.add(editor.window);
    key.modifiers = (vk->modifiers & libkeyboard::kbdshift) ? std::uint32_t{event_core::modifier_shift} : 0u;
    key.action = event_core::key_down;
    events.push_back(key);
    key.action = event_core::key_up;
    events.push_back(key);
  }
  return events;
}

bench_desktop& shared_desktop() {
  static bench_desktop desktop;
  return desktop;
}

bench_desktop& english_and_russian() {
  auto& desktop = shared_desktop();
  desktop.use({ks::us_english, ks::russian});
  return desktop;
}

std::u16string model_beside_program() {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / "model.kbm").u16string();
}

void run_keys(benchmark::State& state,
              LayoutClassifier& classifier,
              const std::vector<event_core::key_event>& events,
              const std::vector<event_core::key_event>& before) {
  typing_engine engine;
  action_sink sink;
  // The sink calls back into the same engine, so every action it emits is processed at once,
  // inside the process_event call that caused it.
  sink = [&](const Action* action) { engine.process_event(action, classifier, sink); };
  for (const auto& event : before)
    engine.process_event(&event, classifier, sink);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.process_event(&events[i], classifier, sink));
    // The events are cycled, so the iteration count need not match their number, and the engine's
    // state carries over from one lap to the next.
    i = (i + 1) % events.size();
  }
  state.SetItemsProcessed(state.iterations());
}
