/*
 * Tests the clipboard helpers in sysutil against the simulated desktop: reading, writing and
 * emptying text, saving the formats that can be kept and putting them back, restoring only at a
 * given sequence number, finding which process wrote last, and noticing changes. Each test starts
 * from a reset desktop with a 100 by 100 main window that carries a clipboard_listener. The
 * listener's callback appends "notice" to order, so a test can check when notices arrive compared
 * with its own steps. Writes need that listener's window as the clipboard owner. TearDown drops
 * the keyboard hook and event sink that one test installs, so later tests run without them.
 */
#include "engine/clipboard.h"

#include <gtest/gtest.h>

#include "engine/hooks.h"
#include "os/clipboard.h"
#include "os/keys.h"
#include "os/message_loop.h"
#include "os/own_window.h"
#include "os/processes.h"
#include "os/sim/world.h"

namespace {

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first gives each test an empty clipboard; the first test relies on reading no text
    // before anything is written.
    desktop.reset();
    os::window_options options;
    options.class_name = u"Kestrune test main window";
    options.x = options.y = 0;
    options.width = options.height = 100;
    // The procedure returns an empty optional for every message; the window is there only to carry
    // the listener.
    main_window = os::create_window(options, [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
      return std::optional<std::intptr_t>();
    });
    // An ASSERT in SetUp ends the test at once if the listener cannot attach to the window.
    ASSERT_TRUE(listener.create(main_window));
  }

  void TearDown() override {
    hooks::keyboard_hook.reset();
    hooks::event_sink = nullptr;
  }

  // A reference to the single simulated desktop; SetUp resets this same object rather than
  // replacing it.
  os::sim::world& desktop = os::sim::desktop();
  os::hwnd main_window;
  std::vector<std::string> order;
  // Declared after order, which its callback appends to, so order exists before the listener can
  // call back.
  sysutil::clipboard_listener listener{[this] { order.push_back("notice"); }};
};

TEST_F(Clipboard, TextIsReadWrittenAndEmptied) {
  EXPECT_EQ(sysutil::get_clipboard_text(), std::nullopt);

  sysutil::set_clipboard_text(u"abc");
  EXPECT_EQ(desktop.clipboard_text(), u"abc");
  const auto block = desktop.clipboard_data(os::cf_unicodetext);
  ASSERT_TRUE(block);
  // "abc" is three UTF-16 units plus a terminating zero unit, so 4 × 2 = 8 bytes; bytes 6 and 7
  // hold that terminator.
  EXPECT_EQ(block->size(), 8u);
  EXPECT_EQ((*block)[6], 0);
  EXPECT_EQ((*block)[7], 0);
  EXPECT_EQ(sysutil::get_clipboard_text(), u"abc");

  // An empty text still writes the text format, so it reads back as "" rather than nullopt; only
  // clear_clipboard gives nullopt.
  sysutil::set_clipboard_text(u"");
  EXPECT_EQ(sysutil::get_clipboard_text(), u"") << "an empty text is present";

  sysutil::clear_clipboard();
  EXPECT_EQ(sysutil::get_clipboard_text(), std::nullopt);
  EXPECT_TRUE(desktop.clipboard_formats().empty());
}

TEST_F(Clipboard, WritingReplacesOtherFormats) {
  desktop.set_clipboard_data(os::cf_bitmap, {1, 2, 3});
  EXPECT_EQ(sysutil::get_clipboard_text(), std::nullopt) << "a picture is no text";
  // Writing text empties the clipboard first, so the bitmap set above is gone and only the text
  // format remains.
  sysutil::set_clipboard_text(u"привет");
  EXPECT_EQ(desktop.clipboard_formats(), std::vector<std::uint32_t>{os::cf_unicodetext});
  EXPECT_EQ(sysutil::get_clipboard_text(), u"привет");
}

