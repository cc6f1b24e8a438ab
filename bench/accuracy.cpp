// kestrune-accuracy: types every word of a text in the right and in the wrong layout of a language pair,
// through the real layout tables, and asks the classifier the way the typing engine does: from the third
// character while the word is typed, then once more for the complete word. A verdict that names the other
// layout's language switches to it.
//
//   kestrune-accuracy --model FILE --pair X-Y --lang CODE [--layouts DIR] [--max-words N] [--through-program]
//                     TEXT...
//   kestrune-accuracy --sentences FILE --pair X-Y --lang CODE [--start S] [--show N] [--jobs N] [--timing T]
//                     [--chat] [--typos RATE SEED]
//   kestrune-accuracy --sentences FILE --mixed --pair X-en --lang X [--first X|en] [--show N] [--jobs N]
//
// With --through-program the words are typed, one after the other as running text, into an editor through
// the whole program on the simulated desktop (which loads the model beside this executable), each once in
// the other layout and once in its own; the figures are read from what the editor shows.
//
// Prints, for the words of three or more letters whose keys read differently in the other layout (only
// those can be typed in a wrong layout): the share of wrong-layout words that end in the right
// layout (corrected), of right-layout words that were switched at some point (wrongly-switched), and of
// wrong-layout words that were never switched (undecided).
//
// With --sentences every line of the UTF-8 file, a sentence of the language CODE, is typed through the
// whole program as sentences.h tells, once with the line's own layout active and once with the other layout
// of the pair, on a desktop that has the pair's layouts installed in one order: --first names the language
// whose layout is installed first (it becomes the program's first layout of the pair). Without --first both
// orders are typed, the line's own layout first and then the other. A line with a character its layout
// cannot type is left out. Prints one line for each order (wrapped here):
//
//   pair X-Y lang CODE first F words N changed X% not-corrected Y% sentences M with-a-wrong-word Z%
//   not-corrected-3+ W% skipped-lines K
//
// changed: the words of the right-layout run the editor shows otherwise than meant; not-corrected: the words
// of the wrong-layout run that do not end up as meant, and among the words of three or more letters; a
// sentence with a wrong word has one in either run. Words are as word_check.h tells: a word counts with the
// punctuation attached to it. --show N writes the first N wrong sentences of each order before its line.
// --start tells how each line begins: "layout" (the default), its run's layout made active; "hotkey", the
// other layout of the pair active and the system's layout hotkey pressed to reach the run's, as a user
// switches before typing (in the wrong-layout run, one who misjudged which layout was on). --timing tells
// how the keys are typed: "keys" (the default), one key at a time with a pause after each; "rollover" or
// "rollover:SEED", keys 40-80 ms apart and each held 60-120 ms, drawn at random with the seed (1 unless
// given), Shift held around its letters, so that a key goes down before the last one is up.
// --chat types each line as chat is written, in small letters and without punctuation. --typos RATE SEED
// gives one key-level typo (a neighbouring key, two letters swapped, a letter dropped or doubled) to about
// RATE (0 to 1) of the words of four or more letters, drawn with SEED from each line's text, the same keys in
// both runs; a word is meant as its keys type it on its own layout, so a typo'd word typed right is right
// as typed and one typed in the wrong layout is right once it reads so. The line then ends with the figures
// of the typo'd words and of the others apart:
//
//   ... typo-words T typo-changed A% typo-not-corrected B% clean-words C clean-changed D%
//   clean-not-corrected E%
//
// The lines are typed in N processes at once (--jobs, 4 unless told or fewer cores), each with its own
// program instances, each typing its part of the lines in every order.
//
// With --mixed the lines are Cyrillic text of X with English words in it, typed as mixed_sentences.h tells:
// once by a careful user, who switches with the system's hotkey before each word of the other script, and
// once by one who forgot to switch to English and types the Latin words on the Cyrillic layout. Prints
// one line for each order (wrapped here):
//
//   mixed pair X-en lang X first F cyrillic-words C latin-words L latin-4+ K careful-cyrillic-changed A%
//   careful-latin-changed B% forgot-cyrillic-changed D% forgot-latin-not-corrected E%
//   forgot-latin-not-corrected-4+ G% sentences M with-a-wrong-word Z% skipped-lines S
//
// careful-*-changed: the words of the careful run the editor shows otherwise than meant, of the Cyrillic and
// of the Latin words; forgot-cyrillic-changed the same of the other run; forgot-latin-not-corrected: the
// Latin words of that run that do not end up as meant, and among those of four letters or more. The
// held-out mixed-script sentences are made by tools/kbm-build/heldout-sources.sh (heldout-mixed-X-*).
//
// The model's pairs are ru-en, uk-en, be-en and ru-uk; the held-out sentences to type are made by the build
// (model-work/text/general-LANG-heldout-sentences.txt) and by tools/kbm-build/heldout-sources.sh, and
// bench/sentence-table.sh types all of them in every pair and both orders.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/thread_pool.h"
#include "base/utf.h"
#include "key_layout.h"
#include "kvt/layout/layout_classifier.h"
#include "mixed_sentences.h"
#include "os/sim/temp_folder.h"
#include "os/sim/typist.h"
#include "program_desktop.h"
#include "sentence_workers.h"
#include "text_words.h"
#include "through_program.h"

