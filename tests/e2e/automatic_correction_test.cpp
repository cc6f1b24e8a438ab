#include <algorithm>

#include "base/utf.h"
#include "engine/input_marker.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::ks::german;
using e2e::ks::russian;
using e2e::ks::us_english;

class AutomaticCorrection : public e2e::program {
 protected:
  // The keys of each batch the program sent, as (vk, key-up), without the marks behind its fixes; Unicode
  // records have vk 0.
  using key_list = std::vector<std::pair<std::uint16_t, bool>>;

  std::vector<key_list> sent() const {
    std::vector<key_list> all;
    for (const auto& batch : desktop.input_batches()) {
      if (batch.inputs.size() == 1 && batch.inputs[0].extra_info == held_keys_mark_marker)
        continue;
      key_list keys;
      for (const auto& input : batch.inputs) {
        EXPECT_EQ(input.extra_info, injected_input_marker);
        keys.emplace_back(input.vk, (input.flags & os::keyeventf_keyup) != 0);
      }
      all.push_back(keys);
    }
    return all;
  }

  // The batch of a fix that erases: Backspace presses only.
  static bool is_erase(const key_list& keys) {
    return !keys.empty() &&
           std::all_of(keys.begin(), keys.end(), [](const auto& k) { return k.first == os::vk_back; });
  }
  static bool is_typing(const key_list& keys) {
    return !keys.empty() && std::all_of(keys.begin(), keys.end(), [](const auto& k) { return k.first == 0; });
  }

  // The batches between a fix's Backspaces and its typed text: the layout-switch hotkey presses.
  std::vector<key_list> hotkey_batches() const {
    const auto all = sent();
    const auto erase = std::find_if(all.begin(), all.end(), is_erase);
    const auto typing = std::find_if(erase, all.end(), is_typing);
    EXPECT_NE(erase, all.end()) << "no fix was sent";
    return erase == all.end() ? std::vector<key_list>{} : std::vector<key_list>(std::next(erase), typing);
  }

  // Milliseconds from `since` to a fix's typed text.
  std::uint64_t ms_to_typing(std::uint64_t since) const {
    const auto& batches = desktop.input_batches();
    const auto all = sent();
    const auto erase = std::find_if(all.begin(), all.end(), is_erase);
    const auto typing = std::find_if(erase, all.end(), is_typing);
    if (erase == all.end() || typing == all.end())
      return 0;
    return batches[typing - all.begin()].time_ms - since;
  }

  // Installs the layouts in this order, which is also the language order.
  void install_in_order(const std::vector<os::hkl>& layouts) {
    const auto editor_layout = layout();
    e2e::ks::install_layouts(layouts);
    ASSERT_TRUE(e2e::ks::wait_for_layout_service());
    desktop.set_thread_layout(editor.thread, editor_layout);
  }

  // Keys a moment apart, so that a context capture started by a cursor move ends between them.
  void type_slowly(const std::string& keys) {
    for (const char c : keys) {
      desktop.type(std::string(1, c));
      desktop.advance(120);
    }
  }

  static std::size_t line_breaks(const std::u16string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }));
  }
};

TEST_F(AutomaticCorrection, AWordTypedInTheWrongLayoutIsRetypedAndTheLayoutSwitched) {
  run({}, [&] {
    desktop.type("ghbdtn d");
    EXPECT_EQ(text(), u"привет в");
    EXPECT_EQ(layout(), russian);
  });
}

TEST_F(AutomaticCorrection, RightWordsAreLeftAlone) {
  run({}, [&] {
    desktop.clear_records();
    desktop.type("hello world ");
    EXPECT_EQ(text(), u"hello world ");
    EXPECT_TRUE(desktop.input_batches().empty()) << "nothing is sent";
    EXPECT_EQ(layout(), us_english);
  });
}

