#include "os/keys.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::us_english;

class ManualConversion : public e2e::program {};

TEST_F(ManualConversion, DoubleShiftConvertsTheLastWord) {
  for (const bool singleshift : {false, true}) {
    SetUp();
    run({false, singleshift}, [&] {
      desktop.type("ghbdtn");
      double_tap(os::vk_lshift);
      EXPECT_EQ(text(), u"привет") << "SingleShift " << singleshift;
      EXPECT_EQ(layout(), russian) << "SingleShift " << singleshift;
      desktop.type(" vbh");
      EXPECT_EQ(text(), u"привет мир") << "SingleShift " << singleshift;
    });
    TearDown();
  }
}

// The last letter of the word is still down when the first tap begins and is released during a tap or
// between the taps: that release is no typing and breaks neither tap.
TEST_F(ManualConversion, DoubleShiftConvertsAWordWhoseLastLetterIsReleasedDuringTheTaps) {
  enum class released { in_first_tap, between_taps, in_second_tap };
  for (const bool singleshift : {false, true}) {
    for (const released when : {released::in_first_tap, released::between_taps, released::in_second_tap}) {
      SetUp();
      run({false, singleshift}, [&] {
        const auto release_if = [&](released now) {
          if (when == now)
            desktop.key_up('N');
        };
        desktop.type("ghbdt");
        desktop.key_down('N');
        desktop.advance(150);
        desktop.key_down(os::vk_lshift);
        release_if(released::in_first_tap);
        desktop.advance(30);
        desktop.key_up(os::vk_lshift);
        release_if(released::between_taps);
        desktop.advance(50);
        desktop.key_down(os::vk_lshift);
        release_if(released::in_second_tap);
        desktop.advance(30);
        desktop.key_up(os::vk_lshift);
        desktop.advance(500);
        EXPECT_EQ(text(), u"привет") << "SingleShift " << singleshift << ", release "
                                     << static_cast<int>(when);
        EXPECT_EQ(layout(), russian) << "SingleShift " << singleshift << ", release "
                                     << static_cast<int>(when);
      });
      TearDown();
    }
  }
}

TEST_F(ManualConversion, DoubleShiftTakesBackAnAutomaticCorrection) {
  run({true, false}, [&] {
    desktop.type("ghbdtn ");
    ASSERT_EQ(text(), u"привет ");
    ASSERT_EQ(layout(), russian);
    double_tap(os::vk_lshift);
    EXPECT_EQ(text(), u"ghbdtn ");
    EXPECT_EQ(layout(), us_english);
    desktop.type("is");
    EXPECT_EQ(text(), u"ghbdtn is") << "the next word is typed in the layout the conversion chose";
  });
}

TEST_F(ManualConversion, PauseConvertsTheLastWord) {
  run({false, true}, [&] {
    desktop.type("ghbdtn");
    desktop.press(os::vk_pause);
    desktop.advance(200);
    EXPECT_EQ(text(), u"привет");
    EXPECT_EQ(layout(), russian);
    desktop.press(os::vk_pause);
    desktop.advance(200);
    EXPECT_EQ(text(), u"ghbdtn") << "and back";
    EXPECT_EQ(layout(), us_english);
  });
}

TEST_F(ManualConversion, ASingleShiftTapSwitchesTheLayout) {
  run({true, true}, [&] {
    tap(os::vk_lshift);
    EXPECT_EQ(layout(), russian);
    tap(os::vk_lshift);
    EXPECT_EQ(layout(), us_english) << "the next layout wraps to the first";
    EXPECT_EQ(text(), u"");
  });
}

TEST_F(ManualConversion, OtherShiftUsesDoNotSwitch) {
  run({true, true}, [&] {
    desktop.advance(200);
    desktop.key_down(os::vk_lshift);
    desktop.type("a");
    desktop.key_up(os::vk_lshift);
    desktop.advance(400);
    EXPECT_EQ(layout(), us_english) << "Shift held with a letter";
    EXPECT_EQ(text(), u"A");

    desktop.type("b");
    desktop.press(os::vk_lshift);
    desktop.advance(400);
    EXPECT_EQ(layout(), us_english) << "a tap right after a key";

    desktop.advance(200);
    desktop.key_down(os::vk_lshift);
    desktop.key_down(os::vk_rshift);
    desktop.key_up(os::vk_rshift);
    desktop.key_up(os::vk_lshift);
    desktop.advance(400);
    EXPECT_EQ(layout(), us_english) << "both Shifts";
  });
}

