// Time the typing engine takes per key event, with the model beside the program and our layout modules on
// the simulated desktop. Actions go straight back to the engine, as the executor passes them back, without
// the executor's input and pauses.
//
//   kestrune-engine-benchmark [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine_desktop.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/keys.h"

namespace {

namespace ks = libkeyboard::sim;

void ordinary_keys(benchmark::State& state) {
  run_keys(state, *shared_desktop().classifier,
           english_and_russian().keys(u"the quick brown fox jumps over the lazy dog and runs away ",
                                      ks::us_english));
}

void mistyped_words(benchmark::State& state) {
  run_keys(state, *shared_desktop().classifier, english_and_russian().keys(u"ghbdtn vbh ", ks::us_english));
}

// Russian in the Russian layout beside the Ukrainian one, where most words read alike and the sentence's
// words are counted and kept.
void russian_beside_ukrainian(benchmark::State& state) {
  auto& desktop = shared_desktop();
  desktop.use({ks::russian, ks::ukrainian});
  run_keys(state, *shared_desktop().classifier,
           desktop.keys(u"Vs pyftv? xnj uyjvs ;bden d ujhf[ b gtothf[? gjxnb dctulf ", ks::russian));
}

// The last key of a word of 10,000 keys, typed and erased again and again.
void last_key_of_a_long_word(benchmark::State& state) {
  auto& desktop = english_and_russian();
  const std::vector<event_core::key_event> key_and_backspace = desktop.keys(u"a\b", ks::us_english);
  if (key_and_backspace.size() != 4 || key_and_backspace[2].vk != os::vk_back) {
    state.SkipWithError("the US layout types no backspace");
    return;
  }
  run_keys(state, *shared_desktop().classifier, key_and_backspace,
           desktop.keys(std::u16string(9999, u'a'), ks::us_english));
}

}  // namespace

BENCHMARK(ordinary_keys);
BENCHMARK(mistyped_words);
BENCHMARK(last_key_of_a_long_word);
BENCHMARK(russian_beside_ukrainian);

BENCHMARK_MAIN();
