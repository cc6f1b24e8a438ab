// kbm-build: makes the language model file from word lists, running texts and keyboard layout modules.
//
//   kbm-build --out FILE [--version TEXT] --layout CODE MODULE... --pair X-Y...
//             [--words CODE FILE] [--text CODE FILE] [--general-text CODE FILE] [--catalogue CODE FILE]
//             [--originals CODE FILE]
//   kbm-build --print-catalogue translations|originals FILE...
//
// --words names a list of word forms, one a line; --text running UTF-8 text of software (messages, manual
// and help pages) whose word counts weigh the evidence; --general-text running UTF-8 text of general
// language (prose, conversation), weighed as much as all software text of its language; --catalogue the
// translations of a gettext catalogue (.mo) as software text, --originals its original texts. A FILE of the
// form @LIST names a file that lists one FILE a line. --print-catalogue writes a catalogue's texts, one a
// line, for the accuracy measurement.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/chars.h"
#include "base/utf.h"
#include "model_content.h"
#include "model_writer.h"
#include "text_words.h"

namespace {

using kbm_build::language_words;

std::vector<std::string> expand_files(const std::string& arg) {
  if (arg.empty() || arg[0] != '@')
    return {arg};
  std::ifstream list(arg.substr(1));
  if (!list)
    throw std::runtime_error("cannot read the list " + arg.substr(1));
  std::vector<std::string> files;
  for (std::string line; std::getline(list, line);)
    if (!line.empty())
      files.push_back(line);
  return files;
}

// ё and е are written for each other; both forms are kept wherever the text has one.
std::u16string folded(const std::u16string& w) {
  std::u16string out = w;
  for (char16_t& c : out)
    if (c == u'ё')
      c = u'е';
  return out;
}

bool has_yo(const std::u16string& w) {
  return w.find(u'ё') != std::u16string::npos;
}

void add_form(language_words& words, const std::u16string& w) {
  words.forms.insert(w);
  if (has_yo(w))
    words.forms.insert(folded(w));
}

// Word counts of running text, words lower-cased; and how often it writes words with two leading capitals
// and a small letter ("CMake") and with one capital before small letters ("Cmake"), as written.
struct text_counts {
  std::unordered_map<std::u16string, double> counts;
  double total = 0;
  std::unordered_map<std::u16string, double> two_capitals;
  std::unordered_map<std::u16string, double> one_capital;
};

void count_capitals(text_counts& text, const std::u16string& word) {
  if (word.size() < 3 || !base::is_upper(word[0]) || !base::is_lower(word[2]))
    return;
  if (base::is_upper(word[1]))
    text.two_capitals[word] += 1;
  else if (base::is_lower(word[1]))
    text.one_capital[word] += 1;
}

void add_text(text_counts& text, const std::string& utf8) {
  kbm_build::for_each_word(base::utf8_to_utf16(utf8), [&](const std::u16string& word) {
    const std::u16string w = kbm_build::lower_word(word);
    text.counts[w] += 1;
    text.total += 1;
    if (has_yo(w))
      text.counts[folded(w)] += 1;
    count_capitals(text, word);
  });
}

// Adds the counts of a text, each multiplied by the scale.
void add_counts(language_words& words, const text_counts& text, double scale) {
  for (const auto& [w, count] : text.counts)
    words.counts[w] += count * scale;
  words.total += text.total * scale;
}

void read_word_forms(language_words& words, const std::string& file) {
  std::ifstream in(file);
  if (!in)
    throw std::runtime_error("cannot read " + file);
  words.forms.reserve(words.forms.size() + 4000000);
  for (std::string line; std::getline(in, line);) {
    const std::u16string text = base::utf8_to_utf16(line);
    int found = 0;
    std::u16string only;
    kbm_build::for_each_word(text, [&](const std::u16string& w) {
      ++found;
      only = w;
    });
    if (found != 1 || only.size() != text.size())
      continue;
    add_form(words, kbm_build::lower_word(only));
    if (only.size() >= 3 && base::is_upper(only[0]) && base::is_upper(only[1]) && base::is_lower(only[2]))
      words.capitalised_forms.insert(only);
  }
}

void read_text(text_counts& text, const std::string& file) {
  std::ifstream in(file);
  if (!in)
    throw std::runtime_error("cannot read " + file);
  for (std::string line; std::getline(in, line);)
    add_text(text, line);
}

// What one language's inputs give: word forms from the word lists, counts from the software texts
// (catalogues, manual and help pages) and from general running text.
struct language_input {
  text_counts software;
  text_counts general;
};

// A word of general running text seen this often is a word of the language.
constexpr double general_form_count = 2;

// A form with two leading capitals that running text writes so at least this often, and more often than with
// one capital, is a term written so ("CMake", "GSettings"), not a slip of the Shift key or a text about one
// ("TWo INitial CApitals").
constexpr double capitalised_form_count = 2;

void add_capitalised_forms(language_words& words, const language_input& input) {
  const auto count = [](const std::unordered_map<std::u16string, double>& counts, const std::u16string& w) {
    const auto found = counts.find(w);
    return found == counts.end() ? 0.0 : found->second;
  };
  for (const text_counts* text : {&input.software, &input.general})
    for (const auto& [w, c] : text->two_capitals) {
      const double written = count(input.software.two_capitals, w) + count(input.general.two_capitals, w);
      std::u16string with_one = w;
      with_one[1] = base::to_lower(with_one[1]);
      const double one =
          count(input.software.one_capital, with_one) + count(input.general.one_capital, with_one);
      if (written >= capitalised_form_count && written > one)
        words.capitalised_forms.insert(w);
    }
}

// The weights come from both kinds of text, the general text weighing as much as all software text. Every
// word of the software texts is a form, and one that neither the word lists nor the general text give is
// known as a software form: a name, an option, markup. The general text's counts are kept apart too.
void merge_counts(language_words& words, const language_input& input) {
  for (const auto& [w, count] : input.general.counts)
    if (count >= general_form_count)
      words.forms.insert(w);
  for (const auto& [w, count] : input.software.counts)
    if (words.forms.insert(w).second)
      words.software_forms.insert(w);
  const double scale =
      input.software.total > 0 && input.general.total > 0 ? input.software.total / input.general.total : 1.0;
  add_counts(words, input.software, 1.0);
  add_counts(words, input.general, scale);
  words.prose_counts = input.general.counts;
  words.prose_total = input.general.total;
}

// Words up to this long are the ones a thin running text misses most: pronouns and particles.
constexpr std::size_t short_word_length = 3;

// A short form of a language's dictionary that another language of the model writes alike is used in
// running text at least as often, per word of text, as that language uses it: a language whose running
// text is thin (encyclopaedic, or software messages) otherwise takes its own pronouns for rare words. So
// for all running text and for general text alone.
void borrow_short_word_counts(std::map<std::string, language_words>& languages) {
  using count_map = std::unordered_map<std::u16string, double>;
  const auto borrow = [&](count_map language_words::*counts, double language_words::*total) {
    std::map<std::string, count_map> rates;
    for (const auto& [code, words] : languages)
      if (words.*total > 0)
        for (const auto& [w, count] : words.*counts)
          if (w.size() <= short_word_length && words.software_forms.count(w) == 0)
            rates[code][w] = count / (words.*total);
    for (auto& [code, words] : languages) {
      for (const auto& [other, other_rates] : rates) {
        if (other == code)
          continue;
        for (const auto& [w, rate] : other_rates) {
          if (words.forms.count(w) == 0 || words.software_forms.count(w) != 0)
            continue;
          double& count = (words.*counts)[w];
          count = std::max(count, rate * (words.*total));
        }
      }
    }
  };
  borrow(&language_words::counts, &language_words::total);
  borrow(&language_words::prose_counts, &language_words::prose_total);
}

// Runs f(0) .. f(n - 1) on n threads and waits for them; the first error is raised again afterwards.
template <class F>
void run_parallel(std::size_t n, F f) {
  std::vector<std::thread> threads;
  std::vector<std::exception_ptr> errors(n);
  for (std::size_t i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      try {
        f(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    });
  for (std::thread& t : threads)
    t.join();
  for (const std::exception_ptr& e : errors)
    if (e)
      std::rethrow_exception(e);
}

int print_catalogues(int argc, char** argv) {
  if (argc < 3)
    return 2;
  const bool originals = std::string(argv[2]) == "originals";
  for (int i = 3; i < argc; ++i)
    for (const std::string& file : expand_files(argv[i]))
      for (const std::string& text : kbm_build::catalogue_texts(file, originals))
        std::cout << text << '\n';
  return 0;
}

int build(int argc, char** argv) {
  std::map<std::string, language_words> languages;
  std::map<std::string, std::unique_ptr<kbm_build::key_layout>> layouts;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> inputs;  // option and file
  std::string out;
  std::string version = "kestrune";
  const auto words_of = [&](const std::string& code) -> language_words& {
    language_words& w = languages[code];
    w.code = code;
    return w;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc)
        throw std::runtime_error("missing value after " + option);
      return argv[++i];
    };
    if (option == "--out") {
      out = next();
    } else if (option == "--version") {
      version = next();
    } else if (option == "--layout") {
      const std::string code = next();
      const std::string module = next();
      layouts[code] = kbm_build::load_key_layout(base::utf8_to_utf16(module), code);
      if (!layouts[code])
        throw std::runtime_error("cannot load the layout module " + module);
    } else if (option == "--pair") {
      const std::string text = next();
      const std::size_t dash = text.find('-');
      if (dash == std::string::npos)
        throw std::runtime_error("a pair is two codes joined by -: " + text);
      pairs.emplace_back(text.substr(0, dash), text.substr(dash + 1));
    } else if (option == "--words" || option == "--text" || option == "--general-text" ||
               option == "--catalogue" || option == "--originals") {
      const std::string code = next();
      words_of(code);
      for (const std::string& file : expand_files(next()))
        inputs[code].push_back({option, file});
    } else {
      throw std::runtime_error("unknown option " + option);
    }
  }
  if (out.empty() || pairs.empty())
    throw std::runtime_error("nothing to build: give --out and at least one --pair");

