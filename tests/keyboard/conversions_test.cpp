/*
 * Tests libkeyboard input sources built in memory from layout description files. It converts
 * between characters, VK codes and scan codes, composes dead keys, and translates keys and text
 * between layouts. Every test runs twice, once per pointer form, so both table layouts must give
 * the same answers.
 */
#include <gtest/gtest.h>

#include "keyboard/kbd_records.h"
#include "layout_fixture.h"
#include "os/keys.h"

using libkeyboard::keystroke;
using libkeyboard::keystrokes;
using namespace keyboard_test;

namespace {

// Short names for the modifier and lock bits, so the case tables stay readable.
constexpr std::uint32_t shift = libkeyboard::kbdshift;
constexpr std::uint32_t ctrl = libkeyboard::kbdctrl;
constexpr std::uint32_t alt = libkeyboard::kbdalt;
constexpr std::uint32_t caps = libkeyboard::lock_caps;

// Builds a keystroke from a code, modifiers and locks. The same helper makes VK and scan
// keystrokes, since both share the type.
keystroke vk(std::uint32_t code, std::uint32_t modifiers = 0, std::uint32_t locks = 0) {
  return {code, modifiers, locks};
}

// Every table is read the same way in both pointer forms: each test runs on both.
class conversions : public ::testing::TestWithParam<form> {
 protected:
  libkeyboard::input_source_ptr source(const std::string& name) {
    return memory_source(layout_file(name), GetParam());
  }
};

// The name generator gives each instance a readable suffix from its form.
INSTANTIATE_TEST_SUITE_P(forms,
                         conversions,
                         ::testing::Values(form::bits32, form::bits64),
                         [](const auto& info) { return form_name(info.param); });

// The printable characters a layout's tables hold, as the description lists them.
std::u16string typed_characters(const layouts::description& layout) {
  // Characters are kept in order of first appearance. Each is added once, and dead-key results are
  // appended after the table cells.
  std::u16string chars;
  for (const layouts::char_table& table : layout.tables) {
    for (const layouts::row& row : table.rows) {
      for (const layouts::cell& cell : row.cells) {
        // Skips control characters below space and DEL, which have no printable form to
        // round-trip.
        if (cell.type == layouts::cell::kind::character && cell.value >= 0x20 && cell.value != 0x7F &&
            chars.find(cell.value) == std::u16string::npos) {
          chars.push_back(cell.value);
        }
      }
    }
  }
  for (const layouts::dead_key& d : layout.dead_keys) {
    if (chars.find(d.composed) == std::u16string::npos) {
      chars.push_back(d.composed);
    }
  }
  return chars;
}

TEST_P(conversions, every_character_of_every_layout_round_trips_through_its_scan_codes) {
  for (const std::string name : {"us", "ru", "uk", "be", "de"}) {
    const layouts::description layout = layout_file(name);
    const auto s = memory_source(layout, GetParam());
    ASSERT_TRUE(s->is_valid()) << name;
    const std::u16string chars = typed_characters(layout);
    // More than 40 characters shows the description was really read, not just turned into an empty
    // source.
    ASSERT_GT(chars.size(), 40u) << name;
    for (char16_t c : chars) {
      const std::u16string text(1, c);
      const keystrokes scans = s->scans_for_text(text);
      EXPECT_FALSE(scans.empty()) << name << " U+" << std::hex << unsigned(c);
      EXPECT_EQ(s->text_for_scans(scans), text) << name << " U+" << std::hex << unsigned(c);
    }
  }
}

// The German case includes dead-key compositions and a bare "^", so the round trip must go through
// dead-key sequences.
TEST_P(conversions, words_round_trip) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"us", u"Hello, world! [x] 42"},           {"ru", u"Съешь же ещё этих мягких булок."},
      {"uk", u"Ґанок їжака є, п'ять"},           {"be", u"Ўсё добра, дзякуй і да пабачэння"},
      {"de", u"Grüße, Straße: Ärger {ê à é} ^"},
  };
  for (const auto& [name, word] : cases) {
    const auto s = source(name);
    EXPECT_EQ(s->text_for_scans(s->scans_for_text(word)), word) << name;
    EXPECT_EQ(s->text_for_vks(s->vks_for_text(word)), word) << name;
  }
}

