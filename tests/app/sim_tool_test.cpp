#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// What one run of kestrune-sim gave: its exit code, its output and its error output.
struct sim_run {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs kestrune-sim with the arguments (shell words) and the environment settings before it.
sim_run run_sim(const scratch_folder& folder,
                const std::string& arguments,
                const std::string& environment = "") {
  const fs::path out = folder.path() / "out";
  const fs::path err = folder.path() / "err";
  const std::string command = environment + " '" KESTRUNE_SIM_TOOL "' " + arguments + " </dev/null >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << status;
  return {WEXITSTATUS(status), read_text(out), read_text(err)};
}

// Without a temporary folder it can make its own in, kestrune-sim says so on its error output and ends with
// exit code 1.
TEST(KestruneSim, WithoutAWritableTemporaryFolderSaysSoAndEnds) {
  scratch_folder folder;
  write_text(folder.path() / "a file", "not a folder");
  const fs::path places[] = {folder.path() / "missing", folder.path() / "a file", "/proc"};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place);
    const sim_run run = run_sim(folder, "--type x", "TMPDIR='" + place.string() + "'");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kestrune-sim: cannot make a temporary folder " + place.string() + "/", 0), 0u)
        << run.err;
  }
}

// --help lists the options on the output, below the usage line, and ends at once, whatever else the
// command line holds.
TEST(KestruneSim, HelpListsTheOptions) {
  scratch_folder folder;
  for (const char* arguments : {"--help", "--pair uk-en --help --type x"}) {
    SCOPED_TRACE(arguments);
    const sim_run run = run_sim(folder, arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind("Usage: kestrune-sim [--pair X-Y] [--layout CODE] [--type TEXT]", 0), 0u)
        << run.out;
    const std::size_t options = run.out.find('\n');
    for (const char* option : {"--pair", "--layout", "--type", "--install", "--remove", "--help"})
      EXPECT_NE(run.out.find(option, options), std::string::npos) << option;
    EXPECT_EQ(run.err, "");
  }
}

// A command line it cannot follow is refused with a line that tells what is wrong and exit code 2, before
// any desktop is set up or anything is typed.
TEST(KestruneSim, RefusesACommandLineItCannotFollow) {
  struct refused {
    const char* arguments;
    const char* complaint;
  };
  const refused cases[] = {
      {"--verbose", "unknown option --verbose"},      {"--pair uk-en --type ghbdsn -x", "unknown option -x"},
      {"ghbdtn", "unexpected argument ghbdtn"},       {"--type", "--type needs a value"},
      {"--layout ru --pair", "--pair needs a value"},
  };
  scratch_folder folder;
  for (const refused& c : cases) {
    SCOPED_TRACE(c.arguments);
    const sim_run run = run_sim(folder, c.arguments);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kestrune-sim: " + std::string(c.complaint) + " (kestrune-sim --help lists the options)\n");
  }
}

}  // namespace
