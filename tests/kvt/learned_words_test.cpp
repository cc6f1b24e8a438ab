#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <vector>

#include "base/thread_pool.h"
#include "kvt/layout/layout_classifier.h"
#include "kvt/layout/word_list.h"
#include "model_files.h"
#include "os/data_protection.h"
#include "os/sim/world.h"

namespace {

using kbm_build::dictionary_kind;

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LearnedWordsTest : public ::testing::Test {
 protected:
  LearnedWordsTest() {
    model = folder.write("model.kbm",
                         small_model({{dictionary_kind::lowercase, u"\u0002сильно\u0003", {1, 40, true}}}));
  }

  // A classifier as the program makes it at start-up, on a pool of its own.
  std::shared_ptr<LayoutClassifier> start(std::size_t workers = 2) {
    pool = std::make_shared<ThreadPool>(workers);
    auto c = std::make_shared<LayoutClassifier>(u16_path(model), u16_path(words()), pool);
    c->load();
    return c;
  }
  // Waits for every queued save.
  void finish_saves() { pool->shutdown(); }

  std::filesystem::path words() const { return folder.path() / "data" / "UserRules"; }
  // Saves fail while a file stands in the place of the words folder, which is kept aside meanwhile.
  void block_saves() {
    std::filesystem::rename(words(), words_aside());
    std::ofstream(words()) << "in the way";
  }
  void unblock_saves() {
    std::filesystem::remove(words());
    std::filesystem::rename(words_aside(), words());
  }
  std::filesystem::path words_aside() const { return folder.path() / "data" / "UserRules aside"; }
  std::filesystem::path ru_en_file() const { return words() / "ru-en.dat"; }

  std::string plain_file() const {
    const std::string blob = file_bytes(ru_en_file());
    const auto plain = os::unprotect_data(std::vector<std::uint8_t>(blob.begin(), blob.end()));
    return plain ? std::string(plain->begin(), plain->end()) : std::string("<not unprotectable>");
  }

  static learn_request undo(const std::u16string& rejected_ru,
                            const std::u16string& kept_en,
                            bool immediate) {
    return {immediate, {"ru", rejected_ru}, {"en", kept_en}};
  }
  static verdict_kind verdict_for(const LayoutClassifier& c, const std::u16string& en) {
    return c.classify({{"ru", u"x"}, {"en", en}}, true).kind;
  }

  temp_folder folder;
  std::filesystem::path model;
  std::shared_ptr<ThreadPool> pool;
};

TEST_F(LearnedWordsTest, SecondRequestLearnsSavesAndSurvivesARestart) {
  auto c = start();
  EXPECT_TRUE(std::filesystem::is_directory(words()));
  c->learn(undo(u"руддщ", u"hello ", false));
  EXPECT_EQ(verdict_for(*c, u"hello"), verdict_kind::none);
  finish_saves();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file()));

  c = start();
  c->learn(undo(u"руддщ", u"hello", false));
  c->learn(undo(u"руддщ", u"hello", false));
  const layout_verdict v = c->classify({{"ru", u"руддщ"}, {"en", u" hello"}}, false);
  EXPECT_EQ(v.kind, verdict_kind::decided);
  EXPECT_EQ(v.language, "en");
  finish_saves();
  EXPECT_EQ(plain_file(), "hello\x1E");

  c = start();
  EXPECT_EQ(verdict_for(*c, u"hello"), verdict_kind::decided);
  EXPECT_EQ(verdict_for(*c, u"Hello"), verdict_kind::none);
}

TEST_F(LearnedWordsTest, ImmediateRequestLearnsAtOnce) {
  auto c = start();
  c->learn(undo(u"ащщ", u"foo", true));
  c->learn(undo(u"ифк", u"bar", true));
  finish_saves();
  // The oldest word first.
  const std::string plain =
      "foo\x1E"
      "bar\x1E";
  EXPECT_EQ(plain_file(), plain);
  // The file holds exactly what the platform's protection makes of the words.
  const auto blob = os::protect_data(std::vector<std::uint8_t>(plain.begin(), plain.end()));
  ASSERT_TRUE(blob);
  EXPECT_EQ(file_bytes(ru_en_file()), std::string(blob->begin(), blob->end()));
}

