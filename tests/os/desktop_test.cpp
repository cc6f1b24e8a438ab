#include <gtest/gtest.h>

#include <string_view>

#include "os/clipboard.h"
#include "os/data_protection.h"
#include "os/keyboard_layouts.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/named_mutex.h"
#include "os/own_window.h"
#include "os/window.h"
#include "sim_fixture.h"

namespace {

constexpr os::hkl us{0x04090409};
constexpr os::hkl russian{0x04190419};
constexpr os::hkl ukrainian{0x04220422};

using desktop = sim_test;

struct key_step {
  std::vector<std::uint16_t> held;  // pressed before the key, released after it
  std::uint16_t vk;
};

TEST_F(desktop, TextFieldEditsAsAnEditControl) {
  struct edit_case {
    const char* name;
    std::u16string text;
    std::size_t caret;
    std::size_t anchor;
    std::vector<key_step> keys;
    std::u16string text_after;
    std::size_t caret_after;
    std::u16string selected_after;
  };
  const std::vector<edit_case> cases{
      {"backspace", u"hello", 5, 5, {{{}, os::vk_back}}, u"hell", 4, u""},
      {"backspace at start", u"hi", 0, 0, {{{}, os::vk_back}}, u"hi", 0, u""},
      {"backspace removes a surrogate pair", u"a\U0001F600", 3, 3, {{{}, os::vk_back}}, u"a", 1, u""},
      {"backspace erases the selection", u"hello", 5, 2, {{{}, os::vk_back}}, u"he", 2, u""},
      {"shift left selects",
       u"hello",
       5,
       5,
       {{{os::vk_lshift}, os::vk_left}, {{os::vk_lshift}, os::vk_left}},
       u"hello",
       3,
       u"lo"},
      {"shift right selects", u"hello", 0, 0, {{{os::vk_rshift}, os::vk_right}}, u"hello", 1, u"h"},
      {"left collapses a selection", u"hello", 5, 2, {{{}, os::vk_left}}, u"hello", 2, u""},
      {"delete", u"hello", 1, 1, {{{}, os::vk_delete}}, u"hllo", 1, u""},
      {"delete at the end", u"hi", 2, 2, {{{}, os::vk_delete}}, u"hi", 2, u""},
      {"delete removes a surrogate pair", u"\U0001F600a", 0, 0, {{{}, os::vk_delete}}, u"a", 0, u""},
      {"delete erases the selection", u"hello", 5, 2, {{{}, os::vk_delete}}, u"he", 2, u""},
      {"escape types nothing", u"a", 1, 1, {{{}, os::vk_escape}}, u"a", 1, u""},
      {"home and end", u"hello", 2, 2, {{{}, os::vk_home}}, u"hello", 0, u""},
      {"end", u"hello", 2, 2, {{{}, os::vk_end}}, u"hello", 5, u""},
      {"home on a later line", u"one\ntwo", 6, 6, {{{}, os::vk_home}}, u"one\ntwo", 4, u""},
      {"end on an earlier line", u"one\ntwo", 1, 1, {{{}, os::vk_end}}, u"one\ntwo", 3, u""},
      {"enter and tab", u"a", 1, 1, {{{}, os::vk_return}, {{}, os::vk_tab}}, u"a\n\t", 3, u""},
      {"typing replaces the selection", u"hello", 0, 5, {{{}, 'X'}}, u"x", 1, u""},
      {"shift types capitals", u"", 0, 0, {{{os::vk_lshift}, 'Q'}}, u"Q", 1, u""},
      {"ctrl letters type nothing", u"", 0, 0, {{{os::vk_lcontrol}, 'Q'}}, u"", 0, u""},
  };
  for (const edit_case& c : cases) {
    SetUp();
    os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
    desk().set_field(notepad.window, c.text, c.caret, c.anchor);
    for (const key_step& step : c.keys) {
      for (std::uint16_t vk : step.held) {
        desk().key_down(vk);
      }
      desk().press(step.vk);
      for (std::uint16_t vk : step.held) {
        desk().key_up(vk);
      }
    }
    os::sim::field_state f = desk().field(notepad.window);
    EXPECT_EQ(f.text, c.text_after) << c.name;
    EXPECT_EQ(f.caret, c.caret_after) << c.name;
    EXPECT_EQ(f.selected(), c.selected_after) << c.name;
  }
}

TEST_F(desktop, UnicodeKeyEventsAndPasteInsertText) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  os::send_input(
      {{0, u'ж', os::keyeventf_unicode, 0, 0}, {0, u'ж', os::keyeventf_unicode | os::keyeventf_keyup, 0, 0}});
  desk().set_clipboard_text(u"ok");
  desk().key_down(os::vk_lcontrol);
  desk().press('V');
  desk().key_up(os::vk_lcontrol);
  EXPECT_EQ(desk().text(notepad.window), u"жok");
}

