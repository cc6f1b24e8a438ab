/*
 * Checks the synthesized-input helpers against the simulated desktop, which keeps each batch of
 * inputs sent to it. A win_input_builder collects records, and send delivers them as one batch.
 * The sysutil helpers for combos, text, and modifier release and restore build on it. Each check
 * reads the batches back as (vk, scan, flags) records and compares them, in order, with the
 * expected ones.
 */
#include "engine/synthesized_input.h"

#include <gtest/gtest.h>

#include "engine/input_marker.h"
#include "os/keys.h"
#include "os/sim/world.h"

namespace {

using sysutil::win_input_builder;

// Holds only the fields compared as a whole; marker and time are checked one by one in batches().
struct record {
  std::uint16_t vk;
  std::uint16_t scan;
  std::uint32_t flags;

  friend bool operator==(const record& a, const record& b) {
    return a.vk == b.vk && a.scan == b.scan && a.flags == b.flags;
  }
};

std::ostream& operator<<(std::ostream& out, const record& r) {
  return out << "{vk " << std::hex << r.vk << ", scan " << r.scan << ", flags " << r.flags << "}";
}

class SynthesizedInput : public ::testing::Test {
 protected:
  // Resetting the desktop keeps batches and held keys from an earlier check out of this one.
  void SetUp() override { desktop.reset(); }

  // Every batch the desktop received, as (vk, scan, flags) records; each record carries the marker and time
  // 0.
  std::vector<std::vector<record>> batches() const {
    std::vector<std::vector<record>> all;
    for (const auto& batch : desktop.input_batches()) {
      std::vector<record> records;
      for (const auto& input : batch.inputs) {
        EXPECT_EQ(input.extra_info, injected_input_marker);
        EXPECT_EQ(input.time, 0u);
        records.push_back({input.vk, input.scan, input.flags});
      }
      all.push_back(records);
    }
    return all;
  }

  // Expected scan codes come from the same virtual-key mapping, so they follow whatever code the
  // desktop gives a key.
  static std::uint16_t scan_of(std::uint16_t vk) {
    return static_cast<std::uint16_t>(os::map_virtual_key(vk, os::mapvk_vk_to_vsc));
  }
  static record down(std::uint16_t vk, std::uint32_t flags = 0) { return {vk, scan_of(vk), flags}; }
  static record up(std::uint16_t vk, std::uint32_t flags = os::keyeventf_keyup) {
    return {vk, scan_of(vk), flags};
  }
  // The one-record batch that ends each release or restore pass, sent even when nothing was held.
  static std::vector<record> closing() { return {up(1)}; }