TEST_F(LearnedWordsTest, RejectingALearnedWordForgetsItOnTheSecondRequest) {
  auto c = start();
  c->learn(undo(u"x", u"word", true));
  // The user now undoes a correction to the learned word, keeping the other reading twice.
  const learn_request back{false, {"en", u"word"}, {"ru", u"цщкв"}};
  c->learn(back);
  EXPECT_EQ(verdict_for(*c, u"word"), verdict_kind::decided);
  c->learn(back);
  EXPECT_EQ(verdict_for(*c, u"word"), verdict_kind::none);
  EXPECT_EQ(c->classify({{"ru", u"цщкв"}, {"en", u"y"}}, true).kind, verdict_kind::none);
  finish_saves();
  EXPECT_EQ(plain_file(), "");

  c = start();
  EXPECT_EQ(verdict_for(*c, u"word"), verdict_kind::none);
}

TEST_F(LearnedWordsTest, KeptTextAlreadyLearnedChangesNothing) {
  auto c = start();
  c->learn(undo(u"x", u"bb", true));
  finish_saves();
  c = start();
  std::filesystem::remove(ru_en_file());
  c->learn(undo(u"zz", u"bb", true));
  c->learn(undo(u"zz", u"bb", false));
  EXPECT_EQ(verdict_for(*c, u"bb"), verdict_kind::decided);
  finish_saves();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file()));
}

TEST_F(LearnedWordsTest, UnlearnableTextsClearTheMarkAndStillSave) {
  struct {
    const char* name;
    std::u16string kept;
  } cases[] = {{"one_unit", u"a"}, {"password_like", u"Xy7#abcd9"}, {"decisive_in_model", u"сильно"}};
  for (const auto& k : cases) {
    std::filesystem::remove_all(words());
    auto c = start();
    c->learn(undo(u"q", k.kept, false));
    c->learn(undo(u"q", k.kept, false));
    finish_saves();
    EXPECT_EQ(plain_file(), "") << k.name;
  }
}

TEST_F(LearnedWordsTest, SavesReachTheFileInRequestOrder) {
  auto c = start();
  std::vector<std::u16string> all;
  for (char16_t i = 0; i < 200; ++i) {
    const std::u16string word = u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
    all.push_back(word);
    c->learn(undo(u"q", word, true));
  }
  finish_saves();
  EXPECT_EQ(plain_file(), encode_word_list(all));
}

// A damaged file is kept aside whole, at start after start, beside what earlier starts set aside, and the
// pair's words are saved anew.
TEST_F(LearnedWordsTest, DamagedFileIsKeptAsideAndSavedAnew) {
  os::sim::desktop().set_user("other");
  auto c = start();
  c->learn(undo(u"q", u"theirs", true));
  finish_saves();
  const std::string others_file = file_bytes(ru_en_file());
  os::sim::desktop().set_user("user");
  const std::filesystem::path earlier_aside = words() / "ru-en.dat.damaged";
  { std::ofstream(earlier_aside, std::ios::binary) << "set aside before"; }
  int number = 0;
  for (const std::string& content :
       {others_file, std::string("not a protected blob"), std::string(4 * 1024 * 1024 + 1, 'x')}) {
    SCOPED_TRACE(content.substr(0, 20));
    { std::ofstream(ru_en_file(), std::ios::binary | std::ios::trunc) << content; }
    c = start();
    EXPECT_EQ(verdict_for(*c, u"theirs"), verdict_kind::none);
    c->learn(undo(u"q", u"kept", true));
    EXPECT_EQ(verdict_for(*c, u"kept"), verdict_kind::decided);
    finish_saves();
    EXPECT_EQ(file_bytes(words() / ("ru-en.dat.damaged." + std::to_string(++number))), content);
    EXPECT_EQ(file_bytes(earlier_aside), "set aside before");
    EXPECT_EQ(plain_file(), "kept\x1E");
    EXPECT_FALSE(std::filesystem::exists(words() / "ru-en.dat.tmp"));
  }
}