TEST_F(desktop, UnicodeControlCharactersTypeNothingButTabsAndLineBreaks) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  for (const char16_t unit : std::u16string_view(u"a\x1b\b\x7f\tb\r\n"))
    os::send_input({{0, unit, os::keyeventf_unicode, 0, 0},
                    {0, unit, os::keyeventf_unicode | os::keyeventf_keyup, 0, 0}});
  EXPECT_EQ(desk().text(notepad.window), u"a\tb\r\n");
}

TEST_F(desktop, CopyHappensAfterTheApplicationsDelayUnlessTheClipboardIsHeld) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  desk().set_field(notepad.window, u"hello", 5, 0);
  desk().set_copy_delay(notepad.window, 40);
  desk().set_clipboard_text(u"before");
  std::uint32_t sequence = os::clipboard_sequence_number();

  desk().key_down(os::vk_lcontrol);
  desk().press('C');
  desk().key_up(os::vk_lcontrol);
  desk().advance(39);
  EXPECT_EQ(desk().clipboard_text(), u"before");
  desk().advance(1);
  EXPECT_EQ(desk().clipboard_text(), u"hello");
  EXPECT_GT(os::clipboard_sequence_number(), sequence);

  desk().hold_clipboard(true);
  EXPECT_FALSE(os::open_clipboard());
  desk().set_field(notepad.window, u"other", 5, 0);
  desk().key_down(os::vk_lcontrol);
  desk().press('C');
  desk().key_up(os::vk_lcontrol);
  desk().advance(100);
  EXPECT_EQ(desk().clipboard_text(), u"hello");
}

TEST_F(desktop, APasswordFieldSaysItsStyleAndCopiesNothing) {
  os::sim::app form = desk().create_app(u"C:\\Apps\\mail.exe", u"Sign in", false);
  os::sim::window_spec spec;
  spec.parent = form.window;
  spec.style = os::es_password;
  const os::hwnd password = desk().create_window(form.thread, spec);
  desk().set_focus(password);
  EXPECT_EQ(os::window_style(password), os::es_password);
  EXPECT_EQ(os::get_gui_thread_info(0)->caret, password);
  EXPECT_EQ(os::window_style(form.window), 0u);
  desk().type("secret");
  desk().set_clipboard_text(u"before");
  desk().key_down(os::vk_lshift);
  desk().press(os::vk_home);
  desk().key_up(os::vk_lshift);
  desk().key_down(os::vk_lcontrol);
  desk().press('C');
  desk().key_up(os::vk_lcontrol);
  desk().advance(100);
  EXPECT_EQ(desk().field(password).selected(), u"secret");
  EXPECT_EQ(desk().clipboard_text(), u"before");
}

TEST_F(desktop, ClipboardKeepsFormatsUntilEmptied) {
  desk().set_clipboard_data(os::cf_hdrop, {1, 2, 3});
  EXPECT_FALSE(os::clipboard_format_available(os::cf_unicodetext));
  ASSERT_TRUE(os::open_clipboard());
  EXPECT_EQ(os::clipboard_unicode_text(), std::nullopt);
  os::clipboard_block empty_text({0, 0});
  EXPECT_TRUE(os::set_clipboard_data(os::cf_unicodetext, empty_text));
  EXPECT_TRUE(os::close_clipboard());
  EXPECT_EQ(desk().clipboard_formats(), (std::vector<std::uint32_t>{os::cf_unicodetext, os::cf_hdrop}));
  EXPECT_EQ(desk().clipboard_data(os::cf_unicodetext), (std::vector<std::uint8_t>{0, 0}));
  ASSERT_TRUE(os::open_clipboard());
  EXPECT_EQ(os::clipboard_unicode_text(), u"");
  EXPECT_TRUE(os::empty_clipboard());
  os::close_clipboard();
  EXPECT_TRUE(desk().clipboard_formats().empty());
  EXPECT_FALSE(os::empty_clipboard());  // not open
}