  for (const auto& [x, y] : pairs)
    if (!layouts.count(x) || !layouts.count(y))
      throw std::runtime_error("no layout for the pair " + x + "-" + y);

  // Each language is read on a thread of its own, then each pair's content is made on one.
  run_parallel(inputs.size(), [&](std::size_t i) {
    auto it = std::next(inputs.begin(), static_cast<std::ptrdiff_t>(i));
    language_words& words = languages[it->first];
    language_input input;
    for (const auto& [option, file] : it->second) {
      if (option == "--words")
        read_word_forms(words, file);
      else if (option == "--text")
        read_text(input.software, file);
      else if (option == "--general-text")
        read_text(input.general, file);
      else
        for (const std::string& text : kbm_build::catalogue_texts(file, option == "--originals"))
          add_text(input.software, text);
    }
    merge_counts(words, input);
    add_capitalised_forms(words, input);
  });
  borrow_short_word_counts(languages);
  const kbm_build::scoring scoring;
  std::vector<kbm_build::model_writer> parts(pairs.size());
  run_parallel(pairs.size(), [&](std::size_t i) {
    const auto& [x, y] = pairs[i];
    const auto id = static_cast<std::int32_t>(i + 1);
    parts[i].add_pair(id, x + "-" + y);
    kbm_build::add_pair_content(
        parts[i], {id, &languages[x], layouts[x].get(), &languages[y], layouts[y].get()}, scoring);
    parts[i].sort();
  });
  kbm_build::model_writer writer;
  for (kbm_build::model_writer& part : parts)
    writer.merge(std::move(part));
  const std::string model = writer.build(version);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(model.data(), static_cast<std::streamsize>(model.size()));
  file.close();
  if (!file)
    throw std::runtime_error("cannot write " + out);
  // The word sets are large; the process ends without taking them apart one by one.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 2 && std::string(argv[1]) == "--print-catalogue")
      return print_catalogues(argc, argv);
    return build(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kbm-build: " << e.what() << '\n';
    return 1;
  }
}