// What can neither be read nor moved aside is never overwritten: a folder in the file's place, or a damaged
// file whose every aside name is taken.
TEST_F(LearnedWordsTest, WhatCannotBeMovedAsideIsNeverOverwritten) {
  const auto aside = [this](int number) {
    return words() / ("ru-en.dat.damaged" + (number > 0 ? "." + std::to_string(number) : ""));
  };
  struct in_the_way_case {
    const char* name;
    std::function<void()> place;
  };
  const in_the_way_case cases[] = {
      {"a folder in the file's place", [&] { std::filesystem::create_directories(ru_en_file() / "folder"); }},
      {"every aside name taken",
       [&] {
         std::ofstream(ru_en_file(), std::ios::binary) << "not a protected blob";
         std::filesystem::create_directories(aside(0) / "folder");
         for (int number = 1; number < 100; ++number)
           std::ofstream(aside(number), std::ios::binary) << "set aside before";
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove_all(words());
    std::filesystem::create_directories(words());
    k.place();
    auto c = start();
    c->learn(undo(u"q", u"kept", true));
    EXPECT_EQ(verdict_for(*c, u"kept"), verdict_kind::decided);
    finish_saves();
    if (std::filesystem::is_directory(ru_en_file())) {
      EXPECT_TRUE(std::filesystem::is_directory(ru_en_file() / "folder"));
    } else {
      EXPECT_EQ(file_bytes(ru_en_file()), "not a protected blob");
      EXPECT_TRUE(std::filesystem::is_directory(aside(0) / "folder"));
    }
  }
}

// A file that cannot be opened (its rights, or another program holding it without sharing) may hold every
// word of the pair. At start after start, the pair has no words while it cannot be read, and nothing is set
// aside or saved over the file; the first load that can read it knows its words again, the same
// classifier's load included, and a save queued before that load writes nothing over them.
TEST_F(LearnedWordsTest, AFileThatCannotBeOpenedIsLeftUntilALoadReadsIt) {
  const std::vector<std::u16string> five = {u"one", u"two", u"three", u"four", u"five"};
  auto c = start();
  for (const std::u16string& word : five)
    c->learn(undo(u"q", word, true));
  finish_saves();
  const std::string intact = file_bytes(ru_en_file());
  const auto knows_the_five = [&five](const LayoutClassifier& classifier) {
    return std::all_of(five.begin(), five.end(), [&](const std::u16string& word) {
      return verdict_for(classifier, word) == verdict_kind::decided;
    });
  };
  const auto set_aside_or_temporary = [this] {
    return std::count_if(std::filesystem::directory_iterator(words()), std::filesystem::directory_iterator(),
                         [](const std::filesystem::directory_entry& entry) {
                           const std::string name = entry.path().filename().string();
                           return name.find(".damaged") != std::string::npos ||
                                  name.find(".tmp") != std::string::npos;
                         });
  };
  os::sim::desktop().deny_file_access(ru_en_file().u16string(), true);
  c = start();
  EXPECT_EQ(verdict_for(*c, u"one"), verdict_kind::none);
  c->learn(undo(u"q", u"first", true));
  EXPECT_EQ(verdict_for(*c, u"first"), verdict_kind::decided);
  finish_saves();
  EXPECT_EQ(file_bytes(ru_en_file()), intact);
  EXPECT_EQ(set_aside_or_temporary(), 0);

  c = start(1);
  std::promise<void> go;
  pool->enqueue([held = go.get_future().share()] { held.wait(); });  // the save below waits behind it
  c->learn(undo(u"q", u"second", true));
  EXPECT_FALSE(knows_the_five(*c));
  os::sim::desktop().deny_file_access(ru_en_file().u16string(), false);
  c->load();
  EXPECT_TRUE(knows_the_five(*c));
  go.set_value();
  pool->enqueue([] {}).wait();  // the one worker has run the save queued before the load
  EXPECT_EQ(file_bytes(ru_en_file()), intact);
  EXPECT_EQ(set_aside_or_temporary(), 0);

  c->learn(undo(u"q", u"sixth", true));
  finish_saves();
  std::vector<std::u16string> six = five;
  six.push_back(u"sixth");
  EXPECT_EQ(plain_file(), encode_word_list(six));
  EXPECT_TRUE(knows_the_five(*start()));
}

// A save that cannot reach its file leaves the words for the next save, which writes them.
TEST_F(LearnedWordsTest, AFailedSaveLeavesTheWordsForTheNextSave) {
  auto c = start(1);
  block_saves();
  c->learn(undo(u"q", u"first", true));
  pool->enqueue([] {}).wait();  // the one worker has run the save queued before
  unblock_saves();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file()));
  c->learn(undo(u"q", u"second", true));
  finish_saves();
  EXPECT_EQ(plain_file(), "first\x1Esecond\x1E");
}

