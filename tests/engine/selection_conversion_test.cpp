/*
 * Tests turning selected text into the other layout. It covers the separator that splits text
 * while keeping each space as its own token, and the per-word conversion that sends each word to
 * the layout after its own. It also runs the whole flow on a simulated desktop. That flow copies
 * the selection, pastes the converted text back with Ctrl+V, and adds a layout switch in the same
 * input batch when the target is not current. It restores the user's clipboard later. The fixture
 * owns a main window with a clipboard listener and an editor app whose field holds the selection.
 */
#include "engine/selection_conversion.h"

#include <boost/tokenizer.hpp>

#include "engine/clipboard.h"
#include "layouts_fixture.h"
#include "os/clipboard.h"
#include "os/keys.h"
#include "os/own_window.h"
#include "os/registry.h"

namespace {

using namespace engine_test;

// Collects every token the separator yields; keep_empty decides whether the empty token between
// two adjacent spaces shows up.
std::vector<std::u16string> tokens(const std::u16string& text, bool keep_empty) {
  using tokenizer = boost::tokenizer<space_keeping_separator, std::u16string::const_iterator, std::u16string>;
  const tokenizer t(text, space_keeping_separator(keep_empty));
  return std::vector<std::u16string>(t.begin(), t.end());
}

TEST(SpaceKeepingSeparator, SpacesComeOutOneByOne) {
  struct tokens_case {
    std::u16string text;
    bool keep_empty;
    std::vector<std::u16string> tokens;
  };
  // With keep_empty, a space at either end or beside another space yields an empty token on its
  // far side, so " a" gives "", " ", "a". A tab and a no-break space split words just as a space
  // does.
  const tokens_case cases[] = {
      {u"ab  cd", true, {u"ab", u" ", u"", u" ", u"cd"}},
      {u"ab  cd", false, {u"ab", u" ", u" ", u"cd"}},
      {u" a", true, {u"", u" ", u"a"}},
      {u"a ", true, {u"a", u" ", u""}},
      {u"a\tb\u00A0c", true, {u"a", u"\t", u"b", u"\u00A0", u"c"}},
      {u"word", true, {u"word"}},
      {u"", true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tokens(c.text, c.keep_empty), c.tokens);
}

class SelectionConversion : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    install({ks::us_english, ks::russian});
    us = libkeyboard::get_input_source(ks::us_english);
    ru = libkeyboard::get_input_source(ks::russian);
    ks::set_switch_hotkey(u"1");
    os::window_options options;
    options.class_name = u"Kestrune test main window";
    options.width = options.height = 100;
    // The window procedure handles no message; it returns an empty optional for every one.
    main_window = os::create_window(options, [](os::hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) {
      return std::optional<std::intptr_t>();
    });
    // The clipboard listener is attached to the main window, and the test stops if that fails.
    ASSERT_TRUE(listener.create(main_window));
    editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
  }

  // The three steps, as the executor starts them, with the application's answers in between.
  void convert(const libkeyboard::input_source_ptr& current) {
    change_selection_layout action;
    action.layouts = {us, ru};
    action.current = current;
    // The callback plays the engine and executor: a selection_converted_event is answered with a
    // paste carrying the same from and to, and every event reports true.
    start_selection_conversion(action, {}, late_copies, [](const event_core::Event* event) {
      // As the engine and the executor answer it.
      if (const auto* converted = event_core::exact<selection_converted_event>(event)) {
        paste_selection_action paste;
        paste.from = converted->from;
        paste.to = converted->to;
        paste_selection(paste);
      }
      return true;
    });
    // Advances the simulated desktop 75 ms so the copy, its answer and the paste can run before
    // the test looks at the field.
    desktop.advance(75);
  }

  // The key presses of the batch sent after Ctrl+C, as "v+" and "v-" of each virtual key.
  std::vector<std::string> paste_batch() const {
    std::vector<std::string> keys;
    const auto& batches = desktop.input_batches();
    if (batches.empty())
      return keys;
    for (const auto& batch : batches) {
      // Only batches starting with left Ctrl and then V, with at least four inputs, are treated as
      // the paste. Other batches, such as the copy's, are skipped.
      if (batch.inputs.empty() || batch.inputs[0].vk != os::vk_lcontrol || batch.inputs.size() < 4 ||
          batch.inputs[1].vk != 'V')
        continue;
      // Each input becomes its decimal key code plus "+" for a press or "-" for a release, so a
      // left Ctrl press is "162+".
      for (const auto& input : batch.inputs)
        keys.push_back(std::to_string(input.vk) + ((input.flags & os::keyeventf_keyup) ? "-" : "+"));
    }
    return keys;
  }

  libkeyboard::input_source_ptr us;
  libkeyboard::input_source_ptr ru;
  os::hwnd main_window;
  sysutil::clipboard_listener listener{[] {}};
  os::sim::app editor;
  // The same guard is passed to every conversion the fixture starts within a test.
  late_copy_guard late_copies;
};

