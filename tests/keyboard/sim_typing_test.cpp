/*
 * Tests that the simulated desktop turns key presses into text through the layout of the editor's
 * thread. Dead keys wait for the next key, and the Alt+Shift hotkey moves the foreground thread to
 * the next installed layout.
 */
#include "os/keys.h"
#include "sim_fixture.h"

using namespace keyboard_test;
namespace ks = libkeyboard::sim;

namespace {

class sim_typing : public desktop_test {
 protected:
  void SetUp() override {
    desktop_test::SetUp();
    install({ks::us_english, ks::russian, ks::german});
    editor = desktop().create_app(u"C:\\Programs\\editor.exe", u"Editor");
  }
  // Sends the scan code twice, differing only in the last flag, as one press of a physical key.
  void physical(std::uint16_t scan) {
    desktop().scan_key(scan, false, false);
    desktop().scan_key(scan, false, true);
  }
  os::sim::app editor;
};

TEST_F(sim_typing, keys_type_through_the_threads_layout_tables) {
  desktop().set_thread_layout(editor.thread, ks::russian);
  desktop().type("ghbdtn");
  EXPECT_EQ(desktop().text(editor.window), u"привет");
  desktop().set_thread_layout(editor.thread, ks::german);
  // The German tables swap Y and Z, so typing y z appends zy.
  desktop().type("yz");
  EXPECT_EQ(desktop().text(editor.window), u"приветzy");
}

TEST_F(sim_typing, dead_keys_wait_for_the_next_key) {
  desktop().set_thread_layout(editor.thread, ks::german);
  physical(0x29);  // ^
  EXPECT_EQ(desktop().text(editor.window), u"");
  // ^ followed by e composes ê.
  physical(0x12);  // e
  physical(0x0D);  // ´
  physical(0x2D);  // x: no such pair, both come out
  EXPECT_EQ(desktop().text(editor.window), u"ê´x");
}

TEST_F(sim_typing, the_system_hotkey_moves_the_foreground_thread_to_the_next_layout) {
  // Shift is pressed while left Alt is held; the editor moves from US English to Russian, the next
  // installed layout.
  desktop().key_down(os::vk_lmenu);
  desktop().press(os::vk_lshift);
  desktop().key_up(os::vk_lmenu);
  EXPECT_EQ(desktop().thread_layout(editor.thread), ks::russian);
  desktop().type("k");
  // The K key under Russian gives л.
  EXPECT_EQ(desktop().text(editor.window), u"л");
}

}  // namespace