TEST_P(conversions, english_keys_read_through_russian) {
  const auto us = source("us");
  const auto ru = memory_source(layout_file("ru"), GetParam(), os::hkl{0x04190419});
  EXPECT_EQ(ru->text_for_scans(us->scans_for_text(u"ghbdtn")), u"привет");
  EXPECT_EQ(ru->translate_text_from(u"ghbdtn", us), u"привет");
  // Translation is all or nothing: Latin letters have no Russian key, so the whole result is
  // empty.
  EXPECT_EQ(us->translate_text_from(u"Ghbdtn", ru), u"");  // the Russian layout cannot type Latin letters
  EXPECT_EQ(us->translate_text_from(u"Привет", ru), u"Ghbdtn");
}

TEST_P(conversions, characters_of_keys_follow_shift_and_caps_lock) {
  const auto us = source("us");
  const auto uk = source("uk");
  const struct {
    libkeyboard::input_source_ptr s;
    keystroke key;
    std::optional<char16_t> expected;
  } cases[] = {
      {us, vk('A'), u'a'},
      {us, vk('A', shift), u'A'},
      {us, vk('A', 0, caps), u'A'},      // caps applies to a CAPLOK row
      {us, vk('A', shift, caps), u'a'},  // and Shift undoes it
      {us, vk('1', 0, caps), u'1'},      // not to a row without CAPLOK
      {us, vk('1', shift, caps), u'!'},
      {us, vk(os::vk_oem_4, ctrl), u'\x1B'},      // a key with a Ctrl column
      {us, vk('A', ctrl), std::nullopt},          // the Ctrl column lies past a two-column table
      {us, vk('A', shift | ctrl), std::nullopt},  // a combination whose column is SHFT_INVALID
      {us, vk('A', 8), std::nullopt},             // above wMaxModBits
      {us, vk(os::vk_numpad0 + 7), u'7'},
      {uk, vk('U', ctrl | alt), u'ґ'},
      {uk, vk('U', ctrl | alt | shift), u'Ґ'},
      {uk, vk('U', ctrl | alt, caps), u'Ґ'},
      {uk, vk('U'), u'г'},
      {uk, vk('S'), u'і'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.s->char_for_vk(c.key), c.expected)
        << c.key.code << " " << c.key.modifiers << " " << c.key.locks;
  }
}

// vk_for_char returns the key together with the modifiers of the column the character sits in. The
// main row is found before the keypad, and the highest column can still be reached.
TEST_P(conversions, keys_of_characters_carry_the_modifiers_of_their_column) {
  const auto us = source("us");
  const auto uk = source("uk");
  const auto odd = source("odd");
  EXPECT_EQ(us->vk_for_char(u'a'), vk('A'));
  EXPECT_EQ(us->vk_for_char(u'A'), vk('A', shift));
  EXPECT_EQ(us->vk_for_char(u'~'), vk(os::vk_oem_3, shift));
  EXPECT_EQ(us->vk_for_char(u'1'), vk('1'));  // the main row comes before the keypad
  EXPECT_EQ(uk->vk_for_char(u'ґ'), vk('U', ctrl | alt));
  EXPECT_EQ(odd->vk_for_char(u'æ'), vk('A', ctrl | alt));
  EXPECT_EQ(odd->vk_for_char(u'§'), vk('S', shift | ctrl | alt));  // the highest combination
  EXPECT_EQ(odd->char_for_vk(vk('S', shift | ctrl | alt)), u'§');
  EXPECT_EQ(us->vk_for_char(u'ж'), std::nullopt);
  EXPECT_EQ(us->scan_for_char(u'q'), vk(0x10));
  EXPECT_EQ(us->char_for_scan(vk(0x10, shift)), u'Q');
}