  os::sim::world& desktop = os::sim::desktop();
};

// In the expected flags, 1 marks a key the builder sends as extended and 3 adds key-up to it. 4
// and 6 are Unicode down and up, with vk 0 and the character as scan code; 8 and 10 are raw scan
// codes down and up. Sending leaves the builder empty.
TEST_F(SynthesizedInput, EachBuilderOperationMakesItsRecord) {
  win_input_builder builder;
  builder.key_down(os::vk_rshift);
  builder.key_down(os::vk_lshift);
  builder.key_down(os::vk_lwin);
  builder.key_down(os::vk_prior);
  builder.key_up(os::vk_delete);
  builder.key_up('A');
  builder.unicode_down(u'п');
  builder.unicode_up(u'п');
  builder.scan_down(0x1E);
  builder.scan_up(0x1E);
  EXPECT_TRUE(builder.send());
  EXPECT_TRUE(builder.records.empty());

  const std::vector<record> expected{down(os::vk_rshift, 1), down(os::vk_lshift),  down(os::vk_lwin),
                                     down(os::vk_prior),     up(os::vk_delete, 3), up('A'),
                                     {0, u'п', 4},           {0, u'п', 6},         {0, 0x1E, 8},
                                     {0, 0x1E, 10}};
  EXPECT_EQ(batches(), (std::vector<std::vector<record>>{expected}));
}

// All 256 virtual-key codes are counted, so adding or dropping an extended key changes the total.
TEST_F(SynthesizedInput, ExtendedKeysAreExactlyThirteen) {
  int extended = 0;
  for (int vk = 0; vk < 256; ++vk)
    extended += sysutil::is_extended_key(static_cast<std::uint16_t>(vk));
  EXPECT_EQ(extended, 13);
  EXPECT_TRUE(sysutil::is_extended_key(os::vk_pause));
  EXPECT_FALSE(sysutil::is_extended_key(os::vk_next));
}

// With no records, send still returns true, and the desktop gets no batch at all rather than an
// empty one.
TEST_F(SynthesizedInput, EmptySendsNothing) {
  win_input_builder builder;
  sysutil::press_combo(builder, {});
  EXPECT_TRUE(builder.records.empty());
  EXPECT_TRUE(builder.send());
  EXPECT_TRUE(desktop.input_batches().empty());
}

// Each send makes one batch, and press_combo releases keys in the reverse of pressing. Text goes
// as UTF-16 units, so the emoji's surrogates 0xD83D and 0xDE00 add two down-up pairs: six records
// for two characters.
TEST_F(SynthesizedInput, CombosAndTextAreOneBatchEach) {
  win_input_builder builder;
  sysutil::press_combo(builder, {os::vk_lcontrol, 'V'});
  builder.send();
  for (const char16_t unit : std::u16string(u"a\U0001F600"))
    sysutil::add_unicode_key(builder, unit);
  EXPECT_EQ(builder.records.size(), 6u);
  builder.send();

  EXPECT_EQ(batches(),
            (std::vector<std::vector<record>>{
                {down(os::vk_lcontrol), down('V'), up('V'), up(os::vk_lcontrol)},
                {{0, u'a', 4}, {0, u'a', 6}, {0, 0xD83D, 4}, {0, 0xD83D, 6}, {0, 0xDE00, 4}, {0, 0xDE00, 6}},
            }));
}

// With nothing held, release makes only its closing batch, and restore makes three, one per pass.
TEST_F(SynthesizedInput, NothingHeldStillClosesEachPass) {
  const auto snapshot = sysutil::modifier_snapshot();
  EXPECT_EQ(snapshot.size(), 8u);
  sysutil::release_modifiers({}, snapshot);
  EXPECT_EQ(batches(), (std::vector<std::vector<record>>{closing()}));

  desktop.clear_records();
  sysutil::restore_modifiers({}, snapshot);
  EXPECT_EQ(batches(), (std::vector<std::vector<record>>{closing(), closing(), closing()}));
}

// Alt is held but unknown to the engine, and the Windows key is known to the engine but not held,
// so neither is touched. Each modifier goes in its own batch, left Shift before right Ctrl.
// Restore runs three passes (down, up, down), so both keys end held.
TEST_F(SynthesizedInput, OnlyModifiersHeldInBothViewsAreReleasedAndRestored) {
  desktop.key_down(os::vk_rcontrol);
  desktop.key_down(os::vk_lshift);
  desktop.key_down(os::vk_lmenu);
  desktop.clear_records();
  // The engine saw both Ctrl and Shift go down, and a Windows key the system no longer holds, but not Alt.
  const sysutil::key_map engine{{os::vk_rcontrol, true}, {os::vk_lshift, true}, {os::vk_lwin, true}};
  const auto snapshot = sysutil::modifier_snapshot();

  sysutil::release_modifiers(engine, snapshot);
  EXPECT_EQ(batches(),
            (std::vector<std::vector<record>>{{up(os::vk_lshift)}, {up(os::vk_rcontrol, 3)}, closing()}));

  desktop.clear_records();
  sysutil::restore_modifiers(engine, snapshot);
  const std::vector<std::vector<record>> pass_down{
      {down(os::vk_lshift)}, {down(os::vk_rcontrol, 1)}, closing()};
  const std::vector<std::vector<record>> pass_up{{up(os::vk_lshift)}, {up(os::vk_rcontrol, 3)}, closing()};
  std::vector<std::vector<record>> expected = pass_down;
  expected.insert(expected.end(), pass_up.begin(), pass_up.end());
  expected.insert(expected.end(), pass_down.begin(), pass_down.end());
  EXPECT_EQ(batches(), expected);
  EXPECT_TRUE(desktop.key_down_now(os::vk_lshift));
  EXPECT_TRUE(desktop.key_down_now(os::vk_rcontrol));
}

// send_ctrl_c releases the held Shift, sends Ctrl+C as one batch, then restores Shift in three
// closed passes. With nothing held, send_shift_left_ctrl_c still sends one closing before its
// single batch and three after it.
TEST_F(SynthesizedInput, CopyCombinationsAreReleasedSends) {
  desktop.key_down(os::vk_lshift);
  desktop.clear_records();
  const sysutil::key_map engine{{os::vk_lshift, true}};

  sysutil::send_ctrl_c(engine);
  const std::vector<record> ctrl_c{down(os::vk_lcontrol), down('C'), up('C'), up(os::vk_lcontrol)};
  std::vector<std::vector<record>> expected{{up(os::vk_lshift)}, closing(), ctrl_c};
  for (int pass = 0; pass < 3; ++pass)
    expected.insert(expected.end(), {{pass == 1 ? up(os::vk_lshift) : down(os::vk_lshift)}, closing()});
  EXPECT_EQ(batches(), expected);

  desktop.clear_records();
  sysutil::send_shift_left_ctrl_c({});
  EXPECT_EQ(batches(), (std::vector<std::vector<record>>{
                           closing(),
                           {down(os::vk_lshift), down(os::vk_left, 1), up(os::vk_left, 3), up(os::vk_lshift),
                            down(os::vk_lcontrol), down('C'), up('C'), up(os::vk_lcontrol)},
                           closing(),
                           closing(),
                           closing(),
                       }));
}

}  // namespace
