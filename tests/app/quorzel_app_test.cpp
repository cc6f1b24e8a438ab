/*
 * Drives QuorzelApp through activate, deactivate, crash_restore and its destructor against the
 * simulated desktop. It checks what each step leaves in the keyboard-layout toggle values, the
 * StickyKeys flags and the low-level hook timeout. Activation changes these settings, and
 * deactivation, or a later retry, puts back only what was changed. SetUp resets the desktop, and
 * the table-driven tests call it again at the start of each row so no row inherits another's
 * state.
 */
#include "app/quorzel_app.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "os/registry.h"
#include "os/sim/world.h"
#include "os/system_parameters.h"

namespace {

const std::u16string toggle_key = u"Keyboard Layout\\Toggle";
const std::u16string desktop_key = u"Control Panel\\Desktop";

using text = std::optional<std::u16string>;

class QuorzelAppTest : public ::testing::Test {
 protected:
  void SetUp() override { os::sim::desktop().reset(); }

  static QuorzelApp make_app() { return QuorzelApp(nullptr, nullptr, "1.2.3"); }

  // Removing and recreating the key clears values an earlier row left behind. A null argument
  // leaves that value absent, and deactivation must restore that absence too.
  static void set_toggle(const text& language_hotkey, const text& hotkey) {
    auto& desktop = os::sim::desktop();
    desktop.registry_remove_key(os::hkey_current_user, toggle_key);
    desktop.registry_create_key(os::hkey_current_user, toggle_key);
    if (language_hotkey) {
      desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Language Hotkey", *language_hotkey);
    }
    if (hotkey) {
      desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Hotkey", *hotkey);
    }
  }

  // Both values are read back as optionals, so an absent value compares unequal to an empty one.
  static std::pair<text, text> toggle() {
    const auto& desktop = os::sim::desktop();
    return {desktop.registry_get_string(os::hkey_current_user, toggle_key, u"Language Hotkey"),
            desktop.registry_get_string(os::hkey_current_user, toggle_key, u"Hotkey")};
  }