// Words held before the word (short words of both readings, a phrase) are retyped with it only while the
// screen still shows them as typed: Backspace past the word's start erases some of them.
TEST_F(AutomaticCorrection, BackspaceIntoTheWordsBeforeKeepsWhatTheScreenShows) {
  struct row {
    const char* before;
    int backspaces;
    const char* after;
    std::u16string shown;
  };
  const row rows[] = {
      // The text before the caret is English again: the word stays.
      {"ok. Z nj; g", 3, "gjplhfdkz ", u"ok. Z njgjplhfdkz "},
      // "Z" was held in a phrase: the fix retypes the word alone, and the full stop's space stays.
      {"ok. Z n", 2, " gjplhfdkz ", u"ok. Z поздравля "},
  };
  for (const row& r : rows) {
    run({}, [&] {
      desktop.set_field(editor.window, u"");
      desktop.type(r.before);
      for (int i = 0; i < r.backspaces; ++i)
        desktop.press(os::vk_back);
      type_slowly(r.after);
      EXPECT_TRUE(text() == r.shown) << r.before << ": shows \"" << base::utf16_to_utf8(text()) << '"';
    });
  }
}

// Keys held until the keyboard repeats them: the repeated key-downs come without releases between them.
TEST_F(AutomaticCorrection, HeldKeysRepeatAsTheKeyboardRepeatsThem) {
  run({}, [&] {
    desktop.type("ghbdtn ");
    ASSERT_EQ(text(), u"привет ");
    desktop.key_down(os::vk_back);
    desktop.advance(800);
    desktop.key_up(os::vk_back);
    EXPECT_EQ(text(), u"") << "a held Backspace erased the corrected word";
    EXPECT_EQ(layout(), us_english) << "and switched back";
  });
  run({}, [&] {
    desktop.set_field(editor.window, u"");
    desktop.type("rf");
    desktop.key_down('C');
    desktop.advance(510);
    desktop.key_up('C');
    type_slowly("f ");
    EXPECT_EQ(text(), u"касса ") << "the repeated letter is one of the word's keys";
    EXPECT_EQ(layout(), russian);
  });
}

// An interjection drawn out by holding its vowel down, in both installation orders, stays as typed.
TEST_F(AutomaticCorrection, AVowelHeldDownDrawsOutAnInterjection) {
  for (const e2e::installed_first first : {e2e::installed_first::us, e2e::installed_first::russian}) {
    install_us_and_russian(first);
    run({}, [&] {
      desktop.set_thread_layout(editor.thread, russian);
      desktop.type("y");
      desktop.key_down('E');
      desktop.advance(600);
      desktop.key_up('E');
      type_slowly(" djn ");
      const std::u16string typed = text();
      EXPECT_EQ(typed.substr(0, 5), u"нуууу") << "shows \"" << base::utf16_to_utf8(typed) << '"';
      EXPECT_EQ(typed.substr(typed.size() - 5), u" вот ");
      EXPECT_EQ(typed.find_first_not_of(u"ну вот"), std::u16string::npos);
      EXPECT_EQ(layout(), russian);
    });
    TearDown();
    SetUp();
  }
}

TEST_F(AutomaticCorrection, EnterAfterTheWordComesOnceAfterTheCorrection) {
  run({}, [&] {
    desktop.type("ghbdtn");
    desktop.press(os::vk_return);
    const std::u16string typed = text();
    EXPECT_EQ(line_breaks(typed), 1u) << "exactly one line break";
    EXPECT_EQ(typed.substr(0, typed.size() - 1), u"привет");
    EXPECT_EQ(layout(), russian);
  });
}

TEST_F(AutomaticCorrection, AnUndoneCorrectionIsLearned) {
  run({}, [&] {
    desktop.type("ghbdtn ");
    ASSERT_EQ(text(), u"привет ");
    for (int i = 0; i < 7; ++i)
      desktop.press(os::vk_back);
    EXPECT_EQ(text(), u"");
    EXPECT_EQ(layout(), us_english) << "erasing the whole word switched back";
    type_slowly("ghbdtn ");
    EXPECT_EQ(text(), u"ghbdtn ") << "retyped, it is left alone";
    type_slowly("and ");
    EXPECT_EQ(text(), u"ghbdtn and ");
  });
  run({}, [&] {
    desktop.set_field(editor.window, u"");
    desktop.type("ghbdtn ");
    EXPECT_EQ(text(), u"ghbdtn ") << "still left alone after a restart";
    EXPECT_EQ(layout(), us_english);
  });
}

