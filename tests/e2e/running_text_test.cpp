#include <algorithm>
#include <string>
#include <tuple>

#include "base/utf.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::ks::belarusian;
using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// Sentences typed as a user types them, with the program's own model: the keys (as the US keyboard labels
// them, "|" for the layout hotkey), the layout active when typing begins, what the editor must show and the
// layout active at the end. The desktop has the sentence's Cyrillic layout and its partner: the US layout, or
// the Ukrainian one beside the Russian.
struct sentence {
  const char* keys;
  os::hkl start;
  std::u16string shown;
  os::hkl end;
  os::hkl cyrillic = russian;
  os::hkl partner = us_english;
};

// Which layout of the pair the desktop had installed first: the program must not depend on it.
enum class installed_first { partner, cyrillic };

const char* language(os::hkl layout) {
  if (layout == russian)
    return "Russian";
  if (layout == ukrainian)
    return "Ukrainian";
  return layout == belarusian ? "Belarusian" : "US";
}

void PrintTo(const sentence& s, std::ostream* out) {
  *out << '"' << s.keys << "\" from " << language(s.start);
}

void PrintTo(installed_first first, std::ostream* out) {
  *out << (first == installed_first::partner ? "partner installed first" : "Cyrillic installed first");
}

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
    // The short words that begin a sentence typed wholly in the other layout go with the word that decides
    // them; English words before a Russian word stay.
    {"Z nj; gjplhfdkz.! ", us_english, u"Я тож поздравляю! ", russian},
    {"I am ghbdtn ", us_english, u"I am привет ", russian},
    // An abbreviation in capitals stays in the layout it was typed in; a word in capitals is corrected.
    {"\"nj XHD crfpfk ", russian, u"Это ЧРВ сказал ", russian},
    {"the HBD ", us_english, u"the HBD ", us_english},
    {"GHBDTN ", us_english, u"ПРИВЕТ ", russian},
    // Signs that the other layout reads as a frequent word of two letters are that word; other signs stay.
    {"}[ vfnb ", us_english, u"Їх мати ", ukrainian, ukrainian},
    {"and .. or ... so ", us_english, u"and .. or ... so ", us_english, ukrainian},
    // A single sign that the other layout reads as a one-letter word goes with the words after it.
    {"\" rskmrf cgjcj,sd ", us_english, u"Є кілька способів ", ukrainian, ukrainian},
    // A name inside a sentence left as typed stays, although its first letters read as an English word's.
    {"Gthtl yfvb Dtklby/ ", russian, u"Перед нами Велдин. ", russian},
    // A word of such a sentence goes to the other layout as a word the model knows there; a short one, or
    // one that is a word as typed too, only as a word that decides alone.
    {"Wtq ,j'wm pwsk.' ct,t yf 8 PL pf [sl/ ", ukrainian, u"Цей боєць зцілює себе на 8 ЗД за хід. ",
     ukrainian, ukrainian},
    {"Vs gbitv yf python b jnrhskb google ", russian, u"Мы пишем на python и открыли google ", us_english},
    {"Zys cnfzwm flyf pf flyjq yb,s rfcws yf kept/ ", belarusian,
     u"Яны стаяць адна за адной нібы касцы на лузе. ", belarusian, belarusian},
    // Russian with English words in it: a word of the sentence before an English word typed in the Russian
    // layout stays as typed while the English word is corrected.
    {"Jyf bcgjkmpetncz d Evolution ", russian, u"Она используется в Evolution ", us_english},
    {"Ghjuhfvvf hf,jnftn c Linux ", russian, u"Программа работает с Linux ", us_english},
    // So at a sentence's start, before a name; an English sentence's first words go with the word after them.
    {"D Debian ", russian, u"В Debian ", us_english},
    {"E GNOME ", ukrainian, u"У GNOME ", us_english, ukrainian},
    {"If I can ", russian, u"If I can ", us_english},
    // An English word or acronym typed in the Russian layout, whose reading there is nothing Russian writes,
    // is corrected inside a sentence left as typed too, its full stop with it.
    {"Cyfxfkf ecnfyjdbnt Orca. ", russian, u"Сначала установите Orca. ", us_english},
    {"Gjlrk.xbnt ecnhjqcndj USB ", russian, u"Подключите устройство USB ", us_english},
    {"Bcgjkmpeqnt rk.x SSH ", russian, u"Используйте ключ SSH ", us_english},
    // An acronym whose Cyrillic capitals hold a letter no acronym has is corrected though the model does not
    // know it; one of letters that acronyms have stays, and so do the words before it.
    {"Epyfnm ,jkmit j DRM ", russian, u"Узнать больше о DRM ", us_english},
    {"Gjl yfpdfybtv XCAH vbhyj ", russian, u"Под названием ЧСФР мирно ", russian},
    {"Dslrhbqnt afqk PDF, ", ukrainian, u"Відкрийте файл PDF, ", us_english, ukrainian},
    // So is a name or term that the model does not know, whose reading there has nothing of the language.
    {"Pfgecnbnt ghjuhfvve Inkscape ", russian, u"Запустите программу Inkscape ", us_english},
    // So is one whose first letters begin no word of the sentence's language, the words after it going back.
    {"Gsckz wmjuj Shotwell gjrf;t ", ukrainian, u"Після цього Shotwell покаже ", ukrainian, ukrainian},
    {"Pfgecnsnm ghjuhfve Shotwell. ", ukrainian, u"Запустіть програму Shotwell. ", us_english, ukrainian},
    {"Pfgecnsnm ghjuhfve \"Inkscape\" ", ukrainian, u"Запустіть програму \"Inkscape\" ", us_english,
     ukrainian},
    // A name in quotation marks that the Cyrillic layout shows as letters is judged without them, inside a
    // sentence left as typed too.
    {"oj yf gfytks pfujkjdrf \"gedit\". ", ukrainian, u"що на панелі заголовка \"gedit\". ", us_english,
     ukrainian},
    {"Dslrhbqnt dsryj ghjuhfvb \"gedit\", ", ukrainian, u"Відкрийте вікно програми \"gedit\", ", us_english,
     ukrainian},
    // Names and terms of desktop software that the model knows from English text about it.
    {"Pfgecnbnt ghjuhfvve gedit ", russian, u"Запустите программу gedit ", us_english},
    {"Ghjnjrjk WPA ", russian, u"Протокол WPA ", us_english},
    // A name of the sentence's own language stays, whatever its letters read as in the other layout.
    {"D infnt Xbefef yf ctdtht ", russian, u"В штате Чиуауа на севере ", russian},
    // So is a term ended by a number, judged by its letters; a Cyrillic one stays.
    {"Drk.xbnt ibahjdfybt WPA2 ", russian, u"Включите шифрование WPA2 ", us_english},
    {"Afqks ajhvfnf MP3, ", russian, u"Файлы формата MP3, ", us_english},
    {"Cfvjk`n NE154 ", russian, u"Самолёт ТУ154 ", russian},
    // A hyphenated word typed in the wrong layout is retyped as one word.
    {"Dsgjkybnt rjvfyle apt-get ", russian, u"Выполните команду apt-get ", us_english},
    // The first part of a hyphenated word is corrected alone when the rest is of the sentence's script.
    {"Gjrf;bnt PIN-rjl ", russian, u"Покажите PIN-код ", russian},
    {"Djpmvbnt USB-yjcbntkm ", russian, u"Возьмите USB-носитель ", russian},
    {"Ddtlbnt IP-flhtc ", russian, u"Введите IP-адрес ", russian},
    {"Njkmrj nt PGP-rk.xb? rjnjhst ", russian, u"Только те PGP-ключи, которые ", russian},
    // A hyphenated word whose first part was left as typed is judged whole at its end.
    {"Yf;vbnt Gfhfvtnhs Wi-Fi. ", russian, u"Нажмите Параметры Wi-Fi. ", us_english},
    {"Dsgjkybnt ecnhjqcndj? Wi-Fi bkb ", russian, u"Выполните устройство, Wi-Fi или ", russian},
    // The short words of a sentence's start typed in the wrong layout still go with the word after them.
    {"To` d ,jkmibq ", us_english, u"Ещё в больший ", russian},
    // English words typed in the US layout inside Russian text keep their end signs, which are Russian
    // letters in the other layout.
    {"HSV, ", us_english, u"HSV, ", us_english},
    {"vcgt. ", us_english, u"vcgt. ", us_english},
    // In a run of short words, a sign at a word's end that the other layout reads as a letter is part of it.
    {"f he[ yt,jv ", ukrainian, u"а рух небом ", ukrainian, ukrainian},
    // Short words that a thin language's own running text seldom shows.
    {"s z pyf. ", ukrainian, u"і я знаю ", ukrainian, ukrainian},
    {"Ns xeti? ", belarusian, u"Ты чуеш, ", belarusian, belarusian},
    // Russian beside Ukrainian, where most words read alike in both layouts: the language of the words so far
    // decides a word whose readings are both possible, in either layout.
    {"Vs ,eltv gjvybnm ;thnde \"cfye/ ", russian, u"Мы будем помнить жертву Эсану. ", russian, russian,
     ukrainian},
    {"Ehjdtym gjdth[yjcnb djls vbhf/ ", ukrainian, u"Уровень поверхности воды мира. ", russian, russian,
     ukrainian},
    {"Vfub - wt dfis velhtws/ ", ukrainian, u"Маги - це ваші мудреці. ", ukrainian, russian, ukrainian},
    {"Lzre. dfv pf ljgjvjue? lheps/ ", russian, u"Дякую вам за допомогу, друзі. ", ukrainian, russian,
     ukrainian},
    // A short word before a word switched to the other of two such layouts goes with it.
    {"E vtyt ' sltz/ ", russian, u"У мене є ідея. ", ukrainian, russian, ukrainian},
    // Once the language is known, the words before that it was not known for are retyped in it.
    // The words retyped are those the screen shows: a word's capitals mended on the way stay mended.
    {"Vs pyftv? xnj UYjvs ;bden d ujhf[ b gtothf[? gjxnb dctulf ", ukrainian,
     u"Мы знаем, что Гномы живут в горах и пещерах, почти всегда ", russian, russian, ukrainian},
    // Words switched together with the word after them are retyped back with the sentence's language.
    {"Ecs vjkjls dj]yb xtrf.nm yf cdsq lheubq rkbyjr/ ", ukrainian,
     u"Усі молоді воїни чекають на свій другий клинок. ", ukrainian, russian, ukrainian},
    // An abbreviation's full stop ("н.") ends no sentence there.
    {"D 146 ujle lj y/ '/ d htpekmnfnt cthbb djqy ", ukrainian,
     u"В 146 году до н. э. в результате серии войн ", russian, russian, ukrainian},
    {"Cbkmys ,sqws le;t rjhbcys? rjkb ", ukrainian, u"Сильні бійці дуже корисні, коли ", ukrainian, russian,
     ukrainian},
    {"Cnjkbws 'nb[ cnhfy gjxnb dctulf kt;fn e vjhz/ ", russian,
     u"Столицы этих стран почти всегда лежат у моря. ", russian, russian, ukrainian},
    {"Cnjkbws 'nb[ cnhfy gjxnb dctulf kt;fn e vjhz/ ", ukrainian,
     u"Столицы этих стран почти всегда лежат у моря. ", russian, russian, ukrainian},
    // A user who switches the layout with the system hotkey ("|": Left Alt+Shift) before each word of the
    // other
    // script: the word typed after the switch stays as typed.
    {"enhbveqnt rkfdsie |Fn. ", ukrainian, u"утримуйте клавішу Fn. ", us_english, ukrainian},
    {"sp yfpdj. |vcgt. ", ukrainian, u"із назвою vcgt. ", us_english, ukrainian},
    {"Pfgecnbnt |Rygel, |b ", russian, u"Запустите Rygel, и ", russian},
    {"rjytrnjhf |TRS |f,j ", ukrainian, u"конектора TRS або ", ukrainian, ukrainian},
    {"dsltj-|CD (VCD) |nf ", ukrainian, u"відео-CD (VCD) та ", ukrainian, ukrainian},
};