// A bitmap is a handle: its bytes cannot be read, but the system offers it as device-independent bitmaps too,
// and makes the bitmap again from one of those.
TEST_F(desktop, ClipboardOffersTheBitmapFormsOfOneAnother) {
  desk().set_clipboard_data(os::cf_bitmap, {1, 2, 3});
  EXPECT_TRUE(os::clipboard_format_available(os::cf_dib));
  ASSERT_TRUE(os::open_clipboard());
  EXPECT_EQ(os::clipboard_formats(), (std::vector<std::uint32_t>{os::cf_bitmap, os::cf_dib, os::cf_dibv5}));
  EXPECT_EQ(os::clipboard_data_bytes(os::cf_bitmap), std::nullopt);
  EXPECT_EQ(os::clipboard_data_bytes(os::cf_dibv5), (std::vector<std::uint8_t>{1, 2, 3}));
  os::close_clipboard();
  desk().set_clipboard_data(os::cf_dib, {4, 5});
  EXPECT_EQ(desk().clipboard_formats(),
            (std::vector<std::uint32_t>{os::cf_bitmap, os::cf_dib, os::cf_dibv5}));
  EXPECT_EQ(desk().clipboard_data(os::cf_bitmap), (std::vector<std::uint8_t>{4, 5}));
}

// The owner is the window the clipboard was open with when it was emptied; another program's is unknown.
TEST_F(desktop, ClipboardOwnerIsTheWindowThatEmptiedIt) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  desk().set_field(notepad.window, u"hello", 5, 0);
  desk().key_down(os::vk_lcontrol);
  desk().press('C');
  desk().key_up(os::vk_lcontrol);
  EXPECT_EQ(os::clipboard_owner(), notepad.window);
  ASSERT_TRUE(os::open_clipboard(notepad.window));
  os::close_clipboard();
  EXPECT_EQ(os::clipboard_owner(), notepad.window) << "opening alone changes no owner";
  desk().set_clipboard_text(u"another program's");
  EXPECT_EQ(os::clipboard_owner(), os::hwnd());
}

TEST_F(desktop, TimersRunOnTheVirtualClock) {
  static int ticks = 0;
  ticks = 0;
  std::uintptr_t id =
      os::set_timer(os::hwnd{}, 0, 75, [](os::hwnd, std::uint32_t message, std::uintptr_t, std::uint32_t) {
        EXPECT_EQ(message, os::wm_timer);
        ++ticks;
      });
  ASSERT_NE(id, 0u);
  std::uint64_t start = os::steady_clock_ns();
  desk().advance(74);
  EXPECT_EQ(ticks, 0);
  desk().advance(1);
  EXPECT_EQ(ticks, 1);
  desk().advance(150);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(os::steady_clock_ns() - start, 225u * 1000000u);
  EXPECT_TRUE(os::kill_timer(os::hwnd{}, id));
  desk().advance(1000);
  EXPECT_EQ(ticks, 3);

  std::vector<std::uintptr_t> window_ticks;
  os::window_options options;
  os::hwnd window = os::create_window(options,
                                      [&](os::hwnd, std::uint32_t message, std::uintptr_t wparam,
                                          std::intptr_t) -> std::optional<std::intptr_t> {
                                        if (message == os::wm_timer) {
                                          window_ticks.push_back(wparam);
                                        }
                                        return std::nullopt;
                                      });
  os::set_timer(window, 231, 500, nullptr);
  os::set_timer(window, 232, 200, nullptr);
  desk().advance(600);
  EXPECT_EQ(window_ticks, (std::vector<std::uintptr_t>{232, 232, 231, 232}));
}

