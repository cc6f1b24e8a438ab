/*
 * Checks the process queries against the simulated desktop: `process_image_path` gives an empty
 * string for a denied, ended, unknown or over-long process. `get_os_info` hands every thread one
 * shared record. `executable_path` truncates to the room it is given, `file_fixed_version` reads
 * the version numbers set on the executable, and `current_thread_id` matches the desktop's own
 * program thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os/processes.h"
#include "sim_fixture.h"

namespace {

using processes = sim_test;

TEST_F(processes, ImagePathIsEmptyForEveryFailure) {
  os::process_id notepad = desk().create_process(u"C:\\Windows\\notepad.exe");
  os::process_id guarded = desk().create_process(u"C:\\Windows\\System32\\csrss.exe", false);
  os::process_id ended = desk().create_process(u"C:\\Tools\\gone.exe");
  desk().end_process(ended);
  // With the three units of `C:\` this path is 260 units long and comes back empty; the next one
  // is 259 units and comes back whole.
  os::process_id deep = desk().create_process(u"C:\\" + std::u16string(257, u'x'));
  os::process_id fits = desk().create_process(u"C:\\" + std::u16string(256, u'x'));

  EXPECT_EQ(os::process_image_path(notepad), u"C:\\Windows\\notepad.exe");
  EXPECT_EQ(os::process_image_path(guarded), u"");
  EXPECT_EQ(os::process_image_path(ended), u"");
  EXPECT_EQ(os::process_image_path(0), u"");
  // An id the desktop never handed out.
  EXPECT_EQ(os::process_image_path(12345677), u"");
  EXPECT_EQ(os::process_image_path(deep), u"");
  EXPECT_EQ(os::process_image_path(fits).size(), 259u);
  EXPECT_FALSE(os::process_image_path(desk().program_process()).empty());
}

TEST_F(processes, OsInfoIsOneRecordFilledOnce) {
  const os::os_info* seen_by_thread = nullptr;
  // The other thread asks at the same time as this one, so both must end up with the address of
  // one record.
  std::thread other([&] { seen_by_thread = &os::get_os_info(); });
  const os::os_info* seen_here = &os::get_os_info();
  other.join();
  EXPECT_EQ(seen_by_thread, seen_here);
  EXPECT_EQ(seen_here->is_wow64, 0);
}

TEST_F(processes, ExecutablePathIsCutAsTheSystemCutsIt) {
  std::u16string full = os::executable_path(1024);
  ASSERT_GT(full.size(), 4u);
  // With room for 5 units the path comes back cut to its first 4.
  EXPECT_EQ(os::executable_path(5), full.substr(0, 4));
  EXPECT_EQ(os::file_fixed_version(full)->major, 1);
  EXPECT_FALSE(os::file_fixed_version(u"C:\\none.exe"));
  EXPECT_EQ(os::current_thread_id(), desk().program_thread());
}

}  // namespace
