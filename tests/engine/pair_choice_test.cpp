/*
 * Tests how the engine picks the pair of installed layouts that the model knows, and how it finds
 * the layouts able to type a text. It also covers small text helpers for letter case, trimming and
 * fixing two leading capitals. The PairChoice fixture can rewrite the per-user language order in
 * the simulated registry. It then polls the layout service until that service reports the same
 * order, so choose_language_pair sees it. InitialCapitals loads a fresh small model for each case
 * into one temporary folder.
 */
#include "engine/pair_choice.h"

#include <filesystem>

#include "../kvt/model_files.h"
#include "base/thread_pool.h"
#include "kvt/layout/layout_classifier.h"
#include "layouts_fixture.h"
#include "os/registry.h"
#include "os/sim/temp_folder.h"

namespace {

using namespace engine_test;

// Per-user registry key whose values give the language order; order_languages rewrites it.
const std::u16string sort_order_key = u"Software\\Microsoft\\CTF\\SortOrder\\Language";

class PairChoice : public layouts_test {
 protected:
  // Rewrites the language order, first language first, and waits until the layout service follows it.
  void order_languages(const std::vector<os::hkl>& order) {
    // Removing the key first drops values left by an earlier, longer order, so only the new
    // entries remain.
    desktop.registry_remove_key(os::hkey_current_user, sort_order_key);
    desktop.registry_create_key(os::hkey_current_user, sort_order_key);
    std::map<std::u16string, std::int32_t> expected;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Only the low 16 bits of the hkl name the entry; for example, a low word of 0x419 is
      // written as 00000419.
      const std::u16string id = eight_digits(order[i].value() & 0xFFFF);
      // Value names are the positions in the same eight-digit form, so position 0 is 00000000.
      desktop.registry_set_string(os::hkey_current_user, sort_order_key, eight_digits(i), id);
      // expected maps each language id to its position, the form get_sort_order reports.
      expected[id] = static_cast<std::int32_t>(i);
    }
    // Polls up to 2000 times, each round advancing the simulated desktop 10 ms and sleeping 1 ms
    // of real time so the service can pick up the change. The assert below fails the test if it
    // never does.
    for (int i = 0; i < 2000 && get_layout_service()->get_sort_order() != expected; ++i) {
      desktop.advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(get_layout_service()->get_sort_order(), expected);
  }

  static std::u16string eight_digits(std::uint64_t number) {
    char text[24];
    // Numbers passed here stay under 2^32, so the eight characters kept are the whole zero-padded
    // lower-case value.
    std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(number));
    return std::u16string(text, text + 8);
  }

  static std::vector<os::hkl> hkls(const layout_pair& pair) {
    return {hkl_of(pair.first), hkl_of(pair.second)};
  }
  static os::hkl hkl_of(const libkeyboard::input_source_ptr& source) {
    // A null source maps to a default hkl, which is how the cases spell out "no pair".
    return source ? source->hkl() : os::hkl();
  }
};

TEST_F(PairChoice, RanksInstalledPairsByLanguageOrder) {
  struct pair_case {
    const char* name;
    std::vector<os::hkl> installed;
    std::vector<os::hkl> language_order;  // empty: the installed order
    std::set<std::string> model_pairs;
    std::vector<os::hkl> chosen;  // null members: no pair
  };
  // In "lowest sum of positions", en is 0, de is 1 and ru is 2: de-ru sums 3 and en-ru sums 2, so
  // en-ru wins. Reordering to de, ru, en makes de-ru sum 1 and en-ru sum 2. In "equal rank", ru-ru
  // is 1+1 and uk-en is 2+0, a tie.
  const pair_case cases[] = {
      {"model order does not matter",
       {ks::us_english, ks::russian},
       {},
       {"ru-en"},
       {ks::us_english, ks::russian}},
      {"earlier in the list first",
       {ks::russian, ks::us_english},
       {},
       {"en-ru"},
       {ks::russian, ks::us_english}},
      {"no pair the model knows",
       {ks::us_english, ks::german},
       {},
       {"ru-en", "uk-en"},
       {os::hkl(), os::hkl()}},
      {"lowest sum of positions",
       {ks::us_english, ks::german, ks::russian},
       {},
       {"de-ru", "en-ru"},
       {ks::us_english, ks::russian}},
      {"language order moves the choice",
       {ks::us_english, ks::german, ks::russian},
       {ks::german, ks::russian, ks::us_english},
       {"de-ru", "en-ru"},
       {ks::german, ks::russian}},
      {"equal rank: first found",
       {ks::us_english, ks::russian, ks::ukrainian},
       {},
       {"ru-ru", "uk-en"},
       {ks::us_english, ks::ukrainian}},
      {"a layout pairs with itself",
       {ks::russian, ks::us_english},
       {},
       {"ru-ru"},
       {ks::russian, ks::russian}},
  };
  for (const auto& c : cases) {
    install(c.installed);
    if (!c.language_order.empty())
      order_languages(c.language_order);
    // The chosen pair is compared as hkls, first then second. A model pair named ru-en still
    // yields en then ru when en comes first in the order.
    EXPECT_EQ(hkls(choose_language_pair(c.model_pairs)), c.chosen) << c.name;
  }
}

