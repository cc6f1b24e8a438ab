#include "engine/hooks.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/held_keys.h"
#include "engine/input_marker.h"
#include "engine/synthesized_input.h"
#include "keyboard/input_source.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/processes.h"
#include "os/sim/world.h"

namespace {

constexpr os::hkl us(0x04090409);
constexpr os::hkl ru(0x04190419);

struct seen_key {
  std::uint32_t vk;
  std::uint8_t action;
  std::uint32_t modifiers;
};

bool operator==(const seen_key& a, const seen_key& b) {
  return a.vk == b.vk && a.action == b.action && a.modifiers == b.modifiers;
}

std::ostream& operator<<(std::ostream& out, const seen_key& k) {
  return out << "{vk " << std::hex << k.vk << ", action " << int(k.action) << ", modifiers " << k.modifiers
             << "}";
}

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop.reset();
    // The layouts of this desktop, the reset's own, not sources an earlier test made from our modules.
    libkeyboard::forget_input_sources();
    hooks::event_sink = [this](const event_core::Event* event) {
      if (const auto* key = event_core::exact<event_core::key_event>(event)) {
        keys.push_back(*key);
        return !swallow || swallow(*key);
      }
      if (const auto* mouse = event_core::exact<event_core::mouse_event>(event))
        mice.push_back(*mouse);
      else if (event_core::exact<event_core::hooks::active_app_changed>(event))
        ++foreground_changes;
      return true;
    };
    hooks::keyboard_hook =
        std::make_shared<hooks::windows_hook>(os::wh_keyboard_ll, hooks::keyboard_proc, os::own_module(), 0);
    hooks::mouse_hook =
        std::make_shared<hooks::windows_hook>(os::wh_mouse_ll, hooks::mouse_proc, os::own_module(), 0);
    foreground_hook = hooks::win_event_hook::install_foreground();
  }

  void TearDown() override {
    foreground_hook.unhook();
    hooks::keyboard_hook.reset();
    hooks::mouse_hook.reset();
    hooks::event_sink = nullptr;
  }

  std::vector<seen_key> seen() const {
    std::vector<seen_key> all;
    for (const auto& k : keys)
      all.push_back({k.vk, k.action, k.modifiers});
    return all;
  }

  os::sim::world& desktop = os::sim::desktop();
  hooks::win_event_hook foreground_hook;
  std::vector<event_core::key_event> keys;
  std::vector<event_core::mouse_event> mice;
  int foreground_changes = 0;
  std::function<bool(const event_core::key_event&)> swallow;
};

TEST_F(Hooks, KeyEventsCarryTheFocusedApplication) {
  desktop.install_layout(ru, u"KBDRU.DLL");
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
  desktop.set_thread_layout(editor.thread, ru);
  const std::uint64_t before = os::steady_clock_ns();
  desktop.advance(5);
  desktop.press('A');

  ASSERT_EQ(keys.size(), 2u);
  for (const auto& key : keys) {
    EXPECT_EQ(key.pid, editor.process);
    EXPECT_EQ(std::vector<os::hwnd>(key.windows.begin(), key.windows.end()),
              std::vector<os::hwnd>{editor.window});
    EXPECT_EQ(key.layout, ru);
    EXPECT_EQ(key.scan_code, 0x1Eu);
    EXPECT_GT(key.timestamp, static_cast<std::int64_t>(before));
  }
  EXPECT_EQ(seen(), (std::vector<seen_key>{{'A', 1, 0}, {'A', 2, 0}}));
}

TEST_F(Hooks, ModifierBitsAreReadWhenTheHookRuns) {
  desktop.create_app(u"C:\\Apps\\editor.exe");
  desktop.key_down(os::vk_lshift);
  desktop.press('A');
  desktop.key_up(os::vk_lshift);
  desktop.press(os::vk_capital);
  desktop.key_down(os::vk_lcontrol);
  desktop.key_down(os::vk_rmenu);
  desktop.press('B');
  desktop.key_up(os::vk_rmenu);
  desktop.key_up(os::vk_lcontrol);
  desktop.key_down(os::vk_rwin);
  desktop.press('D');
  desktop.key_up(os::vk_rwin);

  const std::uint32_t caps = event_core::modifier_caps_lock;
  const std::uint32_t ctrl = event_core::modifier_ctrl;
  const std::uint32_t alt = event_core::modifier_alt;
  const std::uint32_t win = event_core::modifier_win;
  EXPECT_EQ(seen(), (std::vector<seen_key>{
                        {os::vk_lshift, 1, 0},  // the press of Shift itself carries no Shift bit
                        {'A', 1, 1},
                        {'A', 2, 1},
                        {os::vk_lshift, 2, 1},
                        {os::vk_capital, 1, 0},
                        {os::vk_capital, 2, caps},
                        {os::vk_lcontrol, 1, caps},
                        {os::vk_rmenu, 1, caps | ctrl},
                        {'B', 1, caps | ctrl | alt},
                        {'B', 2, caps | ctrl | alt},
                        {os::vk_rmenu, 2, caps | ctrl | alt},
                        {os::vk_lcontrol, 2, caps | ctrl},
                        {os::vk_rwin, 1, caps},
                        {'D', 1, caps | win},
                        {'D', 2, caps | win},
                        {os::vk_rwin, 2, caps | win},
                    }));
}

