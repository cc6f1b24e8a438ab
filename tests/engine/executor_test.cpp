/*
 * Tests execute_action against the simulated desktop: what a fix, a layout switch, a single-shift
 * request, a hook restore and a settings toggle send, store and pass back to the event sink. The
 * fixture installs English and Russian layouts with hotkey "1", gives the context recorded
 * settings, and records the type of every event handed back to the sink in seen. batches and
 * sent_keys turn the desktop's injected input into (vk, key-up) lists, checking that each input
 * carries the injected marker. Table tests call SetUp again for each case, so the layouts, hotkey,
 * editor and seen start over.
 */
#include "engine/executor.h"

#include <chrono>
#include <thread>
#include <typeindex>

#include "engine/input_marker.h"
#include "engine/layout_switch.h"
#include "engine/prefs.h"
#include "engine/typing_engine.h"
#include "layouts_fixture.h"
#include "os/keys.h"
#include "os/registry.h"

namespace {

using namespace engine_test;

// The registry key under the current user from which the switch hotkey is read.
const std::u16string toggle_key = u"Keyboard Layout\\Toggle";

// The settings the executor writes, recorded.
class recorded_prefs final : public prefs {
 public:
  bool load() override { return true; }
  bool save() override {
    ++saves;
    return true;
  }
  // An unset switch reads as true; the optionals let a test tell "never written" from "written
  // true".
  bool auto_enabled() const override { return automatic.value_or(true); }
  void set_auto_enabled(bool enabled) override { automatic = enabled; }
  bool singleshift_enabled() const override { return singleshift.value_or(true); }
  void set_singleshift_enabled(bool enabled) override { singleshift = enabled; }
  bool has_singleshift_enabled() const override { return singleshift.has_value(); }
  void reset_singleshift_enabled() override { singleshift.reset(); }
  std::pair<std::string, std::string> language_pair() const override { return {}; }
  void set_language_pair(const std::pair<std::string, std::string>&) override {}
  void set_last_version(const std::string&) override {}
  std::string last_version() const override { return {}; }
  bool is_update_declined(const std::string&, const std::string&) const override { return false; }
  void set_update_declined(const std::string&, const std::string&) override {}
  std::string install_id() override { return {}; }

  std::optional<bool> automatic;
  std::optional<bool> singleshift;
  int saves = 0;
};

// One record as (vk, key-up); Unicode records have vk 0.
using key = std::pair<std::uint16_t, bool>;
using key_list = std::vector<key>;

key_list press_keys(std::initializer_list<std::uint16_t> keys) {
  // All presses in the given order, then releases in reverse; {A, B} gives A down, B down, B up, A
  // up.
  key_list list;
  for (const auto vk : keys)
    list.emplace_back(vk, false);
  for (auto it = keys.end(); it != keys.begin();)
    list.emplace_back(*--it, true);
  return list;
}

key_list repeated(const key_list& keys, int times) {
  key_list all;
  for (int i = 0; i < times; ++i)
    all.insert(all.end(), keys.begin(), keys.end());
  return all;
}

// Compared as a whole batch, so sent_keys drops only batches made of exactly this one record.
const key_list closing{{1, true}};

class Executor : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    install({ks::us_english, ks::russian});
    ks::set_switch_hotkey(u"1");
    editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
    context.prefs = settings;
    // Clearing here matters when a table test calls SetUp again between its cases.
    seen.clear();
  }

  void execute(const Action& action) { execute_action(&action, sink, context, engine); }

  // Each batch the desktop received, with its time relative to `start`.
  std::vector<std::pair<std::uint64_t, key_list>> batches(std::uint64_t start) const {
    std::vector<std::pair<std::uint64_t, key_list>> all;
    for (const auto& batch : desktop.input_batches()) {
      key_list keys;
      for (const auto& input : batch.inputs) {
        // Checked on every call, so any injected input without the marker fails the test that
        // reads the batches.
        EXPECT_EQ(input.extra_info, injected_input_marker);
        keys.emplace_back(input.vk, (input.flags & os::keyeventf_keyup) != 0);
      }
      // Times are unsigned and taken relative to start, so start must be read before the action
      // runs.
      all.emplace_back(batch.time_ms - start, keys);
    }
    return all;
  }

  // The batches without their times and without the modifier release's and restore's closing key-ups.
  std::vector<key_list> sent_keys() const {
    std::vector<key_list> keys;
    for (const auto& [time, batch] : batches(0))
      if (batch != closing)
        keys.push_back(batch);
    return keys;
  }

  std::shared_ptr<recorded_prefs> settings = std::make_shared<recorded_prefs>();
  action_context context;
  typing_engine engine;
  os::sim::app editor;
  std::vector<std::type_index> seen;
  hooks::event_sink_fn sink = [this](const event_core::Event* event) {
    // Records the dynamic type of each event handed back and always accepts it.
    seen.emplace_back(typeid(*event));
    return true;
  };
};

