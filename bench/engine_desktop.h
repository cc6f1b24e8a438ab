#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "engine/events.h"
#include "kvt/layout/layout_classifier.h"
#include "os/handles.h"
#include "os/sim/world.h"

// The simulated desktop the engine benchmarks type on: US English and Russian, or the layouts a benchmark
// asks for, an editor in front, and the classifier over the build's model.
struct bench_desktop {
  bench_desktop();
  ~bench_desktop();

  // Installs the layouts, unless they are the ones installed.
  void use(const std::vector<os::hkl>& wanted);

  // The key events of typing the text with the US layout's keys while `active` is the focused layout.
  std::vector<event_core::key_event> keys(const std::u16string& text, os::hkl active) const;

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::shared_ptr<LayoutClassifier> classifier;
  os::sim::app editor;
  std::vector<os::hkl> layouts;
};

bench_desktop& shared_desktop();
// The US layout and the Russian one, the desktop most benchmarks type on.
bench_desktop& english_and_russian();
// The model beside the benchmark program.
std::u16string model_beside_program();

// Runs the events through the engine, with the classifier, again and again, after the events of `before`
// once; every action comes back to the engine at once.
void run_keys(benchmark::State& state,
              LayoutClassifier& classifier,
              const std::vector<event_core::key_event>& events,
              const std::vector<event_core::key_event>& before = {});
