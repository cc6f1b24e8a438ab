// The cost of the learned words: a key and a learn on the hook thread with 10, 10,000 and 1,000,000 words
// learned, and the memory of a run that learns 10,000 words beside that of a run of the same words that
// learns none. The words
// are saved into a temporary folder of the benchmark's own, as the program saves them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine_desktop.h"
#include "keyboard/sim/sim_layouts.h"
#include "os/sim/temp_folder.h"

namespace {

// A word of letters that no language of the model has: "w" and six letters that spell the number.
std::u16string nonsense_word(std::uint64_t number) {
  std::u16string word = u"w";
  for (int digit = 0; digit < 6; ++digit, number /= 26)
    word += static_cast<char16_t>(u'a' + number % 26);
  return word;
}

learn_request keep(const std::u16string& word) {
  return {true, {"ru", u"ч"}, {"en", word}};
}

// The request that forgets a learned word again: a correction to it undone.
learn_request reject(const std::u16string& word) {
  return {true, {"en", word}, {"ru", u"ч"}};
}

// A classifier over the build's model that has learned `count` words and saves into a folder of its own.
struct learned_classifier {
  explicit learned_classifier(std::uint64_t count) {
    classifier = std::make_shared<LayoutClassifier>(model_beside_program(),
                                                    (folder.path() / "UserRules").u16string(), pool);
    classifier->load();
    for (std::uint64_t i = 0; i < count; ++i)
      classifier->learn(keep(nonsense_word(i)));
  }
  ~learned_classifier() { pool->shutdown(); }

  os::sim::temp_folder folder{"kestrune-bench-"};
  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(2);
  std::shared_ptr<LayoutClassifier> classifier;
};

// The process's resident memory in MiB.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0;
  std::uint64_t resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Keys of two mistyped words, each judged at its end against the learned words.
void key_with_learned_words(benchmark::State& state) {
  auto& desktop = english_and_russian();
  const learned_classifier learned(static_cast<std::uint64_t>(state.range(0)));
  run_keys(state, *learned.classifier, desktop.keys(u"ghbdtn vbh ", libkeyboard::sim::us_english));
}

// A word learned and forgotten again, in turn, so that the count stays; each change queues a save.
void learn_with_learned_words(benchmark::State& state) {
  const learned_classifier learned(static_cast<std::uint64_t>(state.range(0)));
  const std::u16string word = nonsense_word(static_cast<std::uint64_t>(state.range(0)) + 1);
  bool known = false;
  for (auto _ : state) {
    learned.classifier->learn(known ? reject(word) : keep(word));
    known = !known;
  }
  state.SetItemsProcessed(state.iterations());
}

// A run of 10,000 words, each judged at its end as the hook judges it, and with an argument of 1 also
// learned, as an undone correction teaches it; the run ends once every save has reached the file. The most
// resident memory seen meanwhile.
void memory_of_10000_words(benchmark::State& state) {
  constexpr std::uint64_t words = 10000;
  const bool learning = state.range(0) != 0;
  for (auto _ : state) {
    double most = resident_mib();
    {
      learned_classifier learned(0);
      for (std::uint64_t i = 0; i < words; ++i) {
        const std::u16string word = nonsense_word(i);
        benchmark::DoNotOptimize(learned.classifier->classify_word({{"ru", u"ч"}, {"en", word}}, true));
        if (learning)
          learned.classifier->learn(keep(word));
        most = std::max(most, resident_mib());
      }
      learned.pool->shutdown();
      most = std::max(most, resident_mib());
    }
    state.counters["peak_resident_MiB"] = most;
  }
}

}  // namespace

// First, while nothing else has grown the process.
BENCHMARK(memory_of_10000_words)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(key_with_learned_words)->Arg(10)->Arg(10000)->Arg(1000000);
BENCHMARK(learn_with_learned_words)->Arg(10)->Arg(10000)->Arg(1000000);