TEST_F(PairChoice, LayoutsThatCanTypeAText) {
  install({ks::us_english, ks::russian});
  // Layouts come back in install order, so index 0 is US English and index 1 is Russian.
  const auto layouts = get_layout_service()->get_layouts();
  const auto en = layouts[0];
  const auto ru = layouts[1];
  using list = std::vector<libkeyboard::input_source_ptr>;
  // Whitespace alone gives no layout, and spaces around мир are ignored. Digits are typed by both
  // layouts, and a null entry in the list is skipped.
  EXPECT_EQ(layouts_that_can_type(u"  \t", layouts), list{});
  EXPECT_EQ(layouts_that_can_type(u" мир ", layouts), list{ru});
  EXPECT_EQ(layouts_that_can_type(u"world", layouts), list{en});
  EXPECT_EQ(layouts_that_can_type(u"123", layouts), (list{en, ru}));
  EXPECT_EQ(layouts_that_can_type(u"123", list{nullptr, ru}), list{ru});
  // unique_layout_for_text gives a layout only when exactly one can type the text. It gives null
  // for digits, which both type, and for a space or €.
  EXPECT_EQ(unique_layout_for_text(u"мир", layouts), ru);
  EXPECT_EQ(unique_layout_for_text(u"123", layouts), nullptr);
  EXPECT_EQ(unique_layout_for_text(u" ", layouts), nullptr);
  EXPECT_EQ(unique_layout_for_text(u"€", layouts), nullptr);
}

TEST(TextHelpers, LetterCase) {
  EXPECT_TRUE(is_upper_letter(u'H'));
  EXPECT_TRUE(is_upper_letter(u'Ж'));
  EXPECT_FALSE(is_upper_letter(u'1'));
  EXPECT_TRUE(is_lower_letter(u'e'));
  EXPECT_TRUE(is_lower_letter(u'ж'));
  EXPECT_FALSE(is_lower_letter(u'E'));
  EXPECT_FALSE(is_lower_letter(u'-'));
  // Tabs, carriage returns and line feeds are stripped at both ends, while the inner space stays.
  EXPECT_EQ(trim_spaces(u" \tab c\r\n"), u"ab c");
}

// Two leading capitals, against small models that know the word with one capital, as typed, both or neither.
TEST(TextHelpers, InitialCapitals) {
  using kbm_build::dictionary_kind;
  struct capitals_case {
    const char* name;
    std::u16string text;
    std::vector<fragment_entry> matches;
    std::u16string fixed;
  };
  // The traits differ only in score and the decisive flag: +5, -5, 0, and a decisive -7.
  const kbm_build::trait positive{1, 5, false};
  const kbm_build::trait negative{1, -5, false};
  const kbm_build::trait zero{1, 0, false};
  const kbm_build::trait decisive{1, -7, true};
  const auto lower = [](const std::u16string& word, const kbm_build::trait& t) {
    return fragment_entry{dictionary_kind::lowercase, u"\u0002" + word + u"\u0003", t};
  };
  const auto exact = [](const std::u16string& word, const kbm_build::trait& t) {
    return fragment_entry{dictionary_kind::exact, u"\u0002" + word + u"\u0003", t};
  };
  // An exact entry for the typed form keeps HEllo unless its score is negative. Positive, zero and
  // even the decisive -7 keep it, while a plain -5 turns it into Hello. Trailing signs are ignored
  // when looking the word up, and they are kept in the result.
  const capitals_case cases[] = {
      {"a word known with one capital", u"HEllo", {lower(u"hello", positive)}, u"Hello"},
      {"cyrillic", u"ПРивет", {lower(u"привет", positive)}, u"Привет"},
      {"a word known neither way is a term written so", u"IPv4", {}, u"IPv4"},
      {"known with a positive score as typed",
       u"HEllo",
       {lower(u"hello", positive), exact(u"HEllo", positive)},
       u"HEllo"},
      {"known decisively as typed",
       u"HEllo",
       {lower(u"hello", positive), exact(u"HEllo", decisive)},
       u"HEllo"},
      {"known as neutral as typed", u"HEllo", {lower(u"hello", positive), exact(u"HEllo", zero)}, u"HEllo"},
      {"negative evidence as typed",
       u"HEllo",
       {lower(u"hello", positive), exact(u"HEllo", negative)},
       u"Hello"},
      {"known as typed without the signs after it",
       u"MHz, ",
       {lower(u"mhz", positive), exact(u"MHz", positive)},
       u"MHz, "},
      {"signs after a word known with one capital", u"HEllo, ", {lower(u"hello", positive)}, u"Hello, "},
      {"too short", u"HE", {}, u"HE"},
      {"third letter upper", u"HELLO", {}, u"HELLO"},
      {"one capital", u"Hello", {}, u"Hello"},
  };
  // One temporary folder and one pool serve all cases; each case loads a new model into the
  // folder.
  const os::sim::temp_folder scratch("kestrune-engine-capitals-");
  const std::filesystem::path& folder = scratch.path();
  const auto pool = std::make_shared<ThreadPool>(1);
  for (const auto& c : cases) {
    const auto classifier = loaded_classifier(folder, small_model({"ru-en"}, c.matches), pool);
    EXPECT_EQ(fix_initial_capitals(c.text, language_pair{"en", "ru"}, *classifier), c.fixed) << c.name;
  }
}

}  // namespace