// A folder at the file's temporary name, left there or put there, does not keep the words from the file.
TEST_F(LearnedWordsTest, AFolderAtTheTemporaryNameDoesNotBlockTheSave) {
  auto c = start(1);
  const std::filesystem::path in_the_way = words() / "ru-en.dat.tmp" / "folder";
  std::filesystem::create_directories(in_the_way);
  c->learn(undo(u"q", u"first", true));
  c->learn(undo(u"q", u"second", true));
  finish_saves();
  EXPECT_EQ(plain_file(), "first\x1Esecond\x1E");
  EXPECT_TRUE(std::filesystem::is_directory(in_the_way));
  for (const auto& entry : std::filesystem::directory_iterator(words())) {
    EXPECT_TRUE(entry.path().extension() != ".tmp" || entry.path() == in_the_way.parent_path())
        << entry.path() << ": no temporary file is left";
  }
}

// A save that did not reach its file is made again when the unsaved words are asked for, until one
// succeeds; once the words are saved, asking again writes nothing.
TEST_F(LearnedWordsTest, UnsavedWordsAreSavedAgain) {
  auto c = start(1);
  const auto saves_run = [&] { pool->enqueue([] {}).wait(); };  // the one worker has run what came before
  c->save_unsaved_words();
  saves_run();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file())) << "nothing learned, nothing to save";
  block_saves();
  c->learn(undo(u"q", u"first", true));
  saves_run();
  c->save_unsaved_words();
  saves_run();
  unblock_saves();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file()));
  c->save_unsaved_words();
  saves_run();
  EXPECT_EQ(plain_file(), "first\x1E");
  std::filesystem::remove(ru_en_file());
  c->save_unsaved_words();
  finish_saves();
  EXPECT_FALSE(std::filesystem::exists(ru_en_file()));
}

// Protected words whose file is `size` bytes: a first word that makes up the size, then words of seven
// letters, oldest first.
std::vector<std::u16string> words_filling(std::size_t size) {
  const std::size_t header = os::protect_data({})->size();
  const std::size_t words = (size - header) / 8 - 1;
  std::vector<std::u16string> list{std::u16string(size - header - 8 * words - 1, u'f')};
  for (std::size_t i = 0; i < words; ++i) {
    std::u16string word = u"w";
    for (std::size_t rest = i, digit = 0; digit < 6; ++digit, rest /= 26)
      word += static_cast<char16_t>(u'a' + rest % 26);
    list.push_back(word);
  }
  return list;
}

// The word file stays within the 4 MiB the reader takes: a word learned into a full file pushes out the
// oldest words, as few as make room, and the next start reads the file.
TEST_F(LearnedWordsTest, FullFileLeavesOutTheOldestWords) {
  constexpr std::size_t limit = 4 * 1024 * 1024;
  struct full_case {
    const char* name;
    std::size_t file_size;
    std::u16string learned;  // in ASCII letters: a byte a letter
  };
  const full_case cases[] = {
      {"room to spare", 1000, u"newword"},
      {"one byte to spare", limit - 1, u"newword"},
      {"full, and a long word", limit, std::u16string(100, u'z')},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove_all(words());
    std::filesystem::create_directories(words());
    const std::vector<std::u16string> before = words_filling(k.file_size);
    const std::string plain = encode_word_list(before);
    const auto blob = os::protect_data(std::vector<std::uint8_t>(plain.begin(), plain.end()));
    std::ofstream(ru_en_file(), std::ios::binary)
        .write(reinterpret_cast<const char*>(blob->data()), static_cast<std::streamsize>(blob->size()));
    ASSERT_EQ(std::filesystem::file_size(ru_en_file()), k.file_size);
    const std::size_t grown = k.file_size + k.learned.size() + 1;
    std::size_t left_out = 0;
    for (std::size_t freed = 0; grown - freed > limit; ++left_out)
      freed += before[left_out].size() + 1;

    auto c = start();
    c->learn(undo(u"q", k.learned, true));
    finish_saves();
    EXPECT_LE(std::filesystem::file_size(ru_en_file()), limit);
    std::vector<std::u16string> expected(before.begin() + static_cast<std::ptrdiff_t>(left_out),
                                         before.end());
    expected.push_back(k.learned);
    EXPECT_TRUE(read_word_list(plain_file()) == expected);

    c = start();
    EXPECT_FALSE(std::filesystem::exists(words() / "ru-en.dat.damaged"));
    EXPECT_EQ(verdict_for(*c, k.learned), verdict_kind::decided);
    EXPECT_EQ(verdict_for(*c, before[left_out]), verdict_kind::decided);
    if (left_out > 0) {
      EXPECT_EQ(verdict_for(*c, before[left_out - 1]), verdict_kind::none);
    }
  }
}

