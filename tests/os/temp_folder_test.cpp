/*
 * Tests `os::sim::temp_folder`. It makes a folder named with the given prefix under `$TMPDIR`, or
 * under `/tmp` when that is unset or empty, readable by the owner only. Its destructor removes the
 * folder and everything in it, and it throws `std::system_error` when the folder cannot be made.
 * Names must differ even between processes started together. `tmpdir_setting` changes `$TMPDIR`
 * for one scope and restores it when the scope ends.
 */
#include "os/sim/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets $TMPDIR for the test (unset for an empty optional) and puts back what was there.
class tmpdir_setting {
 public:
  explicit tmpdir_setting(const std::optional<std::string>& value) {
    // When `TMPDIR` is unset, `old_` stays empty, so the destructor unsets it again instead of
    // setting an empty value.
    if (const char* old = std::getenv("TMPDIR"))
      old_ = old;
    apply(value);
  }
  ~tmpdir_setting() { apply(old_); }
  // A copy would restore the old value a second time when it was destroyed.
  tmpdir_setting(const tmpdir_setting&) = delete;
  tmpdir_setting& operator=(const tmpdir_setting&) = delete;

 private:
  static void apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv("TMPDIR", value->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  std::optional<std::string> old_;
};

TEST(TempFolder, IsMadeUnderTmpdirForTheOwnerAloneAndGoesWithEverythingInIt) {
  const os::sim::temp_folder outer;
  // `outer` is made before the setting, so it sits under the real `TMPDIR`; it is destroyed after
  // the setting restores the variable.
  const tmpdir_setting setting(outer.path().string());
  fs::path made;
  {
    const os::sim::temp_folder folder("kestrune-test-");
    made = folder.path();
    EXPECT_EQ(made.parent_path(), outer.path());
    // `rfind` from position 0 returns 0 only when the name starts with the prefix.
    EXPECT_EQ(made.filename().string().rfind("kestrune-test-", 0), 0u) << made;
    ASSERT_TRUE(fs::is_directory(made));
    // `owner_all` is read, write and search for the owner and nothing for group or others.
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
    // A nested folder and file make sure removal has to go through the folder's contents.
    fs::create_directories(made / "UserRules");
    std::ofstream(made / "UserRules" / "ru-en") << "words";
  }
  EXPECT_FALSE(fs::exists(made));
}

TEST(TempFolder, IsUnderTmpWhenTmpdirIsUnsetOrEmpty) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    const tmpdir_setting setting(value);
    const os::sim::temp_folder folder;
    EXPECT_EQ(folder.path().parent_path(), fs::path("/tmp")) << (value ? "empty" : "unset");
  }
}

TEST(TempFolder, AFolderThatCannotBeMadeIsAnError) {
  const os::sim::temp_folder outer;
  // The parent folder does not exist, and the constructor does not create it.
  const tmpdir_setting setting((outer.path() / "missing").string());
  EXPECT_THROW(os::sim::temp_folder(), std::system_error);
}

// Processes started together, as ctest starts them, with the same start time, counters and addresses:
// each one's folder is its own. The children keep their folders, so that no name is freed for another.
TEST(TempFolder, ProcessesStartedTogetherGetFoldersOfTheirOwn) {
  const os::sim::temp_folder outer;
  const tmpdir_setting setting(outer.path().string());
  // Children block reading `start` until the parent closes its write end; the resulting
  // end-of-file releases all eight at once.
  int start[2];
  int results[2];
  ASSERT_EQ(::pipe(start), 0);
  ASSERT_EQ(::pipe(results), 0);
  constexpr int processes = 8;
  std::vector<pid_t> children;
  for (int i = 0; i < processes; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char go = 0;
      // Only a failed read stops a child; a return of 0 is the signal to go.
      if (::read(start[0], &go, 1) < 0)
        ::_exit(1);
      const os::sim::temp_folder folder("kestrune-together-");
      const std::string line = folder.path().string() + "\n";
      ::_exit(::write(results[1], line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  ::close(results[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string lines;
  char buffer[4096];
  // Reads until end-of-file; the lines may arrive over several reads.
  for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;)
    lines.append(buffer, static_cast<std::size_t>(n));
  ::close(results[0]);

  std::set<fs::path> folders;
  // Splits at each newline; text after the last newline would be dropped, but every child ends its
  // line with one.
  for (std::size_t begin = 0, end; (end = lines.find('\n', begin)) != std::string::npos; begin = end + 1)
    folders.insert(lines.substr(begin, end - begin));
  // A set drops duplicates, so eight entries mean eight distinct folders.
  EXPECT_EQ(folders.size(), static_cast<std::size_t>(processes)) << lines;
  for (const fs::path& folder : folders)
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

}  // namespace