TEST_F(AutomaticCorrection, EachSwitchHotkeySettingSwitches) {
  const key_list alt_shift{
      {os::vk_lmenu, false}, {os::vk_lshift, false}, {os::vk_lshift, true}, {os::vk_lmenu, true}};
  const key_list ctrl_shift{
      {os::vk_lshift, false}, {os::vk_lcontrol, false}, {os::vk_lcontrol, true}, {os::vk_lshift, true}};
  struct hotkey_case {
    std::optional<std::u16string> value;
    key_list presses;  // the program replaces "3" and "4" by Alt+Shift at start-up
  };
  const hotkey_case cases[] = {
      {u"1", alt_shift}, {u"2", ctrl_shift}, {u"3", alt_shift}, {u"4", alt_shift}, {std::nullopt, alt_shift},
  };
  for (const auto& c : cases) {
    const std::string name = c.value ? std::string(c.value->begin(), c.value->end()) : "missing";
    SetUp();
    e2e::ks::set_switch_hotkey(c.value);
    run({}, [&] {
      desktop.clear_records();
      desktop.type("ghbdtn ");
      EXPECT_EQ(text(), u"привет ") << name;
      EXPECT_EQ(layout(), russian) << name;
      EXPECT_EQ(hotkey_batches(), std::vector<key_list>{c.presses}) << name;
    });
    TearDown();
  }
}

TEST_F(AutomaticCorrection, TheHotkeyIsPressedAsOftenAsTheLanguageOrderSays) {
  install_in_order({us_english, german, russian});
  run({}, [&] {
    desktop.clear_records();
    desktop.type("ghbdtn ");
    EXPECT_EQ(text(), u"привет ");
    EXPECT_EQ(layout(), russian);
    const key_list twice{{os::vk_lmenu, false}, {os::vk_lshift, false}, {os::vk_lshift, true},
                         {os::vk_lmenu, true},  {os::vk_lmenu, false},  {os::vk_lshift, false},
                         {os::vk_lshift, true}, {os::vk_lmenu, true}};
    EXPECT_EQ(hotkey_batches(), std::vector<key_list>{twice}) << "over the German layout between";
  });
}

// A fix made while the keyboard hook runs goes out when the hook returns: its pauses, the word processor's
// among them, come before its text.
TEST_F(AutomaticCorrection, TheWordProcessorWaitsAfterACtrlShiftSwitch) {
  struct delay_case {
    std::u16string hotkey;
    std::uint64_t pause_ms;
  };
  for (const auto& c : {delay_case{u"2", 450}, delay_case{u"1", 20}}) {
    SetUp();
    e2e::ks::set_switch_hotkey(c.hotkey);
    editor = desktop.create_app(u"C:\\Program Files\\Microsoft Office\\Office16\\WINWORD.EXE", u"Document1");
    run({}, [&] {
      desktop.clear_records();
      const std::uint64_t typed_at = desktop.now_ms();
      desktop.type("ghbdtn ");
      EXPECT_EQ(text(), u"привет ");
      EXPECT_EQ(ms_to_typing(typed_at), c.pause_ms)
          << "hotkey " << std::string(c.hotkey.begin(), c.hotkey.end());
    });
    TearDown();
  }
}

TEST_F(AutomaticCorrection, AnAmbiguousWordIsRetypedWithTheDecisiveOneAfterIt) {
  run({}, [&] {
    desktop.type("vs [jnbv ");
    EXPECT_EQ(text(), u"мы хотим ");
    EXPECT_EQ(layout(), russian);
  });
}

TEST_F(AutomaticCorrection, TwoLeadingCapitalsAreFixedWithoutASwitch) {
  run({}, [&] {
    desktop.type("HEllo ");
    EXPECT_EQ(text(), u"Hello ");
    EXPECT_EQ(layout(), us_english);
  });
}

}  // namespace