TEST_F(ManualConversion, TwoDifferentShiftsAreNoDoubleTap) {
  run({false, false}, [&] {
    desktop.type("ghbdtn");
    desktop.advance(200);
    desktop.press(os::vk_lshift);
    desktop.advance(50);
    desktop.press(os::vk_rshift);
    desktop.advance(500);
    EXPECT_EQ(text(), u"ghbdtn");
    EXPECT_EQ(layout(), us_english);
  });
}

TEST_F(ManualConversion, DoubleShiftConvertsTheSelection) {
  for (const bool singleshift : {false, true}) {
    SetUp();
    run({true, singleshift}, [&] {
      desktop.set_field(editor.window, u"ghbdtn vbh", 10, 0);
      desktop.set_clipboard_text(u"the user's text");
      double_tap(os::vk_lshift);
      EXPECT_EQ(text(), u"привет мир") << "SingleShift " << singleshift;
      EXPECT_EQ(layout(), russian) << "SingleShift " << singleshift;
      EXPECT_EQ(desktop.clipboard_text(), u"the user's text") << "SingleShift " << singleshift;
    });
    TearDown();
  }
}

// "ghbdtn vbh" became "привет мир"; then the application changes its selection by itself (a search, a touch
// or pen selection, an assistive tool), with no key or click the program sees. Pause or double Shift converts
// what is selected then and erases nothing else; with nothing selected the last word converts as typed. A
// clipboard the program cannot borrow leaves the text as it was.
struct selection_by_itself {
  const char* name;
  std::size_t caret;
  std::size_t anchor;
  bool clipboard_held;
  std::u16string shown;
  os::hkl layout;
};

const selection_by_itself selections_by_itself[] = {
    {"nothing selected", 10, 10, false, u"привет vbh", us_english},
    {"all, the caret at the end", 10, 0, false, u"ghbdtn vbh", us_english},
    {"all, the caret at the start", 0, 10, false, u"ghbdtn vbh", us_english},
    {"the first word", 6, 0, false, u"ghbdtn мир", us_english},
    {"the first word, the caret at the start", 0, 6, false, u"ghbdtn мир", us_english},
    {"across the words, up to the last word's end", 10, 4, false, u"привtn vbh", us_english},
    {"the space before the last word", 7, 6, false, u"привет мир", russian},
    {"all, the clipboard held by another program", 10, 0, true, u"привет мир", russian},
    {"nothing selected, the clipboard held by another program", 10, 10, true, u"привет мир", russian},
};

void PrintTo(const selection_by_itself& c, std::ostream* out) {
  *out << c.name;
}

enum class asked_by { pause, double_shift };

void PrintTo(asked_by asked, std::ostream* out) {
  *out << (asked == asked_by::pause ? "Pause" : "double Shift");
}

class SelectionByTheApplication
    : public e2e::program,
      public ::testing::WithParamInterface<std::tuple<selection_by_itself, asked_by, installed_first>> {};

TEST_P(SelectionByTheApplication, ConvertsWhatIsSelectedAndErasesNothingElse) {
  const auto& [c, asked, first] = GetParam();
  install_us_and_russian(first);
  desktop.set_clipboard_text(u"the user's text");
  run({true, false}, [&] {
    desktop.type("ghbdtn vbh");
    desktop.advance(200);
    ASSERT_EQ(text(), u"привет мир");
    desktop.set_field(editor.window, text(), c.caret, c.anchor);
    desktop.hold_clipboard(c.clipboard_held);
    if (asked == asked_by::pause) {
      desktop.advance(200);
      desktop.press(os::vk_pause);
    } else {
      double_tap(os::vk_lshift);
    }
    desktop.advance(500);
    desktop.hold_clipboard(false);
    EXPECT_EQ(text(), c.shown);
    EXPECT_EQ(layout(), c.layout);
    EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
  });
}

INSTANTIATE_TEST_SUITE_P(Selections,
                         SelectionByTheApplication,
                         ::testing::Combine(::testing::ValuesIn(selections_by_itself),
                                            ::testing::Values(asked_by::pause, asked_by::double_shift),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