  static std::optional<os::registry_value> hook_timeout() {
    return os::sim::desktop().registry_get(os::hkey_current_user, desktop_key, u"LowLevelHooksTimeout");
  }
};

// Builds a reg_dword value from the four bytes of number in host byte order, to compare with what
// the app writes.
os::registry_value dword(std::uint32_t number) {
  os::registry_value value{os::reg_dword, std::vector<std::uint8_t>(4)};
  std::memcpy(value.data.data(), &number, 4);
  return value;
}

TEST_F(QuorzelAppTest, SwitchHotkeyReplacedWhenNoneOrGraveAndRestoredAtDeactivation) {
  struct hotkey_case {
    const char* name;
    text language_hotkey, hotkey;
    text active_language_hotkey, active_hotkey;
  };
  // Language Hotkey decides when it holds a single character. When it is absent, empty or longer,
  // Hotkey decides. A deciding "3" or "4" turns both values into "1" while the app is active, and
  // any other value is left alone.
  const hotkey_case cases[] = {
      {"language hotkey none", u"3", u"2", u"1", u"1"},
      {"language hotkey grave", u"4", u"1", u"1", u"1"},
      {"language hotkey absent, hotkey grave", std::nullopt, u"4", u"1", u"1"},
      {"language hotkey empty, hotkey grave", u"", u"4", u"1", u"1"},
      {"language hotkey decides when set", u"2", u"3", u"2", u"3"},
      {"Alt+Shift already", u"1", u"1", u"1", u"1"},
      {"a longer text is no value", u"33", u"3", u"1", u"1"},
  };
  for (const auto& c : cases) {
    SetUp();
    set_toggle(c.language_hotkey, c.hotkey);
    auto app = make_app();
    app.activate();
    EXPECT_EQ(toggle(), std::make_pair(c.active_language_hotkey, c.active_hotkey)) << c.name;
    app.deactivate();
    // Deactivation must put back the exact earlier texts, leaving absent values absent rather than
    // writing them empty.
    EXPECT_EQ(toggle(), std::make_pair(c.language_hotkey, c.hotkey)) << c.name;
  }
}

TEST_F(QuorzelAppTest, MissingToggleKeyIsLeftAlone) {
  os::sim::desktop().registry_remove_key(os::hkey_current_user, toggle_key);
  auto app = make_app();
  app.activate();
  app.deactivate();
  // With no toggle key at all, the app must neither create the key nor send a layout-toggle
  // notice.
  EXPECT_FALSE(os::sim::desktop().registry_key_exists(os::hkey_current_user, toggle_key));
  EXPECT_EQ(os::sim::desktop().language_toggle_notices(), 0);
}

TEST_F(QuorzelAppTest, StickyKeysHotkeyOffWhileStickyKeysIsOff) {
  struct sticky_case {
    const char* name;
    std::uint32_t before;
    bool get_fails, set_fails;
    std::uint32_t while_active;
  };
  constexpr std::uint32_t on = os::skf_stickykeyson;
  constexpr std::uint32_t hotkey = os::skf_hotkeyactive | os::skf_confirmhotkey;
  // The hotkey bits are cleared only while StickyKeys itself is off, and other bits such as 0x20
  // are kept. A failed read leaves the flags alone, and a refused write records nothing to
  // restore, so deactivation ends at the original flags in every row.
  const sticky_case cases[] = {
      {"StickyKeys on: untouched", on | hotkey, false, false, on | hotkey},
      {"off with its hotkey: hotkey cleared", hotkey | 0x20, false, false, 0x20},
      {"unreadable: left alone", hotkey, true, false, hotkey},
      {"change refused: nothing to restore", hotkey, false, true, hotkey},
  };
  for (const auto& c : cases) {
    SetUp();
    auto& desktop = os::sim::desktop();
    desktop.set_sticky_keys_flags(c.before);
    desktop.fail_sticky_keys(c.get_fails, c.set_fails);
    auto app = make_app();
    app.activate();
    EXPECT_EQ(desktop.sticky_keys_flags(), c.while_active) << c.name;
    // Failures are lifted before deactivation, so only the activation step meets them.
    desktop.fail_sticky_keys(false, false);
    app.deactivate();
    EXPECT_EQ(desktop.sticky_keys_flags(), c.before) << c.name;
  }
}

// A restore that fails at deactivation, or cannot read the flags then, is tried again by the destructor.
TEST_F(QuorzelAppTest, StickyKeysRestoreThatFailsIsTriedAgainByTheDestructor) {
  // After an activation that succeeded in clearing the hotkey bit, each row makes the restore at
  // deactivate fail in one of two ways.
  const struct {
    const char* name;
    bool get_fails, set_fails;
  } cases[] = {{"the change refused", false, true}, {"the flags unreadable", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& desktop = os::sim::desktop();
    desktop.set_sticky_keys_flags(os::skf_hotkeyactive);
    {
      auto app = make_app();
      app.activate();
      desktop.fail_sticky_keys(c.get_fails, c.set_fails);
      app.deactivate();
      // The failed restore leaves the program's own write in place, with the hotkey bit still
      // cleared.
      EXPECT_EQ(desktop.sticky_keys_flags(), 0u);
      desktop.fail_sticky_keys(false, false);
    }
    // Leaving the block destroys the app, and its retry now succeeds because the failures were
    // lifted.
    EXPECT_EQ(desktop.sticky_keys_flags(), os::skf_hotkeyactive);
  }
}

// At exit the saved flags go back only where the flags still hold what the program wrote: what the user set
// during the run stays.
TEST_F(QuorzelAppTest, StickyKeysTheUserSetDuringTheRunStay) {
  struct user_case {
    const char* name;
    std::optional<std::uint32_t> user_sets;
    std::uint32_t at_exit;
  };
  // Activation turns 0x1fe into 0x1f2 by clearing bits 0x0c. Any write by the user afterward stops
  // the restore, even one equal to the saved value, because the flags no longer hold 0x1f2.
  const user_case cases[] = {
      {"nothing changed: put back", std::nullopt, 0x1fe},
      {"StickyKeys turned on", 0x1f3, 0x1f3},
      {"its sound turned off", 0x1b2, 0x1b2},
      {"its hotkey turned on again", 0x1fe, 0x1fe},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto& desktop = os::sim::desktop();
    desktop.set_sticky_keys_flags(0x1fe);
    auto app = make_app();
    app.activate();
    EXPECT_EQ(desktop.sticky_keys_flags(), 0x1f2u);
    if (c.user_sets)
      desktop.set_sticky_keys_flags(*c.user_sets);
    app.deactivate();
    EXPECT_EQ(desktop.sticky_keys_flags(), c.at_exit);
  }
}

TEST_F(QuorzelAppTest, HookTimeoutRaisedToAtLeast3000AndLeftSo) {
  struct timeout_case {
    const char* name;
    std::optional<os::registry_value> before;
    os::registry_value after;
  };
  const std::u16string as_text = u"5000";
  // This is the text "5000" as UTF-16 bytes: five units including the terminating null, so ten
  // bytes, stored with string type instead of DWORD.
  os::registry_value text_value{
      os::reg_sz, std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(as_text.c_str()),
                                            reinterpret_cast<const std::uint8_t*>(as_text.c_str() + 5))};
  // A DWORD of at least 3000 is kept. A smaller, missing or text value becomes the DWORD 3000.
  const timeout_case cases[] = {
      {"5000 kept", dword(5000), dword(5000)},     {"3000 kept", dword(3000), dword(3000)},
      {"2000 raised", dword(2000), dword(3000)},   {"missing", std::nullopt, dword(3000)},
      {"stored as text", text_value, dword(3000)},
  };
  for (const auto& c : cases) {
    SetUp();
    auto& desktop = os::sim::desktop();
    desktop.registry_create_key(os::hkey_current_user, desktop_key);
    if (c.before) {
      desktop.registry_set(os::hkey_current_user, desktop_key, u"LowLevelHooksTimeout", *c.before);
    }
    {
      auto app = make_app();
      app.activate();
      app.deactivate();
    }
    const auto after = hook_timeout();
    ASSERT_TRUE(after) << c.name;
    EXPECT_EQ(after->type, c.after.type) << c.name;
    EXPECT_EQ(after->data, c.after.data) << c.name;
  }
}

TEST_F(QuorzelAppTest, EachActivationAppliesOnceAndRestoresOnce) {
  auto& desktop = os::sim::desktop();
  set_toggle(u"3", u"3");
  auto app = make_app();
  app.deactivate();
  // Deactivating an app that was never activated writes nothing and sends no notice.
  EXPECT_EQ(desktop.language_toggle_notices(), 0);
  app.activate();
  app.activate();
  // Two notices follow two activations. Together with the four added by one full cycle below, the
  // counts fit two notices per apply and two per restore, with the repeated activate adding none.
  EXPECT_EQ(desktop.language_toggle_notices(), 2);
  app.crash_restore();
  // crash_restore puts the original values back while the app is still active.
  EXPECT_EQ(toggle(), std::make_pair(text(u"3"), text(u"3")));
  app.deactivate();
  app.crash_restore();
  EXPECT_EQ(desktop.language_toggle_notices(), 4);

  // After a restore the app can be activated again and applies anew. This cycle adds 4 notices,
  // the same as the apply and restore above it.
  app.activate();
  EXPECT_EQ(toggle(), std::make_pair(text(u"1"), text(u"1")));
  app.deactivate();
  EXPECT_EQ(toggle(), std::make_pair(text(u"3"), text(u"3")));
  EXPECT_EQ(desktop.language_toggle_notices(), 8);
}

}  // namespace