class RunningText : public e2e::program,
                    public ::testing::WithParamInterface<std::tuple<sentence, installed_first>> {};

TEST_P(RunningText, ComesOutAsMeant) {
  const auto& [s, first] = GetParam();
  if (first == installed_first::partner)
    e2e::ks::install_layouts({s.partner, s.cyrillic});
  else
    e2e::ks::install_layouts({s.cyrillic, s.partner});
  ASSERT_TRUE(e2e::ks::wait_for_layout_service());
  desktop.set_thread_layout(editor.thread, s.start);
  run({}, [&] {
    const std::string keys = s.keys;
    for (std::size_t start = 0; start <= keys.size();) {
      const std::size_t end = std::min(keys.find('|', start), keys.size());
      desktop.type(keys.substr(start, end - start));
      if (end < keys.size()) {
        desktop.key_down(os::vk_lmenu);
        desktop.press(os::vk_lshift);
        desktop.key_up(os::vk_lmenu);
      }
      start = end + 1;
    }
    EXPECT_TRUE(text() == s.shown) << "shows \"" << base::utf16_to_utf8(text()) << '"';
    EXPECT_EQ(layout(), s.end) << "ends in the " << language(layout()) << " layout";
  });
}

INSTANTIATE_TEST_SUITE_P(Sentences,
                         RunningText,
                         ::testing::Combine(::testing::ValuesIn(sentences),
                                            ::testing::Values(installed_first::partner,
                                                              installed_first::cyrillic)));

}  // namespace
