#include <gtest/gtest.h>

#include "os/keys.h"
#include "small_model_engine.h"

namespace {

using namespace engine_test;
using kbm_build::dictionary_kind;

constexpr dictionary_kind lower = dictionary_kind::lowercase;
constexpr std::int64_t one_second = 1000000000;

// What the engine still remembers after an event: empty where the event's outcome is not the point.
struct remembered {
  std::optional<bool> phrase;
  std::optional<bool> fix;
  std::optional<bool> switched_layout;
  std::optional<bool> shift_tap;
};

class ForgetTable : public small_model_engine {
 protected:
  // A phrase waiting ("ytn "), a fix of the word being typed that switched to Russian, and a Shift pressed
  // alone after a quiet second.
  void remember_everything() {
    load_model({{lower, u"\u0002нет\u0003", 0, false}, {lower, u"\u0002ты\u0003", 0, false}});
    type(u"ytn n");
    process(fix_mistyped_layout_action(u"n", u"т", ks::us_english, ks::russian));
    event_core::key_event shift = in_editor(key(os::vk_lshift, 0x2A, event_core::key_down, ks::russian));
    shift.timestamp += one_second;
    process(shift);
    ASSERT_EQ(engine.waiting_phrase().text(), u"ytn ");
    ASSERT_TRUE(engine.word_fix().auto_fixed());
    ASSERT_TRUE(engine.layout_switched_to());
    ASSERT_EQ(engine.shift_tap_state(), singleshift_state::shift_down);
  }

  remembered what_is_remembered() const {
    remembered now;
    now.phrase = !engine.waiting_phrase().text().empty();
    now.fix = engine.word_fix().auto_fixed();
    now.switched_layout = static_cast<bool>(engine.layout_switched_to());
    now.shift_tap = engine.shift_tap_state() != singleshift_state::idle;
    return now;
  }

  void click() {
    event_core::mouse_event click;
    click.action = event_core::key_down;
    process(click);
  }
};

TEST_F(ForgetTable, EachEventForgetsItsParts) {
  struct event_case {
    const char* name;
    std::function<void()> event;
    remembered after;
  };
  const event_case cases[] = {
      {"a click", [&] { click(); }, {false, false, false, false}},
      {"another application in front",
       [&] { process(event_core::hooks::active_app_changed()); },
       {false, false, false, true}},
      {"a key in another window",
       [&] {
         const auto other = desktop.create_app(u"C:\\Apps\\other.exe", u"Other");
         process(in_app(keys_for(u"ч", ks::russian).front(), other));
       },
       {false, false, false, std::nullopt}},
      {"the word's end",
       [&] { type(u" x", ks::us_english, ks::russian); },
       {std::nullopt, false, false, false}},
      {"Backspace into the words before",
       [&] {
         press(os::vk_back, event_core::key_down, ks::russian);
         press(os::vk_back, event_core::key_up, ks::russian);
       },
       {false, std::nullopt, std::nullopt, false}},
      {"a manual conversion", [&] { convert_by_pause(ks::russian); }, {false, true, true, false}},
      {"a key in a password field",
       [&] {
         event_core::key_event key = in_editor(keys_for(u"ч", ks::russian).front());
         key.password_field = true;
         process(key);
       },
       {true, false, false, false}},
      {"switching automatic correction off",
       [&] { process(toggle_smarttype_action(false, std::nullopt)); },
       {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SetUp();
    remember_everything();
    c.event();
    const remembered now = what_is_remembered();
    const auto check = [&](const std::optional<bool>& expected, const std::optional<bool>& actual,
                           const char* part) {
      if (expected) {
        EXPECT_EQ(actual, expected) << c.name << ": " << part;
      }
    };
    check(c.after.phrase, now.phrase, "the phrase");
    check(c.after.fix, now.fix, "the fix");
    check(c.after.switched_layout, now.switched_layout, "the layout switched to");
    check(c.after.shift_tap, now.shift_tap, "the Shift tap");
    TearDown();
  }
}

// A forgotten phrase is not retyped with the word that settles it.
TEST_F(ForgetTable, AForgottenPhraseIsNotRetyped) {
  struct phrase_case {
    const char* name;
    std::function<void()> between;
    bool retyped;
  };
  const phrase_case cases[] = {
      {"nothing between", [] {}, true},
      {"a click", [&] { click(); }, false},
      {"another application in front", [&] { process(event_core::hooks::active_app_changed()); }, false},
  };
  for (const auto& c : cases) {
    SetUp();
    record_fixes();
    load_model({{lower, u"\u0002нет\u0003", 0, false},
                {lower, u"ytn ntcn", -40, false},
                {lower, u"нет тест", 40, false}});
    type(u"ytn ");
    c.between();
    type(u"ntcn ");
    bool retyped = false;
    for (const auto& fix : fixes())
      retyped = retyped || fix.typed.find(u"ytn ") != std::u16string::npos;
    EXPECT_EQ(retyped, c.retyped) << c.name;
    TearDown();
  }
}

}  // namespace