TEST_F(Executor, AFixErasesSwitchesAndTypesWithItsPauses) {
  desktop.set_field(editor.window, u"abc");
  desktop.clear_records();
  const std::uint64_t start = desktop.now_ms();
  execute(fix_mistyped_layout_action(u"abc", u"xyz", ks::us_english, ks::russian));

  const key_list erase = repeated({{os::vk_back, false}, {os::vk_back, true}}, 3);
  const key_list typed{{0, false}, {0, true}, {0, false}, {0, true}, {0, false}, {0, true}};
  // Schedule in ms: the modifier release at 0, three Backspace pairs at 0, Alt+Shift at 10, three
  // Unicode pairs at 10, then three closing batches at 20.
  const std::vector<std::pair<std::uint64_t, key_list>> expected{
      {0, closing},  {0, erase},    {10, press_keys({os::vk_lmenu, os::vk_lshift})},
      {10, typed},   {20, closing}, {20, closing},
      {20, closing},
  };
  EXPECT_EQ(batches(start), expected);
  EXPECT_EQ(desktop.text(editor.window), u"xyz");
  EXPECT_EQ(desktop.thread_layout(editor.thread), ks::russian);
  EXPECT_EQ(seen, std::vector<std::type_index>{typeid(fix_mistyped_layout_action)}) << "passed back";

  desktop.clear_records();
  change_last_word_layout same;
  same.typed = u"xyz";
  same.replacement = u"xyZ";
  same.from = same.to = ks::russian;
  execute(same);
  // With equal layouts no hotkey batch is sent between the erase and the text.
  EXPECT_EQ(sent_keys(), (std::vector<key_list>{erase, typed})) << "no switch between equal layouts";
  EXPECT_EQ(desktop.text(editor.window), u"xyZ");
}

TEST_F(Executor, AFixSendsTheKeyItSwallowedAfterItsText) {
  struct swallowed_case {
    const char* name;
    swallowed_key key;
    key_list sent_last;
  };
  // An Enter the application never got is pressed and released; for a key whose press it already
  // had, only the release is sent. Either way it comes after the text.
  const swallowed_case cases[] = {
      {"an Enter whose press the application never had",
       {os::vk_return, swallowed_key::resend::press_and_release},
       {{os::vk_return, false}, {os::vk_return, true}}},
      {"the release of a key whose press it had", {'G', swallowed_key::resend::release}, {{'G', true}}},
  };
  const key_list typed{{0, false}, {0, true}};
  for (const auto& c : cases) {
    SetUp();
    desktop.set_field(editor.window, u"a");
    desktop.clear_records();
    fix_mistyped_layout_action fix(u"a", u"b", ks::us_english, ks::russian);
    fix.key_after = c.key;
    execute(fix);
    const std::vector<key_list> keys = sent_keys();
    ASSERT_GE(keys.size(), 2u) << c.name;
    EXPECT_EQ(keys[keys.size() - 2], typed) << c.name << ": the text goes first";
    EXPECT_EQ(keys.back(), c.sent_last) << c.name;
  }
}

