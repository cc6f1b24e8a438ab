#include <gtest/gtest.h>

#include <fstream>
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

// A file that cannot be read is kept aside whole (one copy, replaced the next time), and the pair's words
// are saved anew.
TEST_F(LearnedWordsTest, DamagedFileIsKeptAsideAndSavedAnew) {
  os::sim::desktop().set_user("other");
  auto c = start();
  c->learn(undo(u"q", u"theirs", true));
  finish_saves();
  const std::string others_file = file_bytes(ru_en_file());
  os::sim::desktop().set_user("user");
  const std::filesystem::path aside = words() / "ru-en.dat.damaged";
  for (const std::string& content :
       {others_file, std::string("not a protected blob"), std::string(4 * 1024 * 1024 + 1, 'x')}) {
    SCOPED_TRACE(content.substr(0, 20));
    { std::ofstream(aside, std::ios::binary | std::ios::trunc) << "set aside before"; }
    { std::ofstream(ru_en_file(), std::ios::binary | std::ios::trunc) << content; }
    c = start();
    EXPECT_EQ(verdict_for(*c, u"theirs"), verdict_kind::none);
    c->learn(undo(u"q", u"kept", true));
    EXPECT_EQ(verdict_for(*c, u"kept"), verdict_kind::decided);
    finish_saves();
    EXPECT_EQ(file_bytes(aside), content);
    EXPECT_EQ(plain_file(), "kept\x1E");
    EXPECT_FALSE(std::filesystem::exists(words() / "ru-en.dat.tmp"));
  }
}

// What can neither be read nor moved aside is never overwritten: a folder in the file's place, or a file
// whose aside name is taken by a folder.
TEST_F(LearnedWordsTest, WhatCannotBeMovedAsideIsNeverOverwritten) {
  std::filesystem::create_directories(words());
  const std::filesystem::path in_the_way[] = {ru_en_file() / "folder",
                                              words() / "ru-en.dat.damaged" / "folder"};
  for (const std::filesystem::path& folder_in_the_way : in_the_way) {
    SCOPED_TRACE(folder_in_the_way);
    std::filesystem::remove_all(words());
    std::filesystem::create_directories(folder_in_the_way);
    if (!std::filesystem::is_directory(ru_en_file()))
      std::ofstream(ru_en_file(), std::ios::binary) << "not a protected blob";
    auto c = start();
    c->learn(undo(u"q", u"kept", true));
    EXPECT_EQ(verdict_for(*c, u"kept"), verdict_kind::decided);
    finish_saves();
    EXPECT_TRUE(std::filesystem::is_directory(folder_in_the_way));
    if (!std::filesystem::is_directory(ru_en_file())) {
      EXPECT_EQ(file_bytes(ru_en_file()), "not a protected blob");
    }
  }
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