TEST_F(Hooks, FocusWindowSets) {
  const auto store =
      desktop.create_frame_host_app(u"C:\\Program Files\\WindowsApps\\Mail\\mail.exe", u"Mail");
  desktop.press('A');
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(std::vector<os::hwnd>(keys.back().windows.begin(), keys.back().windows.end()),
            (std::vector<os::hwnd>{store.frame.window, store.content.window}));
  EXPECT_EQ(keys.back().pid, store.frame.process);

  os::window_options options;
  options.class_name = u"Kestrune settings";
  options.x = options.y = 0;
  options.width = options.height = 100;
  const os::hwnd own = os::create_window(options, [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
    return std::optional<std::intptr_t>();
  });
  options.class_name = u"Kestrune control";
  options.parent = own;
  options.style = os::ws_child;
  const os::hwnd control = os::create_window(
      options,
      [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) { return std::optional<std::intptr_t>(); });
  desktop.set_foreground(own);
  desktop.set_focus(control);
  keys.clear();
  desktop.press('A');
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(std::vector<os::hwnd>(keys.back().windows.begin(), keys.back().windows.end()),
            std::vector<os::hwnd>{control});
  EXPECT_EQ(keys.back().pid, os::current_process_id());

  desktop.destroy_window(own);
  ASSERT_FALSE(desktop.foreground());
  keys.clear();
  desktop.press('A');
  ASSERT_FALSE(keys.empty());
  EXPECT_TRUE(keys.back().windows.empty());
  EXPECT_EQ(keys.back().pid, 0u);
}

TEST_F(Hooks, SwallowedKeysNeverReachTheField) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  swallow = [](const event_core::key_event& key) { return key.vk != 'B'; };
  desktop.type("abc");
  EXPECT_EQ(desktop.text(editor.window), u"ac");
}

TEST_F(Hooks, OwnAndInjectedInputPassUntouched) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  swallow = [](const event_core::key_event&) { return false; };

  sysutil::win_input_builder ours;
  sysutil::add_unicode_key(ours, u'ы');
  ours.key_down('A');
  ours.key_up('A');
  ours.send();
  // Another program's injected keys: no marker, but the system flags them injected.
  os::keyboard_input foreign;
  foreign.vk = 'B';
  os::send_input({foreign});
  foreign.flags = os::keyeventf_keyup;
  os::send_input({foreign});

  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(desktop.text(editor.window), u"ыab");
}

// The program sends input in two parts with a pause between them, as a fix does, and marks its end.
void send_in_two_parts() {
  sysutil::win_input_builder first;
  sysutil::add_unicode_key(first, u'x');
  first.send();
  os::sleep_ms(10);
  sysutil::win_input_builder second;
  sysutil::add_unicode_key(second, u'y');
  second.send();
  hooks::held_input.hold_until_input_passed();
}

TEST_F(Hooks, KeysPressedWhileTheProgramsInputIsOnItsWayComeAfterIt) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  swallow = [](const event_core::key_event& key) {
    if (key.vk == 'A' && key.is_down())
      send_in_two_parts();
    return true;
  };
  desktop.schedule(5, [&] { desktop.type("b"); });
  desktop.type("a");
  desktop.advance(50);
  EXPECT_EQ(desktop.text(editor.window), u"axyb");
  EXPECT_EQ(seen(), (std::vector<seen_key>{{'A', event_core::key_down, 0},
                                           {'B', event_core::key_down, 0},
                                           {'B', event_core::key_up, 0},
                                           {'A', event_core::key_up, 0}}))
      << "the held key reached the engine as the user's";
}

TEST_F(Hooks, KeysAreHeldNoLongerThanAFixTakesWhenItsMarkIsLost) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  os::set_windows_hook(
      os::wh_keyboard_ll,
      [](int code, std::uintptr_t wparam, std::intptr_t lparam) -> std::intptr_t {
        const auto& record = *reinterpret_cast<const os::keyboard_hook_record*>(lparam);
        if (record.extra_info == held_keys_mark_marker)
          return 1;
        return os::call_next_hook(os::hhook(), code, wparam, lparam);
      },
      os::hmodule(), 0);
  swallow = [](const event_core::key_event& key) {
    if (key.vk == 'A' && key.is_down())
      send_in_two_parts();
    return true;
  };
  desktop.type("a");
  desktop.advance(500);
  desktop.type("b");
  EXPECT_EQ(desktop.text(editor.window), u"axy") << "held while the mark may still come";
  desktop.advance(2000);
  desktop.type("c");
  EXPECT_EQ(desktop.text(editor.window), u"axybc");
}

// An engine that holds back the press of "A", as the context capture holds the letter that begins it.
bool hold_behind_the_letter_a(const event_core::key_event& key) {
  if (key.vk != 'A' || !key.is_down())
    return true;
  hooks::held_input.hold_behind_engine(true);
  return false;
}