TEST_F(SelectionConversion, EachWordGoesToTheLayoutAfterItsOwn) {
  struct text_case {
    const char* name;
    std::u16string text;
    std::u16string converted;
    libkeyboard::input_source_ptr target;
  };
  // Each word goes to the layout after the one that types it, so ghbdtn, typed by US, becomes
  // привет for Russian. 123 is typed by both, the last being Russian, whose next wraps to US. When
  // words go to different targets, the target is null.
  const text_case cases[] = {
      {"two words typed in US", u"ghbdtn vbh", u"привет мир", ru},
      {"Russian back to US", u"привет", u"ghbdtn", us},
      {"digits: typed by both, the last one's next wraps to US", u"123", u"123", us},
      {"two targets: no switch", u"ghbdtn 123", u"привет 123", nullptr},
      {"spaces stay where they were", u"ab  cd\t", u"фи  св\t", ru},
      {"a word no layout types stays", u"ghbdtn \u20AC", u"привет \u20AC", ru},
      {"nothing", u"", u"", nullptr},
  };
  for (const auto& c : cases) {
    const auto [converted, target] = convert_selection_text(c.text, {us, ru});
    EXPECT_EQ(converted, c.converted) << c.name;
    EXPECT_EQ(target, c.target) << c.name;
  }
  // Spaces around a word are ignored, spaces alone give null, and for text that several layouts
  // type the last non-null one is the source.
  EXPECT_EQ(source_layout_of(u" ghbdtn ", {us, ru}), us);
  EXPECT_EQ(source_layout_of(u"  ", {us, ru}), nullptr);
  EXPECT_EQ(source_layout_of(u"123", {us, nullptr, ru}), ru);
}

TEST_F(SelectionConversion, PastesOverTheSelectionSwitchesAndGivesTheClipboardBack) {
  desktop.set_field(editor.window, u"ghbdtn vbh", 10, 0);
  desktop.set_clipboard_text(u"user text");
  // US is current and the target is Russian, so a switch is added after the paste.
  convert(us);
  EXPECT_EQ(desktop.text(editor.window), u"привет мир");
  EXPECT_EQ(desktop.thread_layout(editor.thread), ks::russian);
  // Left Ctrl down, V down, V up, left Ctrl up, then left Alt down, left Shift down, left Shift
  // up, left Alt up.
  const std::vector<std::string> ctrl_v_then_alt_shift = {"162+", "86+",  "86-",  "162-",
                                                          "164+", "160+", "160-", "164-"};
  EXPECT_EQ(paste_batch(), ctrl_v_then_alt_shift) << "the switch follows Ctrl+V in the same batch";
  // Right after the paste the clipboard still holds the converted text; only 300 ms later is the
  // user's text back.
  EXPECT_EQ(desktop.clipboard_text(), u"привет мир");
  desktop.advance(300);
  EXPECT_EQ(desktop.clipboard_text(), u"user text");
}

TEST_F(SelectionConversion, ATargetThatIsCurrentAddsNoSwitch) {
  desktop.set_field(editor.window, u"ghbdtn", 6, 0);
  // Russian is already current and is the target, so only Ctrl+V is sent.
  convert(ru);
  EXPECT_EQ(desktop.text(editor.window), u"привет");
  EXPECT_EQ(paste_batch(), (std::vector<std::string>{"162+", "86+", "86-", "162-"}));
}

TEST_F(SelectionConversion, NothingIsPastedWhenNothingUsableWasCopied) {
  struct copied_case {
    const char* name;
    std::u16string field;
    std::size_t anchor;
  };
  // With the anchor at the field's end nothing is selected. Anchor 0 selects the whole field,
  // which here ends in a line break.
  const copied_case cases[] = {
      {"nothing selected", u"ghbdtn", 6},
      {"a selection ending with a line break", u"ghbdtn\r\n", 0},
  };
  for (const auto& c : cases) {
    desktop.set_field(editor.window, c.field, c.field.size(), c.anchor);
    desktop.set_clipboard_text(u"user text");
    // Drops input batches from earlier cases so paste_batch sees only this case's keys.
    desktop.clear_records();
    convert(us);
    EXPECT_EQ(desktop.text(editor.window), c.field) << c.name;
    EXPECT_TRUE(paste_batch().empty()) << c.name;
    EXPECT_EQ(desktop.thread_layout(editor.thread), ks::us_english) << c.name;
    desktop.advance(300);
    EXPECT_EQ(desktop.clipboard_text(), u"user text") << c.name;
  }
}

TEST_F(SelectionConversion, AClipboardWithoutTextComesBack) {
  // A bitmap-only clipboard holds no text, so the whole content is compared before and after.
  desktop.set_clipboard_data(os::cf_bitmap, {1, 2, 3});
  const auto before = desktop.clipboard_content_now();
  desktop.set_field(editor.window, u"ghbdtn", 6, 0);
  convert(us);
  EXPECT_EQ(desktop.text(editor.window), u"привет");
  desktop.advance(300);
  EXPECT_EQ(desktop.clipboard_content_now(), before);
}

TEST_F(SelectionConversion, AClipboardThatCannotBeReadIsLeftAlone) {
  desktop.set_field(editor.window, u"ghbdtn", 6, 0);
  desktop.set_clipboard_text(u"user text");
  // While the clipboard is held it cannot be read. The run sends no keys at all, and the field and
  // clipboard stay as they were.
  desktop.hold_clipboard(true);
  desktop.clear_records();
  convert(us);
  desktop.hold_clipboard(false);
  desktop.advance(300);
  EXPECT_TRUE(desktop.input_batches().empty());
  EXPECT_EQ(desktop.text(editor.window), u"ghbdtn");
  EXPECT_EQ(desktop.clipboard_text(), u"user text");
}

}  // namespace