TEST_F(Executor, TheHotkeySettingChoosesTheKeys) {
  struct hotkey_case {
    const char* name;
    std::function<void()> set;
    std::u16string current;
    key_list presses;
  };
  const key_list alt_shift = press_keys({os::vk_lmenu, os::vk_lshift});
  const key_list ctrl_shift = press_keys({os::vk_lshift, os::vk_lcontrol});
  // "1" and "4" use Alt+Shift, "2" uses Ctrl+Shift, "3" sends no keys; a missing key reads as "1",
  // while absent, two-character or number values read as empty and fall back to Alt+Shift.
  // "Hotkey" is used when "Language Hotkey" is absent.
  const hotkey_case cases[] = {
      {"1", [&] { ks::set_switch_hotkey(u"1"); }, u"1", alt_shift},
      {"2", [&] { ks::set_switch_hotkey(u"2"); }, u"2", ctrl_shift},
      {"3", [&] { ks::set_switch_hotkey(u"3"); }, u"3", {}},
      {"4", [&] { ks::set_switch_hotkey(u"4"); }, u"4", alt_shift},
      {"no values", [&] { ks::set_switch_hotkey(std::nullopt); }, u"", alt_shift},
      {"the key cannot be opened", [&] { desktop.registry_remove_key(os::hkey_current_user, toggle_key); },
       u"1", alt_shift},
      {"only Hotkey",
       [&] {
         ks::set_switch_hotkey(std::nullopt);
         desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Hotkey", u"2");
       },
       u"2", ctrl_shift},
      {"too long to read",
       [&] {
         ks::set_switch_hotkey(std::nullopt);
         desktop.registry_set_string(os::hkey_current_user, toggle_key, u"Language Hotkey", u"12");
       },
       u"", alt_shift},
      {"not a text",
       [&] {
         ks::set_switch_hotkey(std::nullopt);
         desktop.registry_set_dword(os::hkey_current_user, toggle_key, u"Language Hotkey", 2);
       },
       u"", alt_shift},
  };
  for (const auto& c : cases) {
    SetUp();
    c.set();
    EXPECT_EQ(sysutil::current_toggle_hotkey(), c.current) << c.name;
    desktop.clear_records();
    const std::uint64_t start = desktop.now_ms();
    execute(switch_layout_action(ks::us_english, ks::russian));
    std::vector<key_list> expected;
    if (!c.presses.empty())
      expected.push_back(c.presses);
    EXPECT_EQ(sent_keys(), expected) << c.name;
    // The first batch is the modifier release even when no hotkey keys follow.
    EXPECT_EQ(batches(start).front(), (std::pair<std::uint64_t, key_list>{0, closing}))
        << c.name << ": modifiers released also without a hotkey";
    // Every switch takes 100 ms of simulated time, whether or not keys are sent.
    EXPECT_EQ(desktop.now_ms() - start, 100u) << c.name;
    EXPECT_EQ(seen, std::vector<std::type_index>{typeid(switch_layout_action)}) << c.name;
  }
}

