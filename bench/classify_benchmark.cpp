// Cost of LayoutClassifier::classify on words being typed and complete, and of loading the model; the
// memory the loaded model takes is reported as counters of the load benchmark: model_bytes, the growth of
// resident memory, and of that model_own_bytes, the memory that is no page of a file (the model file's
// pages, which the dictionaries are read from in place, come in as walks reach them).
//
//   kestrune-classify-benchmark [--model FILE] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/thread_pool.h"
#include "kvt/layout/layout_classifier.h"
#include "kvt/layout/loader.h"
#include "os/sim/temp_folder.h"

namespace {

std::string model_file = "model.kbm";

// Resident memory of the process in bytes, from the kernel's account of it: all of it, and the part that
// is no file's pages.
struct resident_memory {
  long all = 0;
  long own = 0;
};

resident_memory resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0, file_pages = 0;
  statm >> pages >> resident >> file_pages;
  return {resident * 4096, (resident - file_pages) * 4096};
}

std::shared_ptr<LayoutClassifier> loaded_classifier() {
  static std::shared_ptr<LayoutClassifier> classifier = [] {
    auto pool = std::make_shared<ThreadPool>(1);
    const os::sim::temp_folder scratch("kestrune-benchmark-");
    auto c = std::make_shared<LayoutClassifier>(std::filesystem::path(model_file).u16string(),
                                                (scratch.path() / "UserRules").u16string(), pool);
    c->load();
    return c;
  }();
  return classifier;
}

// Ten-letter words read through both layouts of ru-en.
const classify_request ten_letters_ru{{"ru", u"транспорта"}, {"en", u"nhfycgjhnf"}};
const classify_request ten_letters_en{{"ru", u"зкщпкфььу"}, {"en", u"programmer"}};

void BM_classify_typing(benchmark::State& state) {
  const auto c = loaded_classifier();
  for (auto _ : state)
    benchmark::DoNotOptimize(c->classify(ten_letters_ru, false));
}
BENCHMARK(BM_classify_typing)->Unit(benchmark::kMicrosecond);

void BM_classify_complete_ru(benchmark::State& state) {
  const auto c = loaded_classifier();
  for (auto _ : state)
    benchmark::DoNotOptimize(c->classify(ten_letters_ru, true));
}
BENCHMARK(BM_classify_complete_ru)->Unit(benchmark::kMicrosecond);

void BM_classify_complete_en(benchmark::State& state) {
  const auto c = loaded_classifier();
  for (auto _ : state)
    benchmark::DoNotOptimize(c->classify(ten_letters_en, true));
}
BENCHMARK(BM_classify_complete_en)->Unit(benchmark::kMicrosecond);

// The growth of resident memory while one loaded model is held, measured once, before any other load.
resident_memory first_load_bytes() {
  static const resident_memory bytes = [] {
    const resident_memory before = resident_bytes();
    const auto m = layout_detection::load_model(std::filesystem::path(model_file).u16string());
    const resident_memory after = resident_bytes();
    return m ? resident_memory{after.all - before.all, after.own - before.own} : resident_memory{};
  }();
  return bytes;
}

void BM_load_model(benchmark::State& state) {
  const std::u16string path = std::filesystem::path(model_file).u16string();
  state.counters["model_bytes"] = static_cast<double>(first_load_bytes().all);
  state.counters["model_own_bytes"] = static_cast<double>(first_load_bytes().own);
  for (auto _ : state) {
    std::unique_ptr<layout_detection::matcher> m = layout_detection::load_model(path);
    if (!m)
      state.SkipWithError("the model did not load");
    benchmark::DoNotOptimize(m);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(model_file));
}
BENCHMARK(BM_load_model)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc)
      model_file = argv[++i];
    else
      rest.push_back(argv[i]);
  }
  first_load_bytes();
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
