/*
 * Records pending word changes per pair under a short lock, and applies them to the pair files
 * under a second lock shared by load and the save jobs. A save job swaps out all pending changes
 * and rereads each pair's file against the fingerprint last seen. It merges what it reads with
 * seen_, applies removals and then additions by age, writes the file and records the result in
 * seen_. The changes of a pair that failed are merged back under any newer ones. load drops
 * pending changes, so changes recorded before a load are lost.
 */
#include "kvt/layout/word_saves.h"

#include <algorithm>
#include <exception>
#include <set>
#include <system_error>
#include <utility>

#include "kvt/layout/pair_key.h"
#include "kvt/layout/word_files.h"
#include "os/bounded_file.h"

namespace fs = std::filesystem;

namespace {

void make_folder(const fs::path& folder) {
  // Errors are ignored, as is a folder that already exists.
  std::error_code ignored;
  if (!fs::is_directory(folder, ignored))
    fs::create_directories(folder, ignored);
}

// The words of both lists, each once: `first` in its order, then what only `second` holds.
std::vector<std::u16string> joined(const std::vector<std::u16string>& first,
                                   const std::vector<std::u16string>& second) {
  // For example, first a, b and second b, c give a, b, c.
  std::vector<std::u16string> all = first;
  const std::set<std::u16string> in_first(first.begin(), first.end());
  for (const std::u16string& word : second)
    if (in_first.count(word) == 0)
      all.push_back(word);
  return all;
}

}  // namespace

word_saves::word_saves(fs::path folder) : folder_(std::move(folder)) {}

std::map<std::string, std::vector<std::u16string>> word_saves::load(const std::vector<std::string>& keys) {
  // files_mutex_ is taken before changes_mutex_, here and in write_changes, which is the only
  // order in which both are held.
  std::lock_guard<std::mutex> files(files_mutex_);
  {
    std::lock_guard<std::mutex> lock(changes_mutex_);
    changes_.clear();
  }
  seen_.clear();
  std::map<std::string, std::vector<std::u16string>> words;
  // With no folder, each key still gets an empty list and nothing is read.
  if (folder_.empty()) {
    for (const std::string& key : keys)
      words[key];
    return words;
  }
  make_folder(folder_);
  for (const std::string& key : keys) {
    const fs::path file = folder_ / (key + ".dat");
    word_file_content content = read_word_file(file);
    std::vector<std::u16string>& pair_words = words[key];
    // The damaged file is moved aside so that the next write starts a fresh one; the pair reads as
    // no words.
    if (content.found == word_file_content::state::damaged) {
      os::set_aside_damaged(file);
    } else if (content.found == word_file_content::state::words) {
      // Only a file read as words enters seen_. A missing file has no print, and an empty file has
      // a print but no words.
      pair_words = std::move(content.words);
      seen_[key] = file_seen{content.print, pair_words};
    }
  }
  return words;
}

void word_saves::add(const std::string& key, const std::u16string& word, std::uint64_t age) {
  if (folder_.empty())
    return;
  std::lock_guard<std::mutex> lock(changes_mutex_);
  // A later change of the same word replaces the earlier one, so the last add or remove before a
  // save wins.
  changes_[key][word] = word_change{true, age};
}

void word_saves::remove(const std::string& key, const std::u16string& word) {
  if (folder_.empty())
    return;
  std::lock_guard<std::mutex> lock(changes_mutex_);
  changes_[key][word] = word_change{false, 0};
}

void word_saves::touch(const std::string& key) {
  if (folder_.empty())
    return;
  std::lock_guard<std::mutex> lock(changes_mutex_);
  // An empty entry is enough for write_changes to reread, merge and rewrite the pair's file.
  changes_[key];
}

bool word_saves::needs_job() {
  std::lock_guard<std::mutex> lock(changes_mutex_);
  if (job_queued_ || changes_.empty())
    return false;
  // job_queued_ stays true until write_changes takes the changes, so changes recorded meanwhile go
  // with the job already queued.
  job_queued_ = true;
  return true;
}

