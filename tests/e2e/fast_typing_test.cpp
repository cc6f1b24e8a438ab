#include <optional>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "os/sim/typist.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;

// Phrases typed quickly in the wrong layout: the keys (as the US keyboard labels them) typed with the US
// layout active, and what the editor must show. The program ends in the Russian layout.
struct phrase {
  const char* keys;
  std::u16string shown;
};

const phrase phrases[] = {
    {"ghbdtn vbh ", u"привет мир "},
    {"yt pyf. ", u"не знаю "},
    {"z nt,z k.,k. ", u"я тебя люблю "},
    // The Russian comma is Shift with the key of "/": the word before it is fixed while Shift is held.
    {"ghbdtn? rfr ltkf? ", u"привет, как дела, "},
    {"@Lf? 'nj njn cfvsq le,@? gjlevfk ", u"\"Да, это тот самый дуб\", подумал "},
    {"D ,j.? gj yfibv ecnfdfv? nfrjq ", u"В бою, по нашим уставам, такой "},
    // Shift released between overlapping keys: the short word before goes with the word after it.
    {"D Hjccbb ", u"В России "},
    {"Vs botv Juytyysq ", u"Мы ищем Огненный "},
};

// How the user's keys follow one another: one at a time with no time between them, or at a pace.
struct timing {
  const char* name;
  std::optional<os::sim::typing_pace> pace;
};

const timing timings[] = {
    {"one key at a time", std::nullopt},
    {"rollover, seed 1", os::sim::rollover_pace(1)},
    {"rollover, seed 2", os::sim::rollover_pace(2)},
    {"rollover, seed 3", os::sim::rollover_pace(3)},
    {"rollover, seed 4", os::sim::rollover_pace(4)},
    {"rollover, seed 5", os::sim::rollover_pace(5)},
    {"rollover, seed 6", os::sim::rollover_pace(6)},
    {"next key 0 ms after a release", os::sim::after_release_pace(0)},
    {"next key 5 ms after a release", os::sim::after_release_pace(5)},
    {"next key 10 ms after a release", os::sim::after_release_pace(10)},
    {"next key 20 ms after a release", os::sim::after_release_pace(20)},
};

void PrintTo(const phrase& p, std::ostream* out) {
  *out << '"' << p.keys << '"';
}

void PrintTo(const timing& t, std::ostream* out) {
  *out << t.name;
}

class FastTyping : public e2e::program,
                   public ::testing::WithParamInterface<std::tuple<phrase, timing, installed_first>> {};

TEST_P(FastTyping, ComesOutAsMeant) {
  const auto& [p, t, first] = GetParam();
  install_us_and_russian(first);
  run({}, [&] {
    if (t.pace)
      os::sim::type_keys(desktop, os::sim::us_keys(p.keys), *t.pace);
    else
      desktop.type(p.keys);
    desktop.advance(300);
    EXPECT_TRUE(text() == p.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), russian);
  });
}