// Every format whose data is memory is kept and put back as it was; the bitmap forms come back from the first
// device-independent one, from which the system makes the others. Any other handle cannot be kept.
TEST_F(Clipboard, EveryMemoryFormatIsKeptAndPutBack) {
  using content = os::sim::world::clipboard_content;
  // kept absent means save_clipboard must return nullopt; when present it lists the formats the
  // saved contents hold, in order.
  struct keep_case {
    const char* name;
    content held;
    std::optional<std::vector<std::uint32_t>> kept;
  };
  const std::vector<keep_case> cases = {
      {"nothing", {}, std::vector<std::uint32_t>{}},
      {"text and a file list",
       {{os::cf_unicodetext, {'a', 0, 0, 0}}, {os::cf_hdrop, {1, 2}}},
       std::vector<std::uint32_t>{os::cf_unicodetext, os::cf_hdrop}},
      {"a registered format", {{0xC0F0, {1}}}, std::vector<std::uint32_t>{0xC0F0}},
      {"a bitmap", {{os::cf_bitmap, {1, 2}}}, std::vector<std::uint32_t>{os::cf_dib}},
      {"a device-independent bitmap", {{os::cf_dibv5, {1, 2}}}, std::vector<std::uint32_t>{os::cf_dibv5}},
      {"a palette alone", {{os::cf_palette, {2}}}, std::nullopt},
      {"a metafile picture, whose block holds a handle", {{os::cf_metafilepict, {1}}}, std::nullopt},
      {"an enhanced metafile", {{os::cf_enhmetafile, {1}}}, std::nullopt},
      {"a private format", {{0x200, {1}}}, std::nullopt},
      {"a format of no known kind", {{0x50, {1}}}, std::nullopt},
  };
  // Each case sets the content, takes a full snapshot, saves, overwrites with other text and puts
  // the saved formats back; the whole content is then compared with the snapshot, not just the
  // saved list.
  for (const keep_case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop.set_clipboard_content(c.held);
    const content before = desktop.clipboard_content_now();
    const std::optional<sysutil::clipboard_contents> saved = sysutil::save_clipboard();
    // Stops at the first case whose saved-or-not result is wrong, because the later checks need a
    // value.
    ASSERT_EQ(saved.has_value(), c.kept.has_value());
    if (!saved)
      continue;
    std::vector<std::uint32_t> formats;
    for (const auto& [format, bytes] : saved->formats)
      formats.push_back(format);
    EXPECT_EQ(formats, *c.kept);
    // The overwrite makes put_clipboard replace real content, so a restore that writes nothing
    // would fail the comparison.
    sysutil::set_clipboard_text(u"borrowed");
    sysutil::put_clipboard(*saved);
    EXPECT_EQ(desktop.clipboard_content_now(), before);
  }
}

TEST_F(Clipboard, WhatCannotBeReadIsNotKept) {
  desktop.set_clipboard_text(u"theirs");
  desktop.hold_clipboard(true);
  // A clipboard that cannot be opened gives nullopt, unlike an empty clipboard, which saves as an
  // empty list.
  EXPECT_FALSE(sysutil::save_clipboard().has_value());
}

// A restore given a sequence number writes only while the clipboard still has it.
TEST_F(Clipboard, PutBackOnlyAtTheSequenceGiven) {
  const auto saved = sysutil::clipboard_contents::of_text(u"the user's");
  desktop.set_clipboard_text(u"late answer");
  // This is the sequence number after the late answer; the next write moves the clipboard past it,
  // so the first restore is skipped and only the second, given the current number, writes.
  const std::uint32_t seen = desktop.clipboard_sequence();
  desktop.set_clipboard_text(u"another program's");
  sysutil::put_clipboard(saved, seen);
  EXPECT_EQ(desktop.clipboard_text(), u"another program's");
  sysutil::put_clipboard(saved, desktop.clipboard_sequence());
  EXPECT_EQ(desktop.clipboard_text(), u"the user's");
}