// The engine holds a letter back, as the context capture does, and presses it again later.
TEST_F(Hooks, KeysPressedWhileTheEngineHoldsALetterComeAfterIt) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  swallow = hold_behind_the_letter_a;
  desktop.type("a");
  desktop.press(os::vk_home);
  desktop.type("b");
  EXPECT_EQ(desktop.text(editor.window), u"") << "held behind the letter, its release too";
  EXPECT_EQ(seen().size(), 1u);

  sysutil::win_input_builder letter;
  letter.user_key('A', 0x1E, false);
  letter.send();
  hooks::held_input.hold_until_input_passed();
  hooks::held_input.hold_behind_engine(false);
  desktop.advance(10);
  EXPECT_EQ(desktop.text(editor.window), u"ba");
  EXPECT_EQ(seen(), (std::vector<seen_key>{{'A', event_core::key_down, 0},
                                           {'A', event_core::key_up, 0},
                                           {os::vk_home, event_core::key_down, 0},
                                           {os::vk_home, event_core::key_up, 0},
                                           {'B', event_core::key_down, 0},
                                           {'B', event_core::key_up, 0}}))
      << "the held keys reached the engine in the order pressed";
  EXPECT_FALSE(desktop.key_down_now('A'));
}

TEST_F(Hooks, AHoldTheEngineNeverEndsLastsNoLongerThanAFixTakes) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  swallow = hold_behind_the_letter_a;
  desktop.type("ab");
  desktop.advance(500);
  desktop.type("c");
  EXPECT_EQ(desktop.text(editor.window), u"");
  desktop.advance(2000);
  desktop.type("d");
  EXPECT_EQ(desktop.text(editor.window), u"bcd");
}

TEST_F(Hooks, FaultInTheSinkPassesTheKeyOn) {
  const auto editor = desktop.create_app(u"C:\\Apps\\editor.exe");
  hooks::event_sink = [](const event_core::Event*) -> bool { throw std::runtime_error("engine fault"); };
  desktop.type("ab");
  desktop.mouse(os::wm_lbuttondown, 1, 2);
  EXPECT_EQ(desktop.text(editor.window), u"ab");
}

TEST_F(Hooks, OtherHookCodesMakeNoEvent) {
  os::keyboard_hook_record record{'A', 0x1E, 0, 0, 0};
  hooks::keyboard_proc(1, os::wm_keydown, reinterpret_cast<std::intptr_t>(&record));
  os::mouse_hook_record click{1, 2, 0, 0, 0, 0};
  hooks::mouse_proc(1, os::wm_lbuttondown, reinterpret_cast<std::intptr_t>(&click));
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(mice.empty());
}

TEST_F(Hooks, MouseButtonsOnly) {
  desktop.create_app(u"C:\\Apps\\editor.exe");
  desktop.mouse(os::wm_lbuttondown, -5, 7);
  desktop.mouse(os::wm_lbuttonup, -5, 7);
  desktop.mouse(os::wm_rbuttondown, 3, 4);
  desktop.mouse(os::wm_rbuttonup, 3, 4);
  desktop.mouse(os::wm_mbuttondown, 3, 4);
  desktop.mouse(os::wm_mousemove, 9, 9);
  desktop.mouse(os::wm_mousewheel, 9, 9);
  ASSERT_EQ(mice.size(), 4u);
  EXPECT_EQ(mice[0].x, -5);
  EXPECT_EQ(mice[0].y, 7);
  EXPECT_EQ(mice[0].action, event_core::key_down);
  EXPECT_EQ(mice[1].action, event_core::key_up);
  EXPECT_EQ(mice[2].action, event_core::key_down);
  EXPECT_EQ(mice[3].action, event_core::key_up);
  for (const auto& m : mice) {
    EXPECT_EQ(m.pid, 0u);
    EXPECT_TRUE(m.windows.empty());
  }
}

TEST_F(Hooks, ForegroundChangesOfOtherProcesses) {
  const auto first = desktop.create_app(u"C:\\Apps\\first.exe");
  const auto second = desktop.create_app(u"C:\\Apps\\second.exe");
  const int after_creation = foreground_changes;
  desktop.set_foreground(first.window);
  desktop.set_foreground(second.window);
  os::pump_messages();
  EXPECT_EQ(foreground_changes, after_creation + 2);
}

TEST_F(Hooks, UnhookAndReinstall) {
  EXPECT_EQ(desktop.hook_count(os::wh_keyboard_ll), 1u);
  EXPECT_TRUE(hooks::keyboard_hook->reinstall());
  EXPECT_EQ(desktop.hook_count(os::wh_keyboard_ll), 1u);
  hooks::keyboard_hook->unhook();
  hooks::keyboard_hook->unhook();
  EXPECT_FALSE(hooks::keyboard_hook->handle);
  EXPECT_EQ(desktop.hook_count(os::wh_keyboard_ll), 0u);
  desktop.press('A');
  EXPECT_TRUE(keys.empty());
}

}  // namespace
