#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Without a temporary folder it can make its own in, kestrune-sim says so on its error output and ends with
// exit code 1.
TEST(KestruneSim, WithoutAWritableTemporaryFolderSaysSoAndEnds) {
  scratch_folder folder;
  write_text(folder.path() / "a file", "not a folder");
  const fs::path places[] = {folder.path() / "missing", folder.path() / "a file", "/proc"};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place);
    const fs::path out = folder.path() / "out";
    const fs::path err = folder.path() / "err";
    const std::string command = "TMPDIR='" + place.string() + "' '" KESTRUNE_SIM_TOOL "' --type x >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_text(out), "");
    EXPECT_EQ(read_text(err).rfind("kestrune-sim: cannot make a temporary folder " + place.string() + "/", 0),
              0u)
        << read_text(err);
  }
}

}  // namespace