// A dead key followed by a key the table lists composes one character. An unlisted pair gives the
// accent and then the letter, and Space gives the accent alone. compose returns a single character
// as it is, and nullopt for an unknown pair, a longer string or empty input.
TEST_P(conversions, dead_keys_compose_and_decompose) {
  const auto de = source("de");
  const keystroke circumflex = vk(os::vk_oem_5);
  const keystroke acute = vk(os::vk_oem_6);
  const keystroke grave = vk(os::vk_oem_6, shift);
  EXPECT_EQ(de->text_for_vks({circumflex, vk('E')}), u"ê");
  EXPECT_EQ(de->text_for_vks({acute, vk('E', shift)}), u"É");
  EXPECT_EQ(de->text_for_vks({grave, vk('A')}), u"à");
  EXPECT_EQ(de->text_for_vks({acute, vk('X')}), u"´x");  // a pair the table does not list
  EXPECT_EQ(de->text_for_vks({acute, vk(os::vk_space)}), u"´");
  EXPECT_EQ(de->vks_for_text(u"ê"), (keystrokes{circumflex, vk('E')}));
  EXPECT_EQ(de->vks_for_text(u"^"), (keystrokes{circumflex, vk(os::vk_space)}));
  EXPECT_EQ(de->vk_for_char(u'`'), grave);  // an accent gives its dead key
  EXPECT_EQ(de->char_for_vk(circumflex), u'^');
  EXPECT_TRUE(de->is_dead_key(circumflex));
  EXPECT_TRUE(de->is_dead_key(grave));
  EXPECT_FALSE(de->is_dead_key(vk('E')));
  EXPECT_FALSE(de->is_dead_key(vk(0x07)));
  EXPECT_TRUE(de->is_dead_char(u'^'));
  EXPECT_TRUE(de->is_dead_char(u'´'));
  EXPECT_FALSE(de->is_dead_char(u'e'));
  EXPECT_EQ(de->compose(u"^e"), u'ê');
  EXPECT_EQ(de->compose(u"e"), u'e');
  EXPECT_EQ(de->compose(u"^x"), std::nullopt);
  EXPECT_EQ(de->compose(u"^e^"), std::nullopt);
  EXPECT_EQ(de->compose(u""), std::nullopt);
  EXPECT_EQ(de->decompose(u'ê'), u"^e");
  EXPECT_EQ(de->decompose(u'e'), u"e");
  const auto us = source("us");
  EXPECT_FALSE(us->is_dead_char(u'^'));  // no dead-key table at all
  EXPECT_EQ(us->compose(u"^e"), std::nullopt);
  EXPECT_EQ(us->decompose(u'ê'), u"ê");
}