TEST_F(desktop, MessageLoopRunsUntilQuit) {
  os::window_options options;
  std::vector<std::uint32_t> handled;
  os::hwnd window = os::create_window(
      options,
      [&](os::hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        handled.push_back(message);
        if (message == os::wm_destroy) {
          os::post_quit_message(1);
        }
        return std::nullopt;
      });
  desk().schedule(1000, [&] { os::post_message(window, os::wm_close, 0, 0); });
  EXPECT_EQ(os::run_message_loop(), 1);
  EXPECT_EQ(handled, (std::vector<std::uint32_t>{os::wm_create, os::wm_close, os::wm_destroy}));
  EXPECT_EQ(desk().now_ms(), 11000u);
  EXPECT_FALSE(os::is_window(window));
}

TEST_F(desktop, SwitchHotkeyMovesTheFocusThreadToTheNextLayout) {
  struct hotkey_case {
    const char16_t* setting;  // nullptr: no value stored
    std::vector<std::uint16_t> keys;
    bool switches;
    std::u16string typed;
  };
  auto alt_shift = std::vector<std::uint16_t>{os::vk_lmenu, os::vk_lshift};
  auto ctrl_shift = std::vector<std::uint16_t>{os::vk_lcontrol, os::vk_rshift};
  auto grave = std::vector<std::uint16_t>{os::vk_oem_3};
  const std::vector<hotkey_case> cases{
      {nullptr, alt_shift, true, u""}, {u"1", alt_shift, true, u""},  {u"1", ctrl_shift, false, u""},
      {u"2", ctrl_shift, true, u""},   {u"2", alt_shift, false, u""}, {u"3", alt_shift, false, u""},
      {u"4", grave, true, u""},        {u"4", alt_shift, false, u""}, {u"1", grave, false, u"```"},
  };
  for (const hotkey_case& c : cases) {
    SetUp();
    desk().install_layout(russian, u"KBDRU.DLL");
    desk().install_layout(ukrainian, u"KBDUR.DLL");
    if (c.setting) {
      desk().registry_set_string(os::hkey_current_user, u"Keyboard Layout\\Toggle", u"Language Hotkey",
                                 c.setting);
    }
    os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
    std::vector<os::hkl> layouts;
    for (int round = 0; round < 3; ++round) {
      for (std::uint16_t vk : c.keys) {
        desk().key_down(vk);
      }
      for (auto vk = c.keys.rbegin(); vk != c.keys.rend(); ++vk) {
        desk().key_up(*vk);
      }
      layouts.push_back(desk().thread_layout(notepad.thread));
    }
    std::string name = c.setting ? std::string(c.setting, c.setting + 1) : "unset";
    std::vector<os::hkl> expected =
        c.switches ? std::vector<os::hkl>{russian, ukrainian, us} : std::vector<os::hkl>{us, us, us};
    EXPECT_EQ(layouts, expected) << name << " " << c.keys.size();
    EXPECT_EQ(desk().text(notepad.window), c.typed) << name;
  }
}

TEST_F(desktop, AnotherKeyBetweenTheHotkeysPressesCancelsTheSwitch) {
  desk().install_layout(russian, u"KBDRU.DLL");
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  desk().key_down(os::vk_lmenu);
  desk().key_down(os::vk_lshift);
  desk().press('A');
  desk().key_up(os::vk_lshift);
  desk().key_up(os::vk_lmenu);
  EXPECT_EQ(desk().thread_layout(notepad.thread), us);
}

TEST_F(desktop, LayoutsBelongToThreads) {
  desk().install_layout(russian, u"KBDRU.DLL");
  EXPECT_EQ(os::keyboard_layout_list(), (std::vector<os::hkl>{us, russian}));
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  EXPECT_EQ(os::activate_keyboard_layout(russian), us);
  EXPECT_EQ(os::keyboard_layout(0), russian);
  EXPECT_EQ(os::keyboard_layout_name(), u"00000419");
  EXPECT_EQ(os::keyboard_layout(notepad.thread), us);
  EXPECT_EQ(os::activate_keyboard_layout(os::hkl{0x04070407}), os::hkl{});
  EXPECT_EQ(os::locale_iso639_name(0x0419), u"ru");
  EXPECT_EQ(os::locale_iso639_name(0x0001), u"");
  EXPECT_EQ(desk().registry_get_string(os::hkey_local_machine,
                                       u"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\00000419",
                                       u"Layout File"),
            u"KBDRU.DLL");
}

