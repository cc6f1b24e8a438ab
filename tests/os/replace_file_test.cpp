#include "os/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "os/sim/temp_folder.h"
#include "os/sim/world.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Whatever stands at the temporary name is neither opened nor written through nor a block: a named pipe there
// cannot hold the write up, a link there cannot send it to another file, and a folder keeps its place while
// the bytes go to another name. Nothing of the write is left beside the file.
TEST(ReplaceFile, WhatStandsAtTheTemporaryName) {
  struct at_temporary_name {
    const char* name;
    std::function<void(const fs::path& temporary, const fs::path& other)> put;
  };
  const at_temporary_name cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}},
      {"a file left by an earlier run", [](const fs::path& t, const fs::path&) { write_text(t, "stale"); }},
      {"a named pipe", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
      {"a link to another file", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }},
      {"a link to a named pipe",
       [](const fs::path& t, const fs::path& o) {
         fs::remove(o);
         ASSERT_EQ(::mkfifo(o.c_str(), 0600), 0);
         fs::create_symlink(o, t);
       }},
      {"a link to nothing", [](const fs::path& t, const fs::path& o) { fs::create_symlink(o / "gone", t); }},
      {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directories(t / "in the way"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const os::sim::temp_folder folder;
    const fs::path file = folder.path() / "settings.json";
    const fs::path temporary = folder.path() / "settings.json.tmp";
    const fs::path other = folder.path() / "other";
    write_text(file, "before");
    write_text(other, "another file");
    c.put(temporary, other);
    const bool folder_there = fs::is_directory(temporary);
    EXPECT_TRUE(os::replace_file(file, "after"));
    EXPECT_EQ(read_text(file), "after");
    EXPECT_EQ(fs::is_directory(temporary), folder_there);
    EXPECT_FALSE(fs::is_symlink(temporary));
    const auto names = std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
    EXPECT_EQ(names, folder_there ? 3 : 2) << "the file, the other file and the folder only";
    if (fs::is_regular_file(other)) {
      EXPECT_EQ(read_text(other), "another file");
    }
  }
}

// The program's flushes and renames, as "flushed <path>" and "renamed <path> to <path>".
std::vector<std::string> file_steps() {
  std::vector<std::string> steps;
  for (const os::sim::file_operation& step : os::sim::desktop().file_operations()) {
    if (step.what == os::sim::file_operation::kind::flushed)
      steps.push_back("flushed " + fs::path(step.path).string());
    else
      steps.push_back("renamed " + fs::path(step.path).string() + " to " + fs::path(step.to).string());
  }
  return steps;
}

// The new bytes reach the disk before the temporary file is renamed over the file, and the rename reaches it
// with the folder's entries after it: a power loss at any moment leaves the old file or the new one whole.
TEST(ReplaceFile, TheBytesReachTheDiskBeforeTheRename) {
  os::sim::desktop().reset();
  const os::sim::temp_folder folder;
  const fs::path file = folder.path() / "settings.json";
  const fs::path temporary = folder.path() / "settings.json.tmp";
  write_text(file, "before");
  ASSERT_TRUE(os::replace_file(file, "after"));
  const std::vector<std::string> expected = {
      "flushed " + temporary.string(),
      "renamed " + temporary.string() + " to " + file.string(),
      "flushed " + folder.path().string(),
  };
  EXPECT_EQ(file_steps(), expected);
  EXPECT_EQ(read_text(file), "after");
}

TEST(ReplaceFile, NewFileIsMadeOnlyWhereNothingStands) {
  const os::sim::temp_folder folder;
  const fs::path pipe = folder.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(os::write_new_file(pipe, "bytes"));
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);

  const fs::path file = folder.path() / "file";
  write_text(file, "before");
  EXPECT_FALSE(os::write_new_file(file, "bytes"));
  EXPECT_EQ(read_text(file), "before");

  const fs::path fresh = folder.path() / "fresh";
  EXPECT_TRUE(os::write_new_file(fresh, std::string(100000, 'x')));
  EXPECT_EQ(read_text(fresh), std::string(100000, 'x'));
  EXPECT_FALSE(os::write_new_file(folder.path() / "missing" / "file", "bytes"));
}

}  // namespace