namespace {

struct options {
  std::string model;
  std::string first, second;
  std::string lang;
  std::string layouts = KESTRUNE_LAYOUT_DIR;
  std::size_t max_words = 0;
  bool through_program = false;
  std::string sentences;
  bool mixed = false;
  std::string installed_first;
  line_start start = line_start::layout_set;
  line_text text;
  bool typos = false;
  std::size_t show = 0;
  std::optional<os::sim::typing_pace> pace;
  unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::string> texts;
};

// "keys": one key at a time; "rollover" or "rollover:SEED": keys 40-80 ms apart, each held 60-120 ms, at
// random with the seed (1 unless given).
std::optional<os::sim::typing_pace> typing_pace_of(const std::string& timing) {
  if (timing == "keys")
    return std::nullopt;
  const std::string rollover = "rollover";
  if (timing == rollover)
    return os::sim::rollover_pace(1);
  if (timing.rfind(rollover + ":", 0) == 0)
    return os::sim::rollover_pace(static_cast<std::uint32_t>(std::stoul(timing.substr(rollover.size() + 1))));
  throw std::runtime_error("--timing is keys, rollover or rollover:SEED");
}

line_start line_start_of(const std::string& start) {
  if (start == "layout")
    return line_start::layout_set;
  if (start == "hotkey")
    return line_start::hotkey;
  throw std::runtime_error("--start is layout or hotkey");
}

options parse(int argc, char** argv) {
  options o;
  bool start_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto next = [&]() -> std::string {
      if (i + 1 >= argc)
        throw std::runtime_error("missing value after " + a);
      return argv[++i];
    };
    if (a == "--model") {
      o.model = next();
    } else if (a == "--pair") {
      const std::string p = next();
      const std::size_t dash = p.find('-');
      if (dash == std::string::npos)
        throw std::runtime_error("a pair is two codes joined by -");
      o.first = p.substr(0, dash);
      o.second = p.substr(dash + 1);
    } else if (a == "--lang") {
      o.lang = next();
    } else if (a == "--layouts") {
      o.layouts = next();
    } else if (a == "--max-words") {
      o.max_words = std::stoul(next());
    } else if (a == "--through-program") {
      o.through_program = true;
    } else if (a == "--sentences") {
      o.sentences = next();
    } else if (a == "--mixed") {
      o.mixed = true;
    } else if (a == "--first") {
      o.installed_first = next();
    } else if (a == "--start") {
      o.start = line_start_of(next());
      start_given = true;
    } else if (a == "--chat") {
      o.text.chat = true;
    } else if (a == "--typos") {
      o.text.typo_rate = std::stod(next());
      o.text.typo_seed = static_cast<std::uint32_t>(std::stoul(next()));
      o.typos = true;
    } else if (a == "--show") {
      o.show = std::stoul(next());
    } else if (a == "--timing") {
      o.pace = typing_pace_of(next());
    } else if (a == "--jobs") {
      o.jobs = std::max(1u, static_cast<unsigned>(std::stoul(next())));
    } else {
      o.texts.push_back(a);
    }
  }
  const bool words = !o.model.empty() && !o.texts.empty() && o.sentences.empty();
  const bool sentences = o.model.empty() && o.texts.empty() && !o.sentences.empty();
  const bool first_of_pair = o.installed_first == o.first || o.installed_first == o.second;
  const bool mixed_pair = o.second == "en" && o.lang == o.first;
  if (!(words || sentences) || o.first.empty() || (o.lang != o.first && o.lang != o.second) ||
      (!o.installed_first.empty() && !(sentences && first_of_pair)) ||
      (o.mixed && !(sentences && mixed_pair)) || (start_given && (!sentences || o.mixed)) ||
      ((o.typos || o.text.chat) && (!sentences || o.mixed)) || o.text.typo_rate < 0 || o.text.typo_rate > 1)
    throw std::runtime_error(
        "usage: kestrune-accuracy --model FILE --pair X-Y --lang X|Y [--layouts DIR] [--max-words N] "
        "[--through-program] TEXT...\n"
        "       kestrune-accuracy --sentences FILE --pair X-Y --lang X|Y [--first X|Y] "
        "[--start layout|hotkey] [--show N] [--jobs N] [--timing keys|rollover[:SEED]] [--chat] "
        "[--typos RATE SEED]\n"
        "       kestrune-accuracy --sentences FILE --mixed --pair X-en --lang X [--first X|en] [--show N] "
        "[--jobs N]");
  return o;
}

