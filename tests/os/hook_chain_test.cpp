#include <gtest/gtest.h>

#include "os/clipboard.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/registry.h"
#include "sim_fixture.h"

namespace {

constexpr std::uintptr_t marker = 0x4B455354;

os::keyboard_input unicode(char16_t unit, bool up) {
  return os::keyboard_input{0, unit, os::keyeventf_unicode | (up ? os::keyeventf_keyup : 0u), 0, marker};
}

using hook_chain = sim_test;

TEST_F(hook_chain, HookSeesThePhysicalKeyFirstAndASwallowedKeyGoesNoFurther) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  std::vector<std::u16string> text_in_hook;
  install([&](std::uintptr_t message, const os::keyboard_hook_record& r) -> std::intptr_t {
    text_in_hook.push_back(desk().text(notepad.window));
    return message == os::wm_keydown && r.vk_code == 'B' ? 1 : 0;
  });

  desk().type("ab");

  EXPECT_EQ(text_in_hook, (std::vector<std::u16string>{u"", u"a", u"a", u"a"}));
  EXPECT_EQ(desk().text(notepad.window), u"a");
  ASSERT_EQ(seen().size(), 4u);
  EXPECT_EQ(seen()[0].vk_code, 'A');
  EXPECT_EQ(seen()[0].scan_code, 0x1Eu);
  EXPECT_EQ(seen()[0].flags & os::llkhf_injected, 0u);
  EXPECT_EQ(seen()[1].flags & os::llkhf_up, os::llkhf_up);
  // The swallowed press never reached the system either.
  EXPECT_EQ(desk().delivered_keys().size(), 3u);
}

TEST_F(hook_chain, InputSentDuringAHookWaitsUntilTheOutermostCallReturns) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  std::size_t seen_after_send = 0;
  install([&](std::uintptr_t message, const os::keyboard_hook_record& r) -> std::intptr_t {
    if (r.flags & os::llkhf_injected) {
      return 0;
    }
    if (message == os::wm_keydown && r.vk_code == 'G') {
      os::send_input({unicode(u'п', false), unicode(u'п', true)});
      seen_after_send = seen().size();
      return 1;
    }
    return 0;
  });

  desk().type("gh");

  EXPECT_EQ(seen_after_send, 1u);  // the injected keys had not reached the hook yet
  EXPECT_EQ(desk().text(notepad.window), u"пh");
  ASSERT_GE(seen().size(), 3u);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(seen()[i].vk_code, os::vk_packet);
    EXPECT_EQ(seen()[i].scan_code, u'п');
    EXPECT_EQ(seen()[i].flags & os::llkhf_injected, os::llkhf_injected);
    EXPECT_EQ(seen()[i].extra_info, marker);
  }
  ASSERT_EQ(desk().input_batches().size(), 1u);
  EXPECT_TRUE(desk().input_batches()[0].during_hook);
}

TEST_F(hook_chain, APassedKeyReachesTheFieldBeforeInputSentDuringItsHook) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  install([&](std::uintptr_t message, const os::keyboard_hook_record& r) -> std::intptr_t {
    if (!(r.flags & os::llkhf_injected) && message == os::wm_keydown && r.vk_code == 'A') {
      os::send_input({unicode(u'!', false), unicode(u'!', true)});
    }
    return 0;
  });

  desk().type("a");

  EXPECT_EQ(desk().text(notepad.window), u"a!");
}

// A timer of the program that sends one character, waits while the user types, and sends another.
std::size_t hook_calls = 0;
std::size_t hook_calls_while_busy = 0;
void send_around_a_wait(os::hwnd, std::uint32_t, std::uintptr_t id, std::uint32_t) {
  os::kill_timer(os::hwnd{}, id);
  os::send_input({unicode(u'x', false), unicode(u'x', true)});
  os::sleep_ms(20);
  os::send_input({unicode(u'y', false), unicode(u'y', true)});
  hook_calls_while_busy = hook_calls;
}

// The hook is called on the program's thread through its message loop: input waits in one queue, in order,
// while that thread does something else.
TEST_F(hook_chain, InputWaitsForTheHookThreadToPumpMessagesAndKeepsItsOrder) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  hook_calls = 0;
  install([](std::uintptr_t, const os::keyboard_hook_record&) -> std::intptr_t {
    ++hook_calls;
    return 0;
  });
  os::set_timer(os::hwnd{}, 0, 10, send_around_a_wait);
  desk().schedule(15, [] { desk().type("b"); });

  desk().advance(50);

  EXPECT_EQ(hook_calls_while_busy, 0u) << "the hook was called while its thread was busy";
  std::vector<std::uint32_t> order;
  for (const os::keyboard_hook_record& record : seen())
    order.push_back(record.vk_code == os::vk_packet ? record.scan_code : record.vk_code);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{u'x', u'x', 'B', 'B', u'y', u'y'}));
  EXPECT_EQ(desk().text(notepad.window), u"xby");
}