// Each case's locks value is passed through to the result together with Shift. Values 1 and 3 give
// navigation codes for keypad scans, while 0 gives digits. Scans off the keypad, like 0x1E, ignore
// locks.
TEST_P(conversions, numpad_keys_are_digits_unless_navigation_is_asked) {
  const auto us = source("us");
  const struct {
    std::uint32_t scan;
    std::uint32_t locks;
    std::uint32_t expected_vk;
  } cases[] = {
      {0x47, 0, os::vk_numpad0 + 7}, {0x47, 1, os::vk_home},
      {0x53, 0, os::vk_decimal},     {0x53, 1, os::vk_delete},
      {0x4C, 0, os::vk_numpad0 + 5}, {0x52, 3, os::vk_insert},
      {0x4A, 0, os::vk_subtract},    {0x1E, 1, 'A'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(us->vk_for_scan(vk(c.scan, shift, c.locks)), vk(c.expected_vk, shift, c.locks)) << c.scan;
  }
}

// Prefixed keys come back as bare scan codes, so Right Control shares 0x1D with Left Control. When
// reading scans, the base table answers first, and the E0/E1 lists answer only past its end.
TEST_P(conversions, prefixed_scan_codes_come_from_the_e0_and_e1_lists) {
  const auto us = source("us");
  const auto odd = source("odd");
  EXPECT_EQ(us->scan_for_vk(vk(os::vk_rcontrol, ctrl)), vk(0x1D, ctrl));  // bare, no prefix mark
  EXPECT_EQ(us->scan_for_vk(vk(os::vk_pause)), vk(0x1D));
  EXPECT_EQ(us->scan_for_vk(vk(os::vk_divide)), vk(0x35));
  EXPECT_EQ(us->vk_for_scan(vk(0x1D)), vk(os::vk_lcontrol));  // below the table's end the table answers
  EXPECT_EQ(odd->vk_for_scan(vk(0x2C)), vk('Z'));             // past the table's end the lists answer
  EXPECT_EQ(odd->scan_for_vk(vk('X')), vk(0x2D));
  EXPECT_EQ(odd->vk_for_scan(vk(0x39)), std::nullopt);
  EXPECT_EQ(odd->vk_for_scan(vk(0x1FF)), std::nullopt);
  EXPECT_EQ(us->scan_for_vk(vk(0x1FF)), std::nullopt);
}

// Ligature and WCH_NONE cells have no character, and a single such key empties the whole text. The
// special cell values are never mapped back to keys.
TEST_P(conversions, cells_without_a_character_never_appear_in_text) {
  const auto odd = source("odd");
  EXPECT_EQ(odd->char_for_vk(vk('Q', ctrl | alt)), std::nullopt);  // a ligature cell
  EXPECT_EQ(odd->char_for_vk(vk('A', ctrl)), std::nullopt);        // a WCH_NONE cell
  EXPECT_EQ(odd->char_for_vk(vk('X')), std::nullopt);
  EXPECT_EQ(odd->char_for_vk(vk('Q', ctrl)), u'\x11');
  EXPECT_EQ(odd->text_for_vks({vk('Q'), vk('Q', ctrl | alt)}), u"");
  for (char16_t special : {kbd::wch_none, kbd::wch_dead, kbd::wch_lgtr}) {
    EXPECT_EQ(odd->vk_for_char(special), std::nullopt);
    EXPECT_EQ(odd->vks_for_text(std::u16string(1, special)), keystrokes{});
  }
}

TEST_P(conversions, continuation_rows_are_no_keys) {
  const auto odd = source("odd");
  // The caps row of W is read from its continuation row, but that row's own code is not a key. A
  // character found only there has no key.
  EXPECT_EQ(odd->char_for_vk(vk('W', 0, caps)), u'W');
  EXPECT_EQ(odd->char_for_vk(vk(kbd::continuation_vk)), std::nullopt);
  EXPECT_EQ(odd->vk_for_char(u'ŵ'), std::nullopt);
}

// A single unmappable character or key empties the whole conversion, while empty input converts to
// empty output.
TEST_P(conversions, sequences_are_all_or_nothing) {
  const auto us = source("us");
  EXPECT_EQ(us->scans_for_text(u""), keystrokes{});
  EXPECT_EQ(us->text_for_scans({}), u"");
  EXPECT_EQ(us->vks_for_text(u"abcж"), keystrokes{});
  EXPECT_EQ(us->text_for_scans({vk(0x1E), vk(0x00)}), u"");  // scan 0 has no key
  EXPECT_EQ(us->text_for_vks({vk('A'), vk('A', ctrl)}), u"");
}

// Keys keep their position across layouts: shifted Y on US is shifted Z on German, and the third
// key comes back unchanged. A null source, or the same layout, returns the input as it is.
TEST_P(conversions, keys_translate_between_layouts_by_position) {
  const auto us = source("us");
  const auto de = memory_source(layout_file("de"), GetParam(), os::hkl{0x04070407});
  const keystrokes typed{vk('Y', shift), vk(os::vk_oem_1), vk(0x07)};
  EXPECT_EQ(de->translate_vks_from(typed, us), (keystrokes{vk('Z', shift), vk(os::vk_oem_3), vk(0x07)}));
  EXPECT_EQ(de->translate_vks_from(typed, nullptr), typed);
  EXPECT_EQ(us->translate_vks_from(typed, us), typed);
  EXPECT_EQ(de->translate_text_from(u"zy", nullptr), u"zy");
  EXPECT_EQ(de->translate_text_from(u"zy", us), u"yz");
  EXPECT_EQ(us->translate_text_from(u"zy", us), u"zy");
}

// The source is built over 64 bytes with no tables. It still reports its hkl and language.
// Conversions give nullopt or empty results, compose and decompose pass single characters through,
// and translation with a null source returns its input.
TEST_P(conversions, an_unloaded_source_answers_neutrally) {
  const auto us = source("us");
  const auto none = source_over(base_of(GetParam()), std::vector<std::uint8_t>(64), 0, GetParam());
  EXPECT_FALSE(none->is_valid());
  EXPECT_FALSE(none->reserved_predicate());
  EXPECT_EQ(none->hkl(), os::hkl{0x04090409});
  EXPECT_EQ(none->language(), "test");
  EXPECT_EQ(none->vk_for_char(u'a'), std::nullopt);
  EXPECT_EQ(none->scan_for_char(u'a'), std::nullopt);
  EXPECT_EQ(none->char_for_vk(vk('A')), std::nullopt);
  EXPECT_EQ(none->char_for_scan(vk(0x1E)), std::nullopt);
  EXPECT_EQ(none->scan_for_vk(vk('A')), std::nullopt);
  EXPECT_EQ(none->vk_for_scan(vk(0x1E)), std::nullopt);
  EXPECT_EQ(none->text_for_scans({vk(0x1E)}), u"");
  EXPECT_EQ(none->vks_for_text(u"a"), keystrokes{});
  EXPECT_EQ(none->compose(u"e"), u'e');
  EXPECT_EQ(none->compose(u"^e"), std::nullopt);
  EXPECT_EQ(none->decompose(u'ê'), u"ê");
  EXPECT_FALSE(none->is_dead_key(vk('A')));
  EXPECT_FALSE(none->is_dead_char(u'^'));
  EXPECT_EQ(none->translate_vks_from({vk('A')}, us), keystrokes{vk('A')});
  EXPECT_EQ(none->translate_text_from(u"abc", us), u"");
  EXPECT_EQ(none->translate_text_from(u"abc", nullptr), u"abc");
}

}  // namespace