std::string module_name(const std::string& code) {
  return code == "en" ? "us" : code;
}

struct outcome {
  bool switched = false;
  bool right_at_end = false;
};

class typist {
 public:
  typist(const LayoutClassifier& classifier,
         const std::string& first,
         const kbm_build::key_layout& first_layout,
         const std::string& second,
         const kbm_build::key_layout& second_layout)
      : classifier_(classifier),
        first_(first),
        second_(second),
        first_layout_(first_layout),
        second_layout_(second_layout) {}

  // Types the keys of a word with `current` active and follows the verdicts, as the engine would.
  outcome type(const libkeyboard::keystrokes& keys, const std::string& meant, std::string current) const {
    outcome result;
    const auto ask = [&](const libkeyboard::keystrokes& typed, bool complete) {
      std::u16string a = first_layout_.text_for(typed);
      std::u16string b = second_layout_.text_for(typed);
      if (complete) {
        a += u' ';
        b += u' ';
      }
      const layout_verdict v = classifier_.classify_word({{first_, a}, {second_, b}}, complete);
      if (v.kind == verdict_kind::decided && v.language != current) {
        current = v.language;
        result.switched = true;
      }
    };
    for (std::size_t n = 3; n <= keys.size(); ++n)
      ask(libkeyboard::keystrokes(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n)), false);
    ask(keys, true);
    result.right_at_end = current == meant;
    return result;
  }

 private:
  const LayoutClassifier& classifier_;
  std::string first_, second_;
  const kbm_build::key_layout& first_layout_;
  const kbm_build::key_layout& second_layout_;
};

double percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

std::vector<std::u16string> sentence_lines(const options& o) {
  std::ifstream in(o.sentences);
  if (!in)
    throw std::runtime_error("cannot read " + o.sentences);
  std::vector<std::u16string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(base::utf8_to_utf16(line));
  return lines;
}

// The installation orders to type: the one asked for, or the line's own layout first and then the other.
std::vector<std::string> sentence_orders(const options& o, const std::string& other) {
  return o.installed_first.empty() ? std::vector<std::string>{o.lang, other}
                                   : std::vector<std::string>{o.installed_first};
}

void print_mixed_figures(const options& o, const std::string& other) {
  const std::vector<std::string> orders = sentence_orders(o, other);
  const std::vector<mixed_figures> figures =
      type_mixed_sentences_in_workers(sentence_lines(o), o.lang, orders, o.show, o.jobs);
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const mixed_figures& f = figures[i];
    for (const std::string& told : f.shown)
      std::cout << told;
    std::cout.flush();
    std::printf(
        "mixed pair %s-%s lang %s first %s cyrillic-words %zu latin-words %zu latin-4+ %zu "
        "careful-cyrillic-changed %.2f%% careful-latin-changed %.2f%% forgot-cyrillic-changed %.2f%% "
        "forgot-latin-not-corrected %.2f%% forgot-latin-not-corrected-4+ %.2f%% sentences %zu "
        "with-a-wrong-word %.2f%% skipped-lines %zu\n",
        o.first.c_str(), o.second.c_str(), o.lang.c_str(), orders[i].c_str(), f.cyrillic_words, f.latin_words,
        f.long_latin_words, percent(f.careful_cyrillic_changed, f.cyrillic_words),
        percent(f.careful_latin_changed, f.latin_words), percent(f.forgot_cyrillic_changed, f.cyrillic_words),
        percent(f.forgot_latin_not_corrected, f.latin_words),
        percent(f.forgot_long_latin_not_corrected, f.long_latin_words), f.lines,
        percent(f.wrong_lines, f.lines), f.skipped);
    std::fflush(stdout);
  }
}