// What another writer (another instance of the program, another program) left in the word file by the time
// of a save stays, and the save's own change goes onto it: a word added, or a word forgotten, which stays
// forgotten though the file held it too. A damaged file is kept aside and the words this classifier knew
// are written anew.
TEST_F(LearnedWordsTest, ChangesGoOntoWhatAnotherWriterLeftInTheFile) {
  const auto write_words = [this](const std::vector<std::u16string>& words) {
    const std::string plain = encode_word_list(words);
    const auto blob = os::protect_data(std::vector<std::uint8_t>(plain.begin(), plain.end()));
    std::ofstream(ru_en_file(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(blob->data()), static_cast<std::streamsize>(blob->size()));
  };
  struct writer_case {
    const char* name;
    std::function<void()> other_writer;
    learn_request change;
    std::vector<std::u16string> expected;  // oldest first
    bool set_aside;
  };
  const learn_request learn_mine = undo(u"q", u"mine", true);
  const learn_request forget_before{true, {"en", u"before"}, {"ru", u"q"}};
  const writer_case cases[] = {
      {"nothing written", [] {}, learn_mine, {u"before", u"mine"}, false},
      {"a word added",
       [&] {
         write_words({u"before", u"theirs"});
       },
       learn_mine,
       {u"before", u"theirs", u"mine"},
       false},
      {"replaced without the earlier word",
       [&] { write_words({u"theirs"}); },
       learn_mine,
       {u"before", u"theirs", u"mine"},
       false},
      {"a word forgotten that the file holds",
       [&] {
         write_words({u"before", u"theirs"});
       },
       forget_before,
       {u"theirs"},
       false},
      {"removed", [&] { std::filesystem::remove(ru_en_file()); }, learn_mine, {u"before", u"mine"}, false},
      {"damaged",
       [&] { std::ofstream(ru_en_file(), std::ios::binary | std::ios::trunc) << "garbage"; },
       learn_mine,
       {u"before", u"mine"},
       true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::filesystem::remove_all(words());
    std::filesystem::create_directories(words());
    write_words({u"before"});
    auto c = start(1);
    k.other_writer();
    c->learn(k.change);
    finish_saves();
    EXPECT_TRUE(read_word_list(plain_file()) == k.expected) << plain_file();
    EXPECT_EQ(std::filesystem::exists(words() / "ru-en.dat.damaged"), k.set_aside);
  }
}

TEST_F(LearnedWordsTest, PairsWithBadCodesNameNoFile) {
  kbm_build::model_writer writer;
  writer.add_pair(1, "../x-en");
  writer.add_pair(2, "ru-en");
  model = folder.write("model.kbm", writer.build("v"));
  auto c = start();
  c->learn({true, {"../x", u"q"}, {"en", u"escape"}});
  c->learn(undo(u"q", u"stay", true));
  finish_saves();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "x.dat"));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(words())) {
    EXPECT_EQ(entry.path().filename(), "ru-en.dat");
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

TEST(WordListTest, ReadsAndEncodes) {
  struct {
    std::string plain;
    std::vector<std::u16string> words;
  } cases[] = {
      {"ab\x1E"
       "cd\x1E",
       {u"ab", u"cd"}},
      {"\x1E"
       "ab\x1E\x1E"
       "cd",
       {u"ab", u"cd"}},
      {"ab\x1E"
       "ab\x1E",
       {u"ab"}},
      {"cd\x1E"
       "ab\x1E"
       "cd\x1E",
       {u"cd", u"ab"}},
      {"", {}},
      {"\xD0\xBF\xD1\x80\xD0\xB8\x1E", {u"при"}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(read_word_list(k.plain), k.words) << ::testing::PrintToString(k.plain);
  EXPECT_EQ(encode_word_list({u"cd", u"ab"}),
            "cd\x1E"
            "ab\x1E");
}

}  // namespace
