#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/thread_pool.h"
#include "checks.h"
#include "kvt/layout/layout_classifier.h"
#include "os/data_protection.h"
#include "os/processes.h"
#include "scratch_folder.h"

// The build's language model and the learned words under folders whose names are not ASCII: the model is
// mapped through a wide path, a learned word is saved with data protection, and a later save replaces the
// existing word file by a rename over it.
namespace smoke {
namespace {

namespace fs = std::filesystem;

// Two words no dictionary holds, each with its Russian reading of the same keys.
constexpr char16_t first_word[] = u"qzxvbn";
constexpr char16_t first_reading[] = u"\u0439\u044f\u0447\u043c\u0438\u0442";
constexpr char16_t second_word[] = u"xqjzvk";
constexpr char16_t second_reading[] = u"\u0447\u0439\u043e\u044f\u043c\u043b";

class classifier_run {
 public:
  classifier_run(const fs::path& model, const fs::path& words)
      : pool_(std::make_shared<ThreadPool>(2)),
        classifier_(std::make_shared<LayoutClassifier>(model.u16string(), words.u16string(), pool_)) {
    classifier_->load();
  }
  ~classifier_run() { pool_->shutdown(); }
  classifier_run(const classifier_run&) = delete;
  classifier_run& operator=(const classifier_run&) = delete;

  layout_verdict classify(const std::u16string& english, const std::u16string& russian) const {
    return classifier_->classify({{"en", english}, {"ru", russian}}, true);
  }
  bool decides_english(const std::u16string& english, const std::u16string& russian) const {
    const layout_verdict verdict = classify(english, russian);
    return verdict.kind == verdict_kind::decided && verdict.language == "en";
  }
  // The user undoes a correction to Russian and types the English word again.
  void learn(const std::u16string& english, const std::u16string& russian) {
    classifier_->learn({true, {"ru", russian}, {"en", english}});
  }

 private:
  std::shared_ptr<ThreadPool> pool_;
  std::shared_ptr<LayoutClassifier> classifier_;
};

// The plain content of a file of protected data; none when it cannot be read or unprotected.
std::optional<std::string> unprotected_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  const std::vector<std::uint8_t> blob{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<std::vector<std::uint8_t>> plain = os::unprotect_data(blob);
  if (!plain) {
    return std::nullopt;
  }
  return std::string(plain->begin(), plain->end());
}

std::string learn_and_restart(const fs::path& model, const fs::path& words) {
  const fs::path word_file = words / "ru-en.dat";
  {
    classifier_run run(model, words);
    const struct {
      const char16_t* english;
      const char16_t* russian;
      const char* language;
    } readings[] = {
        {u"ghbdtn", u"\u043f\u0440\u0438\u0432\u0435\u0442", "ru"},
        {u"hello", u"\u0440\u0443\u0434\u0434\u0449", "en"},
    };
    for (const auto& r : readings) {
      const layout_verdict verdict = run.classify(r.english, r.russian);
      if (verdict.kind != verdict_kind::decided || verdict.language != r.language) {
        return "the model did not decide for " + std::string(r.language) + " on a common word";
      }
    }
    if (run.decides_english(first_word, first_reading)) {
      return "a word no dictionary holds was decided before it was learned";
    }
    run.learn(first_word, first_reading);
    if (!run.decides_english(first_word, first_reading)) {
      return "a learned word was not decided for its language";
    }
  }
  if (unprotected_file(word_file) != std::string("qzxvbn\x1E")) {
    return "the word file does not hold the learned word under data protection";
  }
  {
    classifier_run run(model, words);
    if (!run.decides_english(first_word, first_reading)) {
      return "a learned word was forgotten when the classifier started again";
    }
    run.learn(second_word, second_reading);
  }
  if (unprotected_file(word_file) != std::string("qzxvbn\x1Exqjzvk\x1E")) {
    return "a second save did not replace the word file with both words";
  }
  classifier_run run(model, words);
  if (!run.decides_english(first_word, first_reading) || !run.decides_english(second_word, second_reading)) {
    return "the words of a replaced word file were not learned after a restart";
  }
  return {};
}

}  // namespace

std::string model_and_learned_words_through_a_non_ascii_path() {
  const fs::path built_model =
      fs::path(os::executable_path(260)).parent_path() / ".." / ".." / "model" / "model.kbm";
  const scratch_folder scratch;
  if (scratch.path().empty()) {
    return "no temporary folder could be made";
  }
  const fs::path data = scratch.path() / fs::path(u"\u0414\u0430\u043d\u043d\u044b\u0435 \u00fc\u00df");
  std::error_code error;
  fs::create_directories(data, error);
  const fs::path model = data / "model.kbm";
  fs::copy_file(built_model, model, error);
  if (error) {
    return "the build's model could not be copied into a folder with a non-ASCII name";
  }
  return learn_and_restart(model, data / "UserRules");
}

}  // namespace smoke