void print_sentence_figures(const options& o, const std::string& other) {
  const std::vector<std::u16string> lines = sentence_lines(o);
  const std::vector<std::string> orders = sentence_orders(o, other);
  const std::vector<sentence_figures> figures =
      type_sentences_in_workers(lines, o.lang, other, orders, o.start, o.text, o.show, o.jobs);
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const sentence_figures& f = figures[i];
    for (const std::string& told : f.shown)
      std::cout << told;
    std::cout.flush();
    std::printf(
        "pair %s-%s lang %s first %s words %zu changed %.2f%% not-corrected %.2f%% sentences %zu "
        "with-a-wrong-word %.2f%% not-corrected-3+ %.2f%% skipped-lines %zu",
        o.first.c_str(), o.second.c_str(), o.lang.c_str(), orders[i].c_str(), f.words,
        percent(f.changed, f.words), percent(f.not_corrected, f.words), f.lines,
        percent(f.wrong_lines, f.lines), percent(f.long_not_corrected, f.long_words), f.skipped);
    if (o.typos) {
      const std::size_t clean = f.words - f.typo_words;
      std::printf(
          " typo-words %zu typo-changed %.2f%% typo-not-corrected %.2f%% clean-words %zu clean-changed "
          "%.2f%% "
          "clean-not-corrected %.2f%%",
          f.typo_words, percent(f.typo_changed, f.typo_words), percent(f.typo_not_corrected, f.typo_words),
          clean, percent(f.changed - f.typo_changed, clean),
          percent(f.not_corrected - f.typo_not_corrected, clean));
    }
    std::printf("\n");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const options o = parse(argc, argv);
    set_typing_pace(o.pace);
    const std::string other = o.lang == o.first ? o.second : o.first;
    if (o.mixed) {
      print_mixed_figures(o, other);
      return 0;
    }
    if (!o.sentences.empty()) {
      print_sentence_figures(o, other);
      return 0;
    }
    std::map<std::string, std::unique_ptr<kbm_build::key_layout>> layouts;
    for (const std::string& code : {o.first, o.second}) {
      const std::filesystem::path module =
          std::filesystem::path(o.layouts) / ("kbd_" + module_name(code) + KESTRUNE_MODULE_SUFFIX);
      layouts[code] = kbm_build::load_key_layout(module.u16string(), code);
      if (!layouts[code])
        throw std::runtime_error("cannot load the layout module " + module.string());
    }

    const os::sim::temp_folder scratch("kestrune-accuracy-");
    auto pool = std::make_shared<ThreadPool>(1);
    auto classifier = std::make_shared<LayoutClassifier>(std::filesystem::path(o.model).u16string(),
                                                         (scratch.path() / "UserRules").u16string(), pool);
    classifier->load();
    if (classifier->language_pairs().empty())
      throw std::runtime_error("the model " + o.model + " gives no language pairs");

    // The words of three or more letters that the text's layout can type, as keys.
    std::vector<libkeyboard::keystrokes> words;
    std::vector<std::u16string> texts;
    for (const std::string& file : o.texts) {
      std::ifstream in(file);
      if (!in)
        throw std::runtime_error("cannot read " + file);
      for (std::string line; std::getline(in, line) && (o.max_words == 0 || words.size() < o.max_words);) {
        kbm_build::for_each_word(base::utf8_to_utf16(line), [&](const std::u16string& w) {
          if (w.size() < 3 || (o.max_words != 0 && words.size() >= o.max_words))
            return;
          const auto keys = layouts[o.lang]->keys_for(w);
          if (!keys)
            return;
          const std::u16string twin = layouts[other]->text_for(*keys);
          if (!twin.empty() && twin != w) {
            words.push_back(*keys);
            texts.push_back(w);
          }
        });
      }
    }

    std::atomic<std::size_t> corrected{0}, undecided{0}, wrongly{0}, next{0};
    if (o.through_program) {
      const program_counts counts = type_through_program(words, texts, o.lang, other);
      corrected = counts.corrected;
      undecided = counts.undecided;
      wrongly = counts.wrongly;
    }
    const typist t(*classifier, o.first, *layouts[o.first], o.second, *layouts[o.second]);
    const unsigned workers =
        o.through_program ? 0u : std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
      threads.emplace_back([&] {
        for (std::size_t i = next++; i < words.size(); i = next++) {
          const outcome wrong = t.type(words[i], o.lang, other);
          if (wrong.right_at_end)
            ++corrected;
          else if (!wrong.switched)
            ++undecided;
          if (t.type(words[i], o.lang, o.lang).switched)
            ++wrongly;
        }
      });
    }
    for (std::thread& th : threads)
      th.join();
    pool->shutdown();

    const double n = words.empty() ? 1.0 : static_cast<double>(words.size());
    std::printf("corrected %.2f%% wrongly-switched %.2f%% undecided %.2f%% words %zu\n",
                100.0 * corrected / n, 100.0 * wrongly / n, 100.0 * undecided / n, words.size());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kestrune-accuracy: " << e.what() << '\n';
    return 1;
  }
}
