/*
 * Tests write_toggle_hotkey and toggle_hotkey_backup against the simulated registry. Writing needs
 * the Toggle key to exist and sends one language-toggle notice. The backup saves Hotkey and
 * Language Hotkey and sets both to a new value. On restore or destruction it puts back only values
 * nobody changed since, keeps their original registry type, and deletes values that were absent
 * before. This happens at most once, even when two threads call restore.
 */
#include <functional>
#include <optional>
#include <thread>

#include "keyboard/toggle_hotkey.h"
#include "os/registry.h"
#include "sim_fixture.h"

using namespace keyboard_test;

namespace {

// The path is relative to HKEY_CURRENT_USER.
const std::u16string toggle_key = u"Keyboard Layout\\Toggle";

class toggle_hotkey : public desktop_test {
 protected:
  std::optional<std::u16string> value(const std::u16string& name) {
    return desktop().registry_get_string(os::hkey_current_user, toggle_key, name);
  }
  void set(const std::u16string& name, const std::u16string& text) {
    desktop().registry_set_string(os::hkey_current_user, toggle_key, name, text);
  }
};

TEST_F(toggle_hotkey, writing_sets_the_value_and_tells_the_system) {
  desktop().registry_create_key(os::hkey_current_user, toggle_key);
  // The value comes first, then the name.
  write_toggle_hotkey(u"2", u"Hotkey");
  EXPECT_EQ(value(u"Hotkey"), u"2");
  EXPECT_EQ(desktop().language_toggle_notices(), 1);
}

TEST_F(toggle_hotkey, without_the_key_nothing_is_written_or_created) {
  write_toggle_hotkey(u"1", u"Hotkey");
  EXPECT_FALSE(desktop().registry_key_exists(os::hkey_current_user, toggle_key));
  EXPECT_EQ(desktop().language_toggle_notices(), 0);
}

TEST_F(toggle_hotkey, the_backup_replaces_both_values_and_restores_them_once) {
  set(u"Hotkey", u"3");
  set(u"Language Hotkey", u"4");
  {
    // save_and_set writes two values with two notices, and the first restore writes both back with
    // two more. Later restores and the destructor write nothing, so the total stays 4.
    toggle_hotkey_backup backup;
    backup.save_and_set(u"1");
    EXPECT_EQ(value(u"Hotkey"), u"1");
    EXPECT_EQ(value(u"Language Hotkey"), u"1");
    backup.restore();
    EXPECT_EQ(value(u"Hotkey"), u"3");
    EXPECT_EQ(value(u"Language Hotkey"), u"4");
    set(u"Hotkey", u"2");
    // The backup has already been restored, so the user's 2 is left alone.
    backup.restore();
    EXPECT_EQ(value(u"Hotkey"), u"2");
  }
  EXPECT_EQ(value(u"Hotkey"), u"2");  // the destructor finds nothing left to restore
  EXPECT_EQ(desktop().language_toggle_notices(), 4);
}

TEST_F(toggle_hotkey, a_value_absent_before_is_deleted_and_an_empty_one_written_back_empty) {
  set(u"Hotkey", u"");
  {
    toggle_hotkey_backup backup;
    // Language Hotkey was absent before, so it is deleted when the backup is destroyed. Hotkey was
    // empty, so it is written back empty.
    backup.save_and_set(u"1");
    EXPECT_EQ(value(u"Language Hotkey"), u"1");
  }
  EXPECT_EQ(value(u"Hotkey"), u"");
  EXPECT_FALSE(desktop().registry_get(os::hkey_current_user, toggle_key, u"Language Hotkey"));
}

// A value of another type than text, as a user or a tool may have stored it, comes back as it was.
TEST_F(toggle_hotkey, values_of_other_types_are_restored_as_they_were) {
  // The data is raw bytes: DWORD 3, and an expandable string "4" with its terminator.
  const os::registry_value number{os::reg_dword, {3, 0, 0, 0}};
  const os::registry_value expandable{os::reg_expand_sz, {u'4', 0, 0, 0}};
  desktop().registry_set(os::hkey_current_user, toggle_key, u"Hotkey", number);
  desktop().registry_set(os::hkey_current_user, toggle_key, u"Language Hotkey", expandable);
  {
    toggle_hotkey_backup backup;
    backup.save_and_set(u"1");
    EXPECT_EQ(value(u"Hotkey"), u"1");
  }
  const auto hotkey = desktop().registry_get(os::hkey_current_user, toggle_key, u"Hotkey");
  const auto language_hotkey = desktop().registry_get(os::hkey_current_user, toggle_key, u"Language Hotkey");
  ASSERT_TRUE(hotkey && language_hotkey);
  EXPECT_EQ(hotkey->type, number.type);
  EXPECT_EQ(hotkey->data, number.data);
  EXPECT_EQ(language_hotkey->type, expandable.type);
  EXPECT_EQ(language_hotkey->data, expandable.data);
}

// The restore puts back only what the program changed and nobody changed since: a value the user set while
// the program ran stays, whatever it is; a value the program's write did not change is not written.
TEST_F(toggle_hotkey, the_users_own_changes_while_running_stay) {
  using text = std::optional<std::u16string>;
  struct change_case {
    const char* name;
    text hotkey_before, language_hotkey_before;
    std::function<void()> user;
    text hotkey_after, language_hotkey_after;
    int notices;  // of the restore
  };
  // notices counts the values restore writes back. For example, in "one value changed" Hotkey now
  // holds 2, not the backup's 1, so only Language Hotkey is restored: one notice. In "already the
  // new value" Hotkey held 1 before, so save_and_set did not change it and restore does not write
  // it.
  const change_case cases[] = {
      {"no change", u"3", u"4", [] {}, u"3", u"4", 2},
      {"one value changed", u"3", u"4", [this] { set(u"Hotkey", u"2"); }, u"2", u"4", 1},
      {"both changed", u"3", u"4",
       [this] {
         set(u"Hotkey", u"2");
         set(u"Language Hotkey", u"3");
       },
       u"2", u"3", 0},
      {"changed to what it was before", u"3", u"4", [this] { set(u"Hotkey", u"3"); }, u"3", u"4", 1},
      {"deleted", u"3", u"4",
       [] {
         // The value is deleted with the os registry calls, since the fixture only sets values.
         const auto key = os::open_key(os::hkey_current_user, toggle_key, os::key_set_value);
         os::delete_value(*key, u"Hotkey");
         os::close_key(*key);
       },
       std::nullopt, u"4", 1},
      {"absent before, set by the user", std::nullopt, u"3", [this] { set(u"Hotkey", u"2"); }, u"2", u"3", 1},
      {"already the new value", u"1", u"3", [] {}, u"1", u"3", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a fresh desktop, so values and notice counts from earlier cases do not
    // carry over.
    desktop().reset();
    desktop().registry_create_key(os::hkey_current_user, toggle_key);
    if (c.hotkey_before)
      set(u"Hotkey", *c.hotkey_before);
    if (c.language_hotkey_before)
      set(u"Language Hotkey", *c.language_hotkey_before);
    toggle_hotkey_backup backup;
    backup.save_and_set(u"1");
    c.user();
    // Notices counted before restore are subtracted, so only the restore's own writes are
    // compared.
    const int notices = desktop().language_toggle_notices();
    backup.restore();
    EXPECT_EQ(value(u"Hotkey"), c.hotkey_after);
    EXPECT_EQ(value(u"Language Hotkey"), c.language_hotkey_after);
    EXPECT_EQ(desktop().language_toggle_notices() - notices, c.notices);
  }
}

TEST_F(toggle_hotkey, a_backup_that_never_saved_writes_nothing) {
  set(u"Hotkey", u"3");
  { toggle_hotkey_backup backup; }
  EXPECT_EQ(value(u"Hotkey"), u"3");
  EXPECT_EQ(desktop().language_toggle_notices(), 0);
}

TEST_F(toggle_hotkey, callers_on_two_threads_restore_once) {
  set(u"Hotkey", u"4");
  set(u"Language Hotkey", u"4");
  toggle_hotkey_backup backup;
  backup.save_and_set(u"1");
  // Both restores run at once, but only one writes: 2 notices from save_and_set plus 2 from a
  // single restore gives 4.
  std::thread crash_handler([&] { backup.restore(); });
  backup.restore();
  crash_handler.join();
  EXPECT_EQ(value(u"Hotkey"), u"4");
  EXPECT_EQ(desktop().language_toggle_notices(), 4);
}

}  // namespace