INSTANTIATE_TEST_SUITE_P(Phrases,
                         FastTyping,
                         ::testing::Combine(::testing::ValuesIn(phrases),
                                            ::testing::ValuesIn(timings),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

// Very fast rollover: keys 30-40 ms apart, held so long that three or four are down at once. No letter moves
// into the word before it.
struct fast_rollover {
  const char* keys;
  std::u16string shown;
};

const fast_rollover fast_phrases[] = {
    {"vjcrdf Gfhbc ", u"москва Парис "},
    {"ghbdtn vbh ", u"привет мир "},
    {"z nt,z k.,k. ", u"я тебя люблю "},
};

struct fast_pace {
  std::uint32_t gap_ms;
  std::uint32_t hold_ms;
  std::uint32_t seed;  // of the Shift's lead and trail
};

void PrintTo(const fast_rollover& p, std::ostream* out) {
  *out << '"' << p.keys << '"';
}

void PrintTo(const fast_pace& p, std::ostream* out) {
  *out << p.gap_ms << " ms apart, held " << p.hold_ms << " ms, seed " << p.seed;
}

// Three keys down at once, then four.
const fast_pace fast_paces[] = {{30, 75, 1},  {30, 100, 1}, {35, 80, 1},  {35, 110, 1}, {35, 110, 2},
                                {35, 110, 3}, {35, 110, 4}, {35, 110, 5}, {40, 90, 1},  {40, 125, 1}};

class VeryFastRollover
    : public e2e::program,
      public ::testing::WithParamInterface<std::tuple<fast_rollover, fast_pace, installed_first>> {};

TEST_P(VeryFastRollover, KeepsEveryLetterInItsWord) {
  const auto& [p, pace, first] = GetParam();
  install_us_and_russian(first);
  run({}, [&] {
    os::sim::type_keys(desktop, os::sim::us_keys(p.keys),
                       os::sim::typing_pace{pace.gap_ms, pace.gap_ms, pace.hold_ms, pace.hold_ms, pace.seed});
    desktop.advance(300);
    EXPECT_TRUE(text() == p.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), russian);
  });
}

INSTANTIATE_TEST_SUITE_P(Phrases,
                         VeryFastRollover,
                         ::testing::Combine(::testing::ValuesIn(fast_phrases),
                                            ::testing::ValuesIn(fast_paces),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

// Capitals in very fast rollover: keys 30-40 ms apart held 90-130 ms, Shift held over one capital or a run of
// two or three, while the fixes of the words go out. Every key lands once, in its place. The desktop has the
// US layout and `cyrillic`; typing begins in the US layout.
struct capitals_phrase {
  const char* keys;
  std::u16string shown;
  os::hkl cyrillic;
};

void PrintTo(const capitals_phrase& p, std::ostream* out) {
  *out << '"' << p.keys << '"';
}

const capitals_phrase capitals_phrases[] = {
    {"vjcrdf GfhbC ", u"москва ПариС ", russian},
    {"d CIF ghbtp;fkb ", u"в США приезжали ", russian},
    {"ghbdtn VBH ", u"привет МИР ", russian},
    {"YFNJ b JJY ", u"НАТО и ООН ", russian},
    {"d CIF ghb];l;fkb ", u"в США приїжджали ", e2e::ks::ukrainian},
    {"ghbdsn CDSN ", u"привіт СВІТ ", e2e::ks::ukrainian},
    {"vjcrdf GfhbC ", u"москва ПариС ", e2e::ks::ukrainian},
};

const fast_pace capitals_paces[] = {{30, 90, 1},  {30, 130, 2}, {35, 110, 1}, {35, 110, 2},
                                    {35, 110, 3}, {35, 120, 4}, {40, 90, 5},  {40, 130, 6}};

// Types the keys of the phrase at the pace; the editor must show the phrase in its Cyrillic layout.
class capitals_typing : public e2e::program {
 protected:
  void types_as_meant(const capitals_phrase& p,
                      const std::vector<os::sim::typed_key>& keys,
                      const os::sim::typing_pace& pace,
                      installed_first first) {
    install_us_and(p.cyrillic, first);
    run({}, [&] {
      os::sim::type_keys(desktop, keys, pace);
      desktop.advance(300);
      EXPECT_TRUE(text() == p.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
      EXPECT_EQ(layout(), p.cyrillic);
    });
  }
};

class CapitalsInVeryFastRollover
    : public capitals_typing,
      public ::testing::WithParamInterface<std::tuple<capitals_phrase, fast_pace, installed_first>> {};

TEST_P(CapitalsInVeryFastRollover, LandEveryKeyOnceInItsPlace) {
  const auto& [p, pace, first] = GetParam();
  types_as_meant(p, os::sim::us_keys(p.keys),
                 os::sim::typing_pace{pace.gap_ms, pace.gap_ms, pace.hold_ms, pace.hold_ms, pace.seed},
                 first);
}

INSTANTIATE_TEST_SUITE_P(Phrases,
                         CapitalsInVeryFastRollover,
                         ::testing::Combine(::testing::ValuesIn(capitals_phrases),
                                            ::testing::ValuesIn(capitals_paces),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

// Shift held longer than its capitals, over the space before or after them, which types a space with Shift
// too: three or four keys and Shift down at once while the fixes of the words go out.
enum class shift_over { space_before, space_after, both_spaces };

void PrintTo(shift_over over, std::ostream* out) {
  *out << (over == shift_over::space_before  ? "Shift over the space before"
           : over == shift_over::space_after ? "Shift over the space after"
                                             : "Shift over both spaces");
}

// The keys of the text with Shift held also over the spaces beside each run of capitals.
std::vector<os::sim::typed_key> holding_shift_over_spaces(const char* text, shift_over over) {
  constexpr std::uint16_t space_scan = 0x39;
  std::vector<os::sim::typed_key> keys = os::sim::us_keys(text);
  const std::vector<os::sim::typed_key> plain = keys;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const bool before_capitals = i + 1 < plain.size() && plain[i + 1].shift;
    const bool after_capitals = i > 0 && plain[i - 1].shift;
    if (plain[i].scan == space_scan && ((before_capitals && over != shift_over::space_after) ||
                                        (after_capitals && over != shift_over::space_before)))
      keys[i].shift = true;
  }
  return keys;
}

struct timed_pace {
  const char* name;
  os::sim::typing_pace pace;
};

void PrintTo(const timed_pace& p, std::ostream* out) {
  *out << p.name;
}

const timed_pace shift_over_paces[] = {
    {"35 ms apart, held 110 ms, seed 1", {35, 35, 110, 110, 1}},
    {"35 ms apart, held 110 ms, seed 2", {35, 35, 110, 110, 2}},
    {"35 ms apart, held 110 ms, seed 3", {35, 35, 110, 110, 3}},
    {"30-40 ms apart, held 90-130 ms, seed 1", {30, 40, 90, 130, 1}},
    {"30-40 ms apart, held 90-130 ms, seed 2", {30, 40, 90, 130, 2}},
    {"30-40 ms apart, held 90-130 ms, seed 3", {30, 40, 90, 130, 3}},
};

const capitals_phrase shift_over_phrases[] = {
    {"vjcrdf GfhbC ", u"москва ПариС ", russian},
    {"vjcrdf GfhbC ", u"москва ПариС ", e2e::ks::ukrainian},
    {"d CIF ghbtp;fkb ", u"в США приезжали ", russian},
    {"ghbdtn VBH ", u"привет МИР ", russian},
    {"YFNJ b JJY ", u"НАТО и ООН ", russian},
    {"ghbdsn CDSN ", u"привіт СВІТ ", e2e::ks::ukrainian},
};

class ShiftHeldOverASpaceInVeryFastRollover
    : public capitals_typing,
      public ::testing::WithParamInterface<
          std::tuple<capitals_phrase, timed_pace, shift_over, installed_first>> {};

TEST_P(ShiftHeldOverASpaceInVeryFastRollover, LandsEveryKeyOnceInItsPlace) {
  const auto& [p, pace, over, first] = GetParam();
  types_as_meant(p, holding_shift_over_spaces(p.keys, over), pace.pace, first);
}

INSTANTIATE_TEST_SUITE_P(Phrases,
                         ShiftHeldOverASpaceInVeryFastRollover,
                         ::testing::Combine(::testing::ValuesIn(shift_over_phrases),
                                            ::testing::ValuesIn(shift_over_paces),
                                            ::testing::Values(shift_over::space_before,
                                                              shift_over::space_after,
                                                              shift_over::both_spaces),
                                            ::testing::Values(installed_first::us,
                                                              installed_first::russian)));

}  // namespace
