#include <algorithm>
#include <string>

#include "base/utf.h"
#include "os/keys.h"
#include "running_text.h"

namespace e2e {

namespace {

// The mark of a click in the editor among the keys; the caret stays where it is.
const std::string click = "\U0001F5B1";

const char* language(os::hkl layout) {
  if (layout == russian)
    return "Russian";
  if (layout == ukrainian)
    return "Ukrainian";
  return layout == belarusian ? "Belarusian" : "US";
}

}  // namespace

void PrintTo(const sentence& s, std::ostream* out) {
  *out << '"' << s.keys << "\" from " << language(s.start);
}

void PrintTo(pair_order first, std::ostream* out) {
  *out << (first == pair_order::partner_first ? "partner installed first" : "Cyrillic installed first");
}

TEST_P(RunningText, ComesOutAsMeant) {
  const auto& [s, first] = GetParam();
  if (first == pair_order::partner_first)
    ks::install_layouts({s.partner, s.cyrillic});
  else
    ks::install_layouts({s.cyrillic, s.partner});
  ASSERT_TRUE(ks::wait_for_layout_service());
  desktop.set_thread_layout(editor.thread, s.start);
  run({}, [&] {
    const std::string keys = s.keys;
    for (std::size_t start = 0; start <= keys.size();) {
      const std::size_t end = std::min({keys.find('|', start), keys.find(click, start), keys.size()});
      desktop.type(keys.substr(start, end - start));
      if (end == keys.size())
        break;
      if (keys[end] == '|') {
        desktop.key_down(os::vk_lmenu);
        desktop.press(os::vk_lshift);
        desktop.key_up(os::vk_lmenu);
        start = end + 1;
      } else {
        click_in_editor();
        start = end + click.size();
      }
    }
    // A context capture after a click holds the keys typed meanwhile until its copy is answered or given up.
    desktop.advance(300);
    const std::string shows =
        "shows \"" + base::utf16_to_utf8(text()) + "\" in the " + language(layout()) + " layout";
    if (s.known_miss) {
      EXPECT_FALSE(text() == s.shown && layout() == s.end) << "comes out as meant: no longer a known miss";
      if (text() != s.shown || layout() != s.end)
        GTEST_SKIP() << "known miss: " << shows;
      return;
    }
    EXPECT_TRUE(text() == s.shown) << shows;
    EXPECT_EQ(layout(), s.end) << "ends in the " << language(layout()) << " layout";
  });
}

namespace {

// The rules of words typed in either layout that no single correction rule is for; the rules' own tables are
// in rules/.
const sentence sentences[] = {
    // English in the US layout: a word before a full stop or a comma, whose key is a Russian letter, stays.
    {"it is light. ", us_english, u"it is light. ", us_english},
    {"I see it. ", us_english, u"I see it. ", us_english},
    {"the text. It is ", us_english, u"the text. It is ", us_english},
    {"light, and ", us_english, u"light, and ", us_english},
    // Russian in the US layout: short words follow the words around them.
    {"ghbdtn d ljv ", us_english, u"привет в дом ", russian},
    {"f reifnm ", us_english, u"а кушать ", russian},
    {"ghbdtn? rfr ltkf? ", us_english, u"привет, как дела, ", russian},
    {"ghbdtn vs ult nen ", us_english, u"привет мы где тут ", russian},
    {"ghbdtn nen ", us_english, u"привет тут ", russian},
    // Russian in the Russian layout stays: short words, and words that read as English words too.
    {"d ljv ", russian, u"в дом ", russian},
    {"ghbdtn? rfr ltkf? ", russian, u"привет, как дела, ", russian},
    {"vs ult nen ", russian, u"мы где тут ", russian},
    {"z dbltk here ", russian, u"я видел руку ", russian},
    // Words in the Russian layout stay although their other reading looks like a password.
    {"vjuen djphfpbnm^@Gjlevfqnt-rf j ", russian, u"могут возразить:\"Подумайте-ка о ", russian},
    {"\"RCGTHBVTYNBHJDFYBZ ", russian, u"ЭКСПЕРИМЕНТИРОВАНИЯ ", russian},
    // An initial stays as typed, although the US layout reads its keys as a letter and a sign.
    {"Rybue yfgbcfo W/ Ufh,ep ", belarusian, u"Кнігу напісаў Ц. Гарбуз ", belarusian, belarusian},
    // An ellipsis and abbreviations in the US layout stay, although their full stops are Russian letters.
    {"we saw ...when we ", us_english, u"we saw ...when we ", us_english},
    {"he said i.e. O.C. ", us_english, u"he said i.e. O.C. ", us_english},
    // A compound goes to one layout as a whole.
    {"nbr-nfr ", russian, u"тик-так ", russian},
    {"nbr-nfr ", us_english, u"тик-так ", russian},
    {"a ju-jitsu ", us_english, u"a ju-jitsu ", us_english},
    // A number's ending stays in the layout it was typed in.
    {"d 2017-v ujle ", russian, u"в 2017-м году ", russian},
    {"on the 8th. it ", us_english, u"on the 8th. it ", us_english},
    // An apostrophe inside a Ukrainian word ("п'ятим") ends no word: the short word before it stays.
    {"ytlsk. vs; g`znbv s ", ukrainian, u"неділю між п'ятим і ", ukrainian, ukrainian},
    // Frequent short words of the Cyrillic layout that are English words or letters in the US one stay.
    {"Z e; levfk ", russian, u"Я уж думал ", russian},
    {"here b yjue ", russian, u"руку и ногу ", russian},
    {"b[ c ybv ", russian, u"их с ним ", russian},
    {"bp-pf ytuj ", russian, u"из-за него ", russian},
    {"lt z ,ed ", ukrainian, u"де я був ", ukrainian, ukrainian},
    {"f q cghfdls ", ukrainian, u"а й справді ", ukrainian, ukrainian},
    // Words whose other reading is a name or an abbreviation of software stay, and follow the words around
    // them when typed in the other layout.
    {"B gtk gtcyb ", russian, u"И пел песни ", russian},
    {"B gtk gtcyb ", us_english, u"И пел песни ", russian},
    {"jn tls/ ", russian, u"от еды. ", russian},
    {"\"lbr ghbitk ", russian, u"Эдик пришел ", russian},
    // An abbreviation in capitals stays in the layout it was typed in; a word in capitals is corrected.
    {"\"nj XHD crfpfk ", russian, u"Это ЧРВ сказал ", russian},
    {"the HBD ", us_english, u"the HBD ", us_english},
    {"GHBDTN ", us_english, u"ПРИВЕТ ", russian},
    // Two leading capitals become one in a word the model knows with one; a term written so stays.
    {"HEllo ", us_english, u"Hello ", us_english},
    {"GHbdtn ", russian, u"Привет ", russian},
    {"Use IPv4 or IPv6 at 100 MHz, in XPath ", us_english, u"Use IPv4 or IPv6 at 100 MHz, in XPath ",
     us_english},
    {"GSettings YCbCr PBuilder CMake PPPoE ", us_english, u"GSettings YCbCr PBuilder CMake PPPoE ",
     us_english},
    {"Z d DRjynfrnt? BGiybr ", russian, u"Я в ВКонтакте, ИПшник ", russian},
    // Two capitals and a plural "s" are an acronym's plural.
    {"Two VMs, three IPs, open PRs. DBs and ACs ", us_english, u"Two VMs, three IPs, open PRs. DBs and ACs ",
     us_english},
    // Signs that the other layout reads as a frequent word of two letters are that word; other signs stay.
    {"}[ vfnb ", us_english, u"Їх мати ", ukrainian, ukrainian},
    {"and .. or ... so ", us_english, u"and .. or ... so ", us_english, ukrainian},
    // Short words that a thin language's own running text seldom shows.
    {"s z pyf. ", ukrainian, u"і я знаю ", ukrainian, ukrainian},
    {"Ns xeti? ", belarusian, u"Ты чуеш, ", belarusian, belarusian},
};

INSTANTIATE_TEST_SUITE_P(Sentences, RunningText, in_both_orders(sentences));

}  // namespace

}  // namespace e2e