bool word_saves::has_changes() {
  std::lock_guard<std::mutex> lock(changes_mutex_);
  return !changes_.empty();
}

void word_saves::write_changes() {
  std::lock_guard<std::mutex> files(files_mutex_);
  std::map<std::string, pair_changes> taken;
  {
    std::lock_guard<std::mutex> lock(changes_mutex_);
    // Swapping empties changes_ under the short lock, so the main thread can keep recording while
    // files are written. Clearing job_queued_ in the same step lets a later change ask for a new
    // job.
    taken.swap(changes_);
    job_queued_ = false;
  }
  make_folder(folder_);
  std::map<std::string, pair_changes> failed;
  for (auto& [key, changes] : taken) {
    // A pair of codes that name no file of the folder is never written.
    if (pair_key_of_text(key) != key)
      continue;
    // write_pair and the file calls it makes may throw. A pair that throws or fails keeps its
    // changes for the next job.
    bool written = false;
    try {
      written = write_pair(key, changes);
    } catch (const std::exception&) {
    }
    if (!written)
      failed[key] = std::move(changes);
  }
  put_back(failed);
}

bool word_saves::write_pair(const std::string& key, const pair_changes& changes) {
  const fs::path file = folder_ / (key + ".dat");
  // This creates an empty record for a pair that was not loaded as words.
  file_seen& seen = seen_[key];
  // Passing the last print lets an untouched file skip unprotecting. When the bytes match,
  // seen.words stands for the file's content.
  const word_file_content now = read_word_file(file, seen.print);
  using state = word_file_content::state;
  std::vector<std::u16string> words;
  switch (now.found) {
    case state::unchanged:
      words = seen.words;
      break;
    case state::words:
      // The file changed since it was last seen. The words this program knew stay first, in their
      // order, and words only the file holds follow, so another writer's additions survive.
      words = joined(seen.words, now.words);
      break;
    case state::damaged:
      // Another writer's damage is kept aside; the words this program knew are written anew.
      if (!os::set_aside_damaged(file))
        return false;
      words = seen.words;
      break;
    case state::unreadable:
    case state::not_a_file:
      return false;
  }
  // Added words are collected with their ages and sorted, so they are appended oldest first.
  std::vector<std::pair<std::uint64_t, const std::u16string*>> added;
  for (const auto& [word, change] : changes)
    if (change.added)
      added.emplace_back(change.age, &word);
  std::sort(added.begin(), added.end());
  // Removals come first: every word whose latest change is a removal goes, wherever it stands.
  words.erase(std::remove_if(words.begin(), words.end(),
                             [&changes](const std::u16string& word) {
                               const auto change = changes.find(word);
                               return change != changes.end() && !change->second.added;
                             }),
              words.end());
  // An added word that is already in the list keeps its older place and is not appended again.
  const std::set<std::u16string> present(words.begin(), words.end());
  for (const auto& entry : added)
    if (present.count(*entry.second) == 0)
      words.push_back(*entry.second);
  const std::optional<word_file_written> written = write_word_file(file, words);
  if (!written)
    return false;
  // The writer left out the oldest words to fit its limit. Dropping the same count from the front
  // keeps seen.words equal to the file: for example, 10 words with left_out 3 keep words 4 to 10.
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(written->left_out));
  seen = file_seen{written->print, std::move(words)};
  return true;
}

void word_saves::put_back(const std::map<std::string, pair_changes>& failed) {
  if (failed.empty())
    return;
  std::lock_guard<std::mutex> lock(changes_mutex_);
  for (const auto& [key, changes] : failed) {
    // Entries already in changes_ are newer, and emplace leaves them alone. For example, a failed
    // add of a word that was removed since stays removed.
    pair_changes& newer = changes_[key];
    for (const auto& [word, change] : changes)
      newer.emplace(word, change);
  }
}