TEST_F(Executor, TheHotkeyIsPressedOncePerLayoutOnTheWay) {
  install({ks::us_english, ks::german, ks::russian});
  // Waits until the layout service reports all three layouts, advancing simulated time by 10 ms
  // and sleeping 1 ms of real time on each try, at most 2000 tries.
  for (int i = 0; i < 2000 && get_layout_service()->get_sort_order().size() != 3; ++i) {
    desktop.advance(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ks::set_switch_hotkey(u"2");
  desktop.clear_records();
  execute(switch_layout_action(ks::us_english, ks::russian));
  // From English to Russian with German between, the hotkey is pressed twice; from Russian back to
  // English it wraps around with one press.
  EXPECT_EQ(sent_keys(), std::vector<key_list>{repeated(press_keys({os::vk_lshift, os::vk_lcontrol}), 2)});
  EXPECT_EQ(desktop.thread_layout(editor.thread), ks::russian);
  desktop.clear_records();
  execute(switch_layout_action(ks::russian, ks::us_english));
  EXPECT_EQ(sent_keys(), std::vector<key_list>{press_keys({os::vk_lshift, os::vk_lcontrol})}) << "wrapping";
}

TEST_F(Executor, TheWordProcessorWaitsBeforeTheTextAfterACtrlShiftSwitch) {
  struct pause_case {
    std::u16string path;
    std::u16string hotkey;
    std::uint64_t erase_to_typing_ms;
  };
  // The 440 ms pause applies only to the word processor's executable, in either letter case, with
  // the Ctrl+Shift hotkey "2"; with "1", or for another executable, the gap is the usual 10 ms.
  const pause_case cases[] = {
      {u"C:\\Program Files\\Microsoft Office\\Office16\\WINWORD.EXE", u"2", 440},
      {u"C:\\Program Files\\Microsoft Office\\OFFICE14\\winword.exe", u"2", 440},
      {u"C:\\Program Files\\Microsoft Office\\Office16\\WINWORD.EXE", u"1", 10},
      {u"C:\\Program Files\\Microsoft Office\\Office16\\EXCEL.EXE", u"2", 10},
  };
  for (const auto& c : cases) {
    SetUp();
    ks::set_switch_hotkey(c.hotkey);
    desktop.create_app(c.path, u"Document");
    desktop.clear_records();
    const std::uint64_t start = desktop.now_ms();
    execute(fix_mistyped_layout_action(u"a", u"ф", ks::us_english, ks::russian));
    const auto sent = batches(start);
    ASSERT_EQ(sent.size(), 7u);
    // Of the seven batches, index 1 is the erase and index 3 the typed text.
    EXPECT_EQ(sent[3].first - sent[1].first, c.erase_to_typing_ms)
        << std::string(c.path.begin(), c.path.end());
  }
}

TEST_F(Executor, ASingleShiftRequestIsDispatchedAtOnceOrLater) {
  RequestSwitchOnSingleshift now;
  execute(now);
  // Without a delay the request is turned straight into a TrySwitchOnSingleshift, and the request
  // itself is not passed back.
  EXPECT_EQ(seen, std::vector<std::type_index>{typeid(TrySwitchOnSingleshift)})
      << "the request is not passed back";

  seen.clear();
  RequestSwitchOnSingleshift later;
  later.delay_ms = 250;
  execute(later);
  EXPECT_EQ(seen, std::vector<std::type_index>{typeid(RequestSwitchOnSingleshift)});
  // With 250 ms, the request is passed back at once and the try follows only after 250 ms of
  // simulated time: not at 240, but by 260.
  desktop.advance(240);
  EXPECT_EQ(seen.size(), 1u);
  desktop.advance(20);
  EXPECT_EQ(seen, (std::vector<std::type_index>{typeid(RequestSwitchOnSingleshift),
                                                typeid(TrySwitchOnSingleshift)}));
}

TEST_F(Executor, HooksAreInstalledAgainAsTheFlagsSay) {
  context.keyboard_hook =
      std::make_shared<hooks::windows_hook>(os::wh_keyboard_ll, hooks::keyboard_proc, os::hmodule(), 0);
  const os::hhook first = context.keyboard_hook->handle;
  ASSERT_TRUE(first);

  event_core::hooks::restore_hook_action mouse_only;
  mouse_only.flags = event_core::hooks::restore_hook_action::mouse;
  execute(mouse_only);
  // The mouse flag alone leaves the keyboard hook in place.
  EXPECT_EQ(context.keyboard_hook->handle, first);

  event_core::hooks::restore_hook_action both;
  both.flags =
      event_core::hooks::restore_hook_action::keyboard | event_core::hooks::restore_hook_action::mouse;
  execute(both);
  EXPECT_TRUE(context.keyboard_hook->handle);
  EXPECT_NE(context.keyboard_hook->handle, first);
  // With the keyboard flag the hook is installed again under a new handle, and only one keyboard
  // hook remains.
  EXPECT_EQ(desktop.hook_count(os::wh_keyboard_ll), 1u);
  EXPECT_EQ(seen.size(), 2u) << "both passed back, the one without a mouse hook too";
}

TEST_F(Executor, SettingsSwitchesAreStored) {
  // Only the switch given a value is written; an absent one keeps its earlier state.
  execute(toggle_smarttype_action(false, std::nullopt));
  EXPECT_EQ(settings->automatic, false);
  EXPECT_FALSE(settings->singleshift);
  execute(toggle_smarttype_action(std::nullopt, true));
  EXPECT_EQ(settings->singleshift, true);
  execute(toggle_smarttype_action(std::nullopt, std::nullopt));
  EXPECT_EQ(settings->saves, 3) << "saved also when nothing changed";
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Executor, AFixTheApplicationRefusesIsNotReportedAsDone) {
  desktop.refuse_injected_input(true);
  execute(fix_mistyped_layout_action(u"abc", u"xyz", ks::us_english, ks::russian));
  // When the application refuses the injected input, the fix is not passed back; an action that
  // sends no input still is.
  EXPECT_TRUE(seen.empty());
  execute(event_core::typing::word_finished_event());
  EXPECT_EQ(seen, std::vector<std::type_index>{typeid(event_core::typing::word_finished_event)})
      << "an action without input is passed back as always";
}

}  // namespace