TEST_F(hook_chain, ASlowHookIsPassedOverAndRemovedAtItsEleventhTimeOut) {
  struct timeout_case {
    std::optional<std::uint32_t> setting;
    std::uint32_t hook_ms;
    bool passed_over;
  };
  for (const timeout_case& c : {timeout_case{std::nullopt, 300, false}, timeout_case{std::nullopt, 301, true},
                                timeout_case{3000, 301, false}, timeout_case{3000, 3001, true}}) {
    SetUp();
    if (c.setting) {
      desk().registry_set_dword(os::hkey_current_user, u"Control Panel\\Desktop", u"LowLevelHooksTimeout",
                                *c.setting);
    }
    os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
    os::hhook hook = install([&](std::uintptr_t, const os::keyboard_hook_record&) -> std::intptr_t {
      os::sleep_ms(c.hook_ms);
      return 1;
    });
    desk().press('A');
    EXPECT_EQ(desk().text(notepad.window), c.passed_over ? u"a" : u"") << c.hook_ms;
    EXPECT_EQ(desk().hook_timeouts(hook), c.passed_over ? 2u : 0u) << c.hook_ms;
  }

  SetUp();
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  install([&](std::uintptr_t, const os::keyboard_hook_record&) -> std::intptr_t {
    os::sleep_ms(400);
    return 1;
  });
  for (int i = 0; i < 10; ++i) {
    desk().key_down('A');
  }
  EXPECT_EQ(desk().hook_count(os::wh_keyboard_ll), 1u);
  desk().key_down('A');
  EXPECT_EQ(desk().hook_count(os::wh_keyboard_ll), 0u);
  desk().key_down('A');
  EXPECT_EQ(seen().size(), 11u);
  EXPECT_EQ(desk().text(notepad.window), u"aaaaaaaaaaaa");
}

TEST_F(hook_chain, TimeSpentInLaterHooksDoesNotCountForTheEarlierOne) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  static bool slow_swallowed = false;
  os::set_windows_hook(
      os::wh_keyboard_ll,
      [](int, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        os::sleep_ms(250);
        return slow_swallowed ? 1 : 0;
      },
      os::hmodule{}, 0);
  os::hhook front = install([&](std::uintptr_t message, const os::keyboard_hook_record&) -> std::intptr_t {
    os::sleep_ms(250);
    return os::call_next_hook(installed(), 0, message, 0);
  });
  slow_swallowed = true;
  desk().press('A');
  EXPECT_EQ(desk().hook_timeouts(front), 0u);
  EXPECT_EQ(desk().text(notepad.window), u"");
}

TEST_F(hook_chain, KeyStateFollowsWhatGotThrough) {
  desk().create_app(u"C:\\Windows\\notepad.exe");
  std::vector<bool> shift_in_hook;
  install([&](std::uintptr_t, const os::keyboard_hook_record& r) -> std::intptr_t {
    shift_in_hook.push_back(os::async_key_state(os::vk_shift) < 0);
    return r.vk_code == os::vk_lcontrol ? 1 : 0;
  });

  desk().press(os::vk_shift);
  desk().key_down(os::vk_control);

  EXPECT_EQ(shift_in_hook, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(desk().key_down_now(os::vk_control));
  EXPECT_EQ(os::key_state(os::vk_capital) & 1, 0);
  desk().press(os::vk_capital);
  EXPECT_EQ(os::key_state(os::vk_capital) & 1, 1);
}

TEST_F(hook_chain, ClipboardNoticesArriveAfterTheHookCallThatCausedThem) {
  desk().create_app(u"C:\\Windows\\notepad.exe");
  int notices = 0;
  os::window_options options;
  options.class_name = u"listener";
  os::hwnd listener = os::create_window(
      options,
      [&](os::hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (message == os::wm_clipboardupdate) {
          ++notices;
          return 0;
        }
        return std::nullopt;
      });
  ASSERT_TRUE(os::add_clipboard_listener(listener));
  int notices_in_hook = -1;
  install([&](std::uintptr_t message, const os::keyboard_hook_record&) -> std::intptr_t {
    if (message == os::wm_keydown) {
      EXPECT_TRUE(os::open_clipboard(listener));
      os::empty_clipboard();
      os::clipboard_block copied({'c', 0, 'o', 0, 'p', 0, 'i', 0, 'e', 0, 'd', 0, 0, 0});
      os::set_clipboard_data(os::cf_unicodetext, copied);
      os::close_clipboard();
      os::sleep_ms(50);
      notices_in_hook = notices;
    }
    return 0;
  });

  desk().key_down('A');

  EXPECT_EQ(notices_in_hook, 0);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(desk().clipboard_text(), u"copied");
}

}  // namespace
