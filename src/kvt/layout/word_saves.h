#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The way of the learned words to their files, shared by the classifier on the main thread and its save
// jobs on the pool. The main thread records each change of a pair's words; a save job takes every change
// recorded so far and writes each changed pair's file as what it holds now (another instance of the program
// may have written it, or another program replaced it), joined with what this program last read or wrote
// there, with the changes applied. So no job holds a copy of the learned words, one waiting job serves any
// number of changes, and no word another writer put into a file is lost.
class word_saves {
 public:
  // An empty folder keeps the words in memory only: no file is read or written, and no change is recorded.
  explicit word_saves(std::filesystem::path folder);

  // Reads the words of every pair named, the oldest first, from their files, and forgets the changes not
  // yet written: the caller's words are read anew. A damaged file is moved aside (os::set_aside_damaged) and
  // reads as none; a file that cannot be read now reads as none and is not written over while it cannot be
  // read. Throws nothing.
  std::map<std::string, std::vector<std::u16string>> load(const std::vector<std::string>& keys);

  // Main thread: records that the pair's file must be written, with the word added (of the given age: a
  // later word has a larger one) or removed, or with no change.
  void add(const std::string& key, const std::u16string& word, std::uint64_t age);
  void remove(const std::string& key, const std::u16string& word);
  void touch(const std::string& key);
  // True when changes wait for a save job and none is queued for them; the caller then queues one.
  bool needs_job();
  // True when changes wait that no job has written (their save failed, or is still to run).
  bool has_changes();

  // A save job: writes the changes recorded so far. The changes of a pair whose file could not be written
  // wait for the next job. Throws nothing.
  void write_changes();

 private:
  // A change of one word: added with its age, or removed.
  struct word_change {
    bool added = false;
    std::uint64_t age = 0;
  };
  using pair_changes = std::map<std::u16string, word_change>;
  // What this program last read from a pair's file or wrote there.
  struct file_seen {
    std::optional<std::uint64_t> print;
    std::vector<std::u16string> words;  // the oldest first
  };

  bool write_pair(const std::string& key, const pair_changes& changes);
  // Puts changes that could not be written back, under any newer ones.
  void put_back(const std::map<std::string, pair_changes>& failed);

  const std::filesystem::path folder_;
  std::mutex files_mutex_;  // load and the save jobs, one at a time
  std::map<std::string, file_seen> seen_;
  std::mutex changes_mutex_;  // held briefly: the main thread takes it in the hook
  std::map<std::string, pair_changes> changes_;
  bool job_queued_ = false;
};