TEST_F(Clipboard, TheWriterIsKnown) {
  // A write through sysutil counts as this program's; a Ctrl+C in the editor makes the editor's
  // process the owner, and a write with no owner window gives process 0.
  sysutil::set_clipboard_text(u"ours");
  EXPECT_TRUE(sysutil::clipboard_written_by_program());
  const os::sim::app editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
  desktop.set_field(editor.window, u"text", 4, 0);
  desktop.key_down(os::vk_lcontrol);
  desktop.press('C');
  desktop.key_up(os::vk_lcontrol);
  EXPECT_FALSE(sysutil::clipboard_written_by_program());
  EXPECT_EQ(sysutil::clipboard_owner_process(), editor.process);
  desktop.set_clipboard_text(u"another program's");
  EXPECT_EQ(sysutil::clipboard_owner_process(), 0u);
}

TEST_F(Clipboard, WritesNeedTheProgramsOwnWindow) {
  sysutil::set_clipboard_text(u"owned");
  EXPECT_EQ(desktop.clipboard_text(), u"owned");
  // Without the listener's window the clipboard would be emptied with no owner, and the new text refused.
  os::destroy_window(listener.window());
  sysutil::set_clipboard_text(u"unowned");
  EXPECT_EQ(desktop.clipboard_text(), std::nullopt);
}

TEST_F(Clipboard, HeldByAnotherProgramReadsAsUnreadable) {
  desktop.set_clipboard_text(u"theirs");
  // While another program holds the clipboard, reads give nullopt, and the write and the clear
  // both leave "theirs" untouched.
  desktop.hold_clipboard(true);
  EXPECT_EQ(sysutil::get_clipboard_text(), std::nullopt);
  sysutil::set_clipboard_text(u"ours");
  sysutil::clear_clipboard();
  desktop.hold_clipboard(false);
  EXPECT_EQ(sysutil::get_clipboard_text(), u"theirs");
}

// The text's memory is made before the clipboard is opened: memory that cannot be had leaves the clipboard
// as it was. No block is left behind, whether the write succeeds or the clipboard refuses it.
TEST_F(Clipboard, MemoryThatCannotBeHadLeavesTheClipboardAsItWas) {
  desktop.set_clipboard_text(u"the user's text");
  const auto sequence = desktop.clipboard_sequence();
  // The next single block allocation fails, so the write must leave both the text and the sequence
  // number unchanged; the write after it succeeds because only one refusal was queued.
  desktop.refuse_memory_blocks(1);
  sysutil::set_clipboard_text(u"ours");
  EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
  EXPECT_EQ(desktop.clipboard_sequence(), sequence);
  sysutil::set_clipboard_text(u"ours");
  EXPECT_EQ(desktop.clipboard_text(), u"ours");
  desktop.refuse_memory_blocks(1);
  // Two formats need two blocks; the first is refused, so neither format may be written.
  sysutil::put_clipboard(sysutil::clipboard_contents{{{os::cf_hdrop, {1}}, {os::cf_unicodetext, {0, 0}}}});
  EXPECT_EQ(desktop.clipboard_text(), u"ours") << "no format is written when one block cannot be had";
  desktop.hold_clipboard(true);
  sysutil::set_clipboard_text(u"refused");
  // With the clipboard held, the write is refused after its block was made; a count of zero shows
  // that block was freed.
  EXPECT_EQ(desktop.memory_blocks(), 0u);
}

TEST_F(Clipboard, NoticeArrivesAfterTheHookCallThatCausedIt) {
  // The sink changes the clipboard from inside the hook call and records "hook"; the listener's
  // notice must come only after it.
  hooks::event_sink = [&](const event_core::Event*) {
    sysutil::clear_clipboard();
    order.push_back("hook");
    return true;
  };
  hooks::keyboard_hook =
      std::make_shared<hooks::windows_hook>(os::wh_keyboard_ll, hooks::keyboard_proc, os::own_module(), 0);
  desktop.key_down('A');
  EXPECT_EQ(order, (std::vector<std::string>{"hook", "notice"}));
}

TEST_F(Clipboard, OwnChangesAreNoticedToo) {
  sysutil::set_clipboard_text(u"x");
  sysutil::clear_clipboard();
  // Pumping delivers one notice for the write and one for the clear; changes this program makes
  // are not filtered out.
  os::pump_messages();
  EXPECT_EQ(order, (std::vector<std::string>{"notice", "notice"}));
}

}  // namespace