TEST_F(desktop, TheFocusedFieldsCaretRectangleFollowsItsCaret) {
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  desk().set_field(notepad.window, u"ab\ncd", 4, 4);
  std::optional<os::gui_thread_info> info = os::get_gui_thread_info(0);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->caret, notepad.window);
  EXPECT_EQ(info->caret_rect, (os::rect{8, 16, 9, 32})) << "line 2, column 2";
  desk().key_down(os::vk_lshift);
  desk().press(os::vk_left);
  desk().key_up(os::vk_lshift);
  EXPECT_EQ(os::get_gui_thread_info(0)->caret_rect, (os::rect{0, 16, 1, 32}))
      << "at the selection's moving end";
  desk().press(os::vk_home);
  desk().key_down(os::vk_lshift);
  desk().press(os::vk_left);
  desk().key_up(os::vk_lshift);
  EXPECT_EQ(os::get_gui_thread_info(0)->caret_rect, (os::rect{16, 0, 17, 16})) << "the line break selected";
}

TEST_F(desktop, FrameHostFocusLiesInAnotherProcess) {
  os::sim::world::frame_host_app store =
      desk().create_frame_host_app(u"C:\\Program Files\\WindowsApps\\mail.exe", u"Mail");
  EXPECT_EQ(os::foreground_window(), store.frame.window);
  std::optional<os::gui_thread_info> info = os::get_gui_thread_info(0);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->focus, store.content.window);
  EXPECT_EQ(os::window_thread_process(info->focus).process, store.content.process);
  EXPECT_EQ(os::window_class_name(store.frame.window), u"ApplicationFrameWindow");
  EXPECT_EQ(os::parent_window(store.content.window), store.frame.window);
  desk().type("Hi");
  EXPECT_EQ(desk().text(store.content.window), u"Hi");
}

TEST_F(desktop, ForegroundChangesReachTheWinEventHookThroughTheMessageLoop) {
  static std::vector<os::hwnd> reported;
  reported.clear();
  os::hhook hook = os::set_win_event_hook(
      os::event_system_foreground, os::event_system_foreground,
      [](os::hhook, std::uint32_t event, os::hwnd window, std::int32_t, std::int32_t, os::thread_id,
         std::uint32_t) {
        EXPECT_EQ(event, os::event_system_foreground);
        reported.push_back(window);
      },
      0, 0, os::winevent_outofcontext | os::winevent_skipownprocess);
  ASSERT_TRUE(hook);
  os::sim::app notepad = desk().create_app(u"C:\\Windows\\notepad.exe");
  os::window_options options;
  os::hwnd own = os::create_window(options, [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
    return std::optional<std::intptr_t>();
  });
  desk().set_foreground(own);
  EXPECT_EQ(reported, (std::vector<os::hwnd>{notepad.window}));
  EXPECT_TRUE(os::unhook_win_event(hook));
}

TEST_F(desktop, NamedMutexesAndDataProtection) {
  os::mutex_creation first = os::create_named_mutex(u"Quorzel/test", true);
  os::mutex_creation second = os::create_named_mutex(u"Quorzel/test", true);
  EXPECT_FALSE(first.already_existed);
  EXPECT_TRUE(second.already_existed);
  EXPECT_TRUE(os::release_mutex(first.handle));
  os::close_mutex(first.handle);
  os::close_mutex(second.handle);
  EXPECT_FALSE(desk().named_mutex(u"Quorzel/test"));
  desk().hold_named_mutex(u"Quorzel/other");
  EXPECT_TRUE(os::create_named_mutex(u"Quorzel/other", true).already_existed);

  std::vector<std::uint8_t> plain{'w', 'o', 'r', 'd', 0, 0xFF};
  std::optional<std::vector<std::uint8_t>> sealed = os::protect_data(plain);
  ASSERT_TRUE(sealed);
  EXPECT_NE(*sealed, plain);
  EXPECT_EQ(os::unprotect_data(*sealed), plain);
  EXPECT_EQ(os::unprotect_data(plain), std::nullopt);
  desk().set_user("somebody else");
  EXPECT_EQ(os::unprotect_data(*sealed), std::nullopt);
}

}  // namespace
