// Time the typing engine takes per key event, with the model beside the program and our layout modules on
// the simulated desktop. Actions go straight back to the engine, as the executor passes them back, without
// the executor's input and pauses.
//
//   kestrune-engine-benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "engine/typing_engine.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "keyboard/sim/sim_layouts.h"
#include "kvt/layout/layout_classifier.h"
#include "os/keys.h"
#include "os/sim/world.h"

namespace {

namespace ks = libkeyboard::sim;

// The desktop with US English and Russian, or the layouts a benchmark asks for, an editor in front, and the
// classifier over the build's model.
struct bench_desktop {
  bench_desktop() {
    auto& desktop = os::sim::desktop();
    desktop.reset();
    use({ks::us_english, ks::russian});
    editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
    const auto model = std::filesystem::canonical("/proc/self/exe").parent_path() / "model.kbm";
    classifier = std::make_shared<LayoutClassifier>(model.u16string(), u"", pool);
    classifier->load();
  }
  ~bench_desktop() { pool->shutdown(); }

  // Installs the layouts, unless they are the ones installed.
  void use(const std::vector<os::hkl>& wanted) {
    if (wanted == layouts)
      return;
    ks::install_layouts(wanted);
    ks::wait_for_layout_service();
    layouts = wanted;
  }

  // The key events of typing the text with the US layout's keys while `active` is the focused layout.
  std::vector<event_core::key_event> keys(const std::u16string& text, os::hkl active) const {
    const auto us = libkeyboard::get_input_source(ks::us_english);
    std::vector<event_core::key_event> events;
    for (const char16_t c : text) {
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
      key.modifiers =
          (vk->modifiers & libkeyboard::kbdshift) ? std::uint32_t{event_core::modifier_shift} : 0u;
      key.action = event_core::key_down;
      events.push_back(key);
      key.action = event_core::key_up;
      events.push_back(key);
    }
    return events;
  }

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::shared_ptr<LayoutClassifier> classifier;
  os::sim::app editor;
  std::vector<os::hkl> layouts;
};

bench_desktop& shared_desktop() {
  static bench_desktop desktop;
  return desktop;
}

// Runs the events through the engine again and again, after the events of `before` once; every action comes
// back to the engine at once.
void run_keys(benchmark::State& state,
              const std::vector<event_core::key_event>& events,
              const std::vector<event_core::key_event>& before = {}) {
  auto& desktop = shared_desktop();
  typing_engine engine;
  action_sink sink;
  sink = [&](const Action* action) { engine.process_event(action, *desktop.classifier, sink); };
  for (const auto& event : before)
    engine.process_event(&event, *desktop.classifier, sink);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.process_event(&events[i], *desktop.classifier, sink));
    i = (i + 1) % events.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// The US layout and the Russian one, the desktop most benchmarks type on.
bench_desktop& english_and_russian() {
  auto& desktop = shared_desktop();
  desktop.use({ks::us_english, ks::russian});
  return desktop;
}

void ordinary_keys(benchmark::State& state) {
  run_keys(state, english_and_russian().keys(u"the quick brown fox jumps over the lazy dog and runs away ",
                                             ks::us_english));
}

void mistyped_words(benchmark::State& state) {
  run_keys(state, english_and_russian().keys(u"ghbdtn vbh ", ks::us_english));
}

// Russian in the Russian layout beside the Ukrainian one, where most words read alike and the sentence's
// words are counted and kept.
void russian_beside_ukrainian(benchmark::State& state) {
  auto& desktop = shared_desktop();
  desktop.use({ks::russian, ks::ukrainian});
  run_keys(state, desktop.keys(u"Vs pyftv? xnj uyjvs ;bden d ujhf[ b gtothf[? gjxnb dctulf ", ks::russian));
}

// The last key of a word of 10,000 keys, typed and erased again and again.
void last_key_of_a_long_word(benchmark::State& state) {
  auto& desktop = english_and_russian();
  const std::vector<event_core::key_event> key_and_backspace = desktop.keys(u"a\b", ks::us_english);
  if (key_and_backspace.size() != 4 || key_and_backspace[2].vk != os::vk_back) {
    state.SkipWithError("the US layout types no backspace");
    return;
  }
  run_keys(state, key_and_backspace, desktop.keys(std::u16string(9999, u'a'), ks::us_english));
}

}  // namespace

BENCHMARK(ordinary_keys);
BENCHMARK(mistyped_words);
BENCHMARK(last_key_of_a_long_word);
BENCHMARK(russian_beside_ukrainian);

BENCHMARK_MAIN();
