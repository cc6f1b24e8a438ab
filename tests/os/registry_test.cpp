/*
 * Exercises the registry wrapper on the simulated desktop: writing, reading, enumerating and
 * deleting values and keys, opening with limited rights, one-shot change notices, and `wait_event`
 * waits that end on the desktop's virtual clock or on a signal.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os/registry.h"
#include "os/wait_event.h"
#include "sim_fixture.h"

namespace {

using registry = sim_test;

// The fixture resets the desktop before each test, so a key made under this path in one test is
// gone in the next.
const std::u16string order_path = u"Software\\Microsoft\\CTF\\SortOrder\\Language";

TEST_F(registry, WritesReadsEnumeratesAndDeletes) {
  std::optional<os::hkey> key =
      os::create_key(os::hkey_current_user, order_path, os::key_read | os::key_write);
  ASSERT_TRUE(key);
  EXPECT_TRUE(os::set_string(*key, u"0", u"00000409"));
  EXPECT_TRUE(os::set_dword(*key, u"Count", 7));
  // A 300-unit name, longer than the 260 units the enumeration below gives room for.
  EXPECT_TRUE(os::set_string(*key, std::u16string(300, u'n'), u"long name"));
  EXPECT_EQ(os::query_string(*key, u"0"), u"00000409");
  EXPECT_EQ(os::query_string(*key, u"COUNT"), std::nullopt);  // names ignore case; not a text
  std::optional<os::registry_value> count = os::query_value(*key, u"count");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->type, os::reg_dword);
  // A DWORD is stored as four bytes, lowest first.
  EXPECT_EQ(count->data, (std::vector<std::uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(os::query_value(*key, u"0")->data.size(), 18u);  // the terminating zero is stored

  std::vector<std::u16string> names;
  // The loop ends at the first index that yields nothing, whether past the last value or at a
  // value that does not fit the room given.
  for (std::uint32_t i = 0;; ++i) {
    std::optional<os::registry_entry> entry = os::enum_value(*key, i, 260, 260);
    if (!entry) {
      break;
    }
    names.push_back(entry->name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"0", u"Count"}));  // the long name does not fit and stops it

  EXPECT_TRUE(os::delete_value(*key, u"0"));
  EXPECT_FALSE(os::delete_value(*key, u"0"));
  os::close_key(*key);
  // A closed handle no longer reads anything.
  EXPECT_FALSE(os::query_value(*key, u"Count"));
  // Deleting the key takes only its last part; its parent keys stay.
  EXPECT_TRUE(os::delete_key(os::hkey_current_user, order_path));
  EXPECT_FALSE(os::open_key(os::hkey_current_user, order_path, os::key_read));
  EXPECT_TRUE(desk().registry_key_exists(os::hkey_current_user, u"Software\\Microsoft\\CTF\\SortOrder"));
}

TEST_F(registry, AccessRightsAreChecked) {
  desk().registry_create_key(os::hkey_current_user, u"Keyboard Layout\\Toggle");
  desk().registry_limit_access(os::hkey_current_user, u"Keyboard Layout\\Toggle", os::key_read);
  // Asking for more rights than the key allows fails outright, rather than giving a read-only
  // handle.
  EXPECT_FALSE(os::open_key(os::hkey_current_user, u"Keyboard Layout\\Toggle", os::key_read | os::key_write));
  std::optional<os::hkey> readable =
      os::open_key(os::hkey_current_user, u"Keyboard Layout\\Toggle", os::key_read);
  ASSERT_TRUE(readable);
  EXPECT_FALSE(os::set_string(*readable, u"Hotkey", u"1"));  // the handle has no right to set values
  os::close_key(*readable);
  // Opening a key that does not exist fails rather than creating it.
  EXPECT_FALSE(os::open_key(os::hkey_current_user, u"Keyboard Layout\\Missing", os::key_read));
}

TEST_F(registry, ChangeNoticeSignalsOnceAndOnClose) {
  desk().registry_create_key(os::hkey_current_user, order_path);
  os::wait_event wake;
  std::optional<os::hkey> key = os::open_key(os::hkey_current_user, order_path, os::key_notify);
  ASSERT_TRUE(key);
  // Armed with `true`, the notice also watches every subkey under the key.
  ASSERT_TRUE(os::notify_change(*key, true, os::reg_notify_change_last_set, wake));
  EXPECT_FALSE(wake.wait(0));

  // A value set in a subkey, below the watched key, wakes the event.
  desk().registry_set_string(os::hkey_current_user, order_path + u"\\Sub", u"0", u"00000419");
  EXPECT_TRUE(wake.wait(0));
  desk().registry_set_string(os::hkey_current_user, order_path, u"1", u"00000409");
  EXPECT_FALSE(wake.wait(0));  // a notice fires once

  // Re-armed without the subtree, so only values set on the key itself count.
  ASSERT_TRUE(os::notify_change(*key, false, os::reg_notify_change_last_set, wake));
  desk().registry_set_string(os::hkey_current_user, order_path + u"\\Sub", u"1", u"00000409");
  EXPECT_FALSE(wake.wait(0));  // not watching the subtree
  os::close_key(*key);
  EXPECT_TRUE(wake.wait(0));  // closing the key fires the pending notice
}

// The wait's timeout runs on the desktop's virtual clock, so it ends only when the test advances
// that clock.
TEST_F(registry, AWaitOnAnotherThreadEndsOnTheVirtualClockOrTheSignal) {
  os::wait_event wake;
  bool timed_out_result = true;
  std::thread waiter([&] { timed_out_result = wake.wait(300000); });
  // Spins until the waiter is blocked; advancing before that could let the time pass before the
  // wait begins.
  while (desk().waiting_threads() == 0) {
    std::this_thread::yield();
  }
  // One millisecond short of the 300000 timeout, the thread still waits.
  desk().advance(299999);
  EXPECT_EQ(desk().waiting_threads(), 1u);
  // Reaching the timeout ends the wait with `false`.
  desk().advance(1);
  waiter.join();
  EXPECT_FALSE(timed_out_result);

  bool signalled_result = false;
  std::thread signalled([&] { signalled_result = wake.wait(300000); });
  // The signal may land before the thread begins to wait; the test expects `true` either way, so a
  // signal given earlier is still there for the wait to take.
  wake.signal();
  signalled.join();
  EXPECT_TRUE(signalled_result);
}

}  // namespace
