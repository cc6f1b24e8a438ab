// kvt_make_fuzz_seeds FOLDER: writes models made by the builder's library as seeds of the model loader's fuzz
// target: one with language pairs only, one of a few fragments, and models of generated words with the
// fragments the builder gives a word list (starts, ends, whole words, three-letter runs), the largest of them
// of the size of a small real model. Each seed written must load with its pairs, or the seeds would lead
// the fuzzer nowhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "kvt/layout/loader.h"
#include "model_writer.h"

namespace {

using kbm_build::dictionary_kind;
using kbm_build::model_writer;
using kbm_build::trait;

constexpr char16_t word_start = u'\u0002';
constexpr char16_t word_end = u'\u0003';

struct alphabet {
  char16_t first;
  char16_t last;
};
constexpr alphabet latin{u'a', u'z'};
constexpr alphabet cyrillic{u'\u0430', u'\u044F'};

// Words of 2 to 12 letters of the alphabet, the same ones on every run.
std::vector<std::u16string> words(alphabet letters, std::size_t count, std::uint32_t seed) {
  std::minstd_rand random(seed);
  std::uniform_int_distribution<int> length(2, 12);
  std::uniform_int_distribution<int> letter(letters.first, letters.last);
  std::vector<std::u16string> out(count);
  for (std::u16string& w : out)
    for (int n = length(random); n > 0; --n)
      w.push_back(static_cast<char16_t>(letter(random)));
  return out;
}

// The fragments of one language's words for a pair, scored as the builder scores them.
void add_language(model_writer& writer, std::int32_t pair, const std::vector<std::u16string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::u16string& w = list[i];
    for (std::size_t k = 1; k <= w.size() && k <= 10; ++k)
      writer.add(dictionary_kind::lowercase, word_start + w.substr(0, k), trait{pair, 10, false});
    for (std::size_t k = 1; k <= w.size() && k <= 5; ++k)
      writer.add(dictionary_kind::lowercase, w.substr(w.size() - k) + word_end, trait{pair, 10, false});
    if (w.size() >= 3)
      writer.add(dictionary_kind::lowercase, w.substr(w.size() / 2 - 1, 3), trait{pair, -15, false});
    const bool frequent = i % 7 == 0;
    writer.add(dictionary_kind::lowercase, word_start + w + word_end,
               trait{pair, frequent ? 160 : 100 + static_cast<std::int32_t>(i % 50), frequent});
    if (i % 11 == 0) {
      std::u16string capitalised = w;
      capitalised[0] = static_cast<char16_t>(capitalised[0] - 0x20);
      writer.add(dictionary_kind::exact, word_start + capitalised + word_end, trait{pair, 100, false});
    }
  }
}

std::string words_model(std::size_t per_language) {
  model_writer writer;
  writer.add_pair(1, "ru-en");
  writer.add_pair(2, "uk-en");
  add_language(writer, 1, words(cyrillic, per_language, 1));
  add_language(writer, 1, words(latin, per_language, 2));
  add_language(writer, 2, words(cyrillic, per_language, 3));
  add_language(writer, 2, words(latin, per_language, 2));
  return writer.build("fuzz-seed");
}

std::string pairs_only_model() {
  model_writer writer;
  writer.add_pair(1, "ru-en");
  writer.add_pair(2, "uk-en");
  return writer.build("fuzz-seed");
}

std::string few_fragments_model() {
  model_writer writer;
  writer.add_pair(1, "ru-en");
  writer.add_pair(2, "de-fr");
  writer.add(dictionary_kind::lowercase, u"\u0002\u043F\u0440\u0438", trait{1, 10, false});
  writer.add(dictionary_kind::lowercase, u"\u0002\u043F\u0440\u0438\u0432\u0435\u0442\u0003",
             trait{1, 160, true});
  writer.add(dictionary_kind::lowercase, u"\u0002hello\u0003", trait{1, 100, false});
  writer.add(dictionary_kind::lowercase, u"\u0002hello\u0003", trait{2, -20, false});
  writer.add(dictionary_kind::lowercase, u"ghb", trait{1, -15, false});
  writer.add(dictionary_kind::exact, u"\u0002MHz\u0003", trait{1, 100, false});
  return writer.build("fuzz-seed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kvt_make_fuzz_seeds FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::pair<const char*, std::string> seeds[] = {
      {"pairs-only.kbm", pairs_only_model()},
      {"few-fragments.kbm", few_fragments_model()},
      {"words-50.kbm", words_model(50)},
      {"words-500.kbm", words_model(500)},
  };
  for (const auto& [name, bytes] : seeds) {
    const std::filesystem::path file = folder / name;
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::cerr << "kvt_make_fuzz_seeds: cannot write " << file.string() << "\n";
        return 1;
      }
    }
    const auto matcher = layout_detection::load_model(file.u16string());
    if (!matcher || matcher->language_pairs().size() != 2) {
      std::cerr << "kvt_make_fuzz_seeds: the seed " << file.string() << " does not load with its two pairs\n";
      return 1;
    }
  }
  return 0;
}
