#include "running_text.h"

namespace e2e {
namespace {

// Inside a sentence left as typed, and right after a switch by hand, a word goes to the other layout only on
// strong evidence.
const sentence sentences[] = {
    // A name inside a sentence left as typed stays, although its first letters read as an English word's.
    {"Gthtl yfvb Dtklby/ ", russian, u"Перед нами Велдин. ", russian},
    // A word of such a sentence goes to the other layout as a word the model knows there; a short one, or
    // one that is a word as typed too, only as a word that decides alone.
    {"Wtq ,j'wm pwsk.' ct,t yf 8 PL pf [sl/ ", ukrainian, u"Цей боєць зцілює себе на 8 ЗД за хід. ",
     ukrainian, ukrainian},
    {"Vs gbitv yf python b jnrhskb google ", russian, u"Мы пишем на python и открыли google ", us_english},
    {"Zys cnfzwm flyf pf flyjq yb,s rfcws yf kept/ ", belarusian,
     u"Яны стаяць адна за адной нібы касцы на лузе. ", belarusian, belarusian},
    // A user who switches the layout with the system hotkey ("|": Left Alt+Shift) before each word of the
    // other script: a word typed after a switch inside a sentence stays as typed. At a sentence's start the
    // switch keeps only words of that layout's language.
    {"enhbveqnt rkfdsie |Fn. ", ukrainian, u"утримуйте клавішу Fn. ", us_english, ukrainian},
    {"sp yfpdj. |vcgt. ", ukrainian, u"із назвою vcgt. ", us_english, ukrainian},
    {"|sp yfpdj. |vcgt. ", us_english, u"із назвою vcgt. ", us_english, ukrainian},
    {"Pfgecnbnt |Rygel, |b ", russian, u"Запустите Rygel, и ", russian},
    {"|Pfgecnbnt |Rygel, |b ", us_english, u"Запустите Rygel, и ", russian},
    {"|Rygel, |b ", russian, u"Rygel, и ", russian},
    {"rjytrnjhf |TRS |f,j ", ukrainian, u"конектора TRS або ", ukrainian, ukrainian},
    {"dsltj-|CD (VCD) |nf ", ukrainian, u"відео-CD (VCD) та ", ukrainian, ukrainian},
    // A user who misjudged which layout the hotkey brings: the words of a sentence typed after it in the
    // wrong layout are corrected as without the switch.
    {"|Lf? 'nj ,tpeckjdyj vjubkmysq wdtnjr/ ", russian, u"Да, это безусловно могильный цветок. ", russian},
    {"|Jn 'nb[ uj,kbyjd jlyb njkmrj ytghbznyjcnb/ ", russian, u"От этих гоблинов одни только неприятности. ",
     russian},
    {"|Uheppf dshjybk cnhfyysq cfgabh/ ", russian, u"Грузза выронил странный сапфир. ", russian},
    // At a sentence's start a name the model does not know stays as typed after the hotkey, however it reads
    // in the other layout.
    {"|Wmdbr - gfoyjxyfz pjhrf/ ", us_english, u"Цьвік - паўночная зорка. ", belarusian, belarusian},
    {"|Cells le;t cthqjpyj ", us_english, u"Судді дуже серйозно ", ukrainian, ukrainian},
    {"|Hen? V/T/ ", us_english, u"Рут, М.Е. ", russian},
    // Typed after a hotkey that brought the other layout, such a word goes along with the first word after it
    // that is corrected, past signs and numbers; one whose other reading clearly has more evidence is
    // corrected at once.
    {"|Wmdbr - gfoyjxyfz pjhrf/ ", belarusian, u"Цьвік - паўночная зорка. ", belarusian, belarusian},
    {"|Ltkafljh Dtkbrbq? nt,z ;len/ ", russian, u"Делфадор Великий, тебя ждут. ", russian},
    {"|Gfpmytq? `y pmzokztwwf yf ufhspjywt? ", belarusian, u"Пазьней, ён зьяўляецца на гарызонце, ",
     belarusian, belarusian},
    {"|The 25th Dynasty of Egypt ", us_english, u"The 25th Dynasty of Egypt ", us_english},
    {"|Rfhgtyrj? >/F/ ", russian, u"Карпенко, Ю.А. ", russian},
    // A sentence of one such word leaves nothing after it to tell: it is judged as without the switch.
    {"|Ah! as the heart ", us_english, u"Ah! as the heart ", us_english},
    // The hotkey pressed right after a word inside a sentence is no switch at the sentence's start.
    {"\"gedit\" |dbrjhbcnjde' \"Enchant\" ", ukrainian, u"\"gedit\" використовує \"Enchant\" ", us_english,
     ukrainian},
};

INSTANTIATE_TEST_SUITE_P(SettledRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
