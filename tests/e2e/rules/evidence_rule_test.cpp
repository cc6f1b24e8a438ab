#include "running_text.h"

namespace e2e {
namespace {

// A word goes to the other layout only on evidence that its other reading is what the other language writes.
const sentence sentences[] = {
    // A word typed in its own layout with a typo (a neighbouring key, two letters swapped, a letter doubled
    // or left out), inside a sentence begun with a word of that layout's language, stays, however its first
    // letters read in the other layout.
    {"Dxthf vs yfiikb rhtgjcnm ", russian, u"Вчера мы нашшли крепость ", russian},
    {"Gjnjv rulf ;tyf eikf ", russian, u"Потом кгда жена ушла ", russian},
    {"Djn vlehsq ifu ", russian, u"Вот мдурый шаг ", russian},
    {"Rjulf gjckt [njuj ", russian, u"Когда после хтого ", russian},
    {"Njls z levd oj ", ukrainian, u"Тоді я думв що ", ukrainian, ukrainian},
    {"Fkt zrroj nb ", ukrainian, u"Але яккщо ти ", ukrainian, ukrainian},
    {"But thsi perversion ", us_english, u"But thsi perversion ", us_english},
    {"I hope taht it ", us_english, u"I hope taht it ", us_english},
    // Where the layouts type letters alike, a word with a typo stays when neither reading is a known word,
    // whichever language the sentence is in.
    {"Yflj dss,bhfnmcz jnc.lf ", russian, u"Надо выыбираться отсюда ", russian, russian, ukrainian},
    // A word of three letters with a letter left out stays as a typo of a word so frequent that it decides
    // alone, though its other reading is a word.
    {"Vs ghjwdtnfkb? vs skb cbkmys ", russian, u"Мы процветали, мы ыли сильны ", russian},
    // One whose other reading the other language is known to write only from a dictionary ("heb") stays as
    // any typo, and so does one known as typed only from a dictionary that is a typo of a word so frequent
    // that it decides alone; a term that English text writes ("irc") is still corrected.
    {"Djyb vfq;t ytdhfpkbds ,j ][ heb ytf,bzr pvtyie.nm irjle ", ukrainian,
     u"Вони майже невразливі бо їх руи неабияк зменшують шкоду ", ukrainian, ukrainian},
    {"Djyb let yt,tpgtxys d ,j. ", ukrainian, u"Вони дуе небезпечні в бою ", ukrainian, ukrainian},
    {"Cdz;bntcm c yfvb gj irc bkb xthtp cgbcjr ", russian, u"Свяжитесь с нами по irc или через список ",
     russian},
    // Switched while typed to a word of the other language, it goes back as a typo of a word so frequent that
    // it decides alone.
    {"and kepe on ", us_english, u"and kepe on ", us_english},
    // Switched while typed on its first letters, a word whose readings the model finds as likely at its end
    // goes back, unless the reading switched to is a known word or one typo from one.
    {"Wtq cstmuefym ' ujkjdybv ", ukrainian, u"Цей сіеьгуань є головним ", ukrainian, ukrainian},
    // Short chat words inside a sentence, whose other reading turns letters into signs.
    {"Ns levfk [p xnj ltkfnm ", russian, u"Ты думал хз что делать ", russian},
    {"'nj v, ghfdlf ", russian, u"это мб правда ", russian},
    // A Latin letter that ends the sentence or stands in quotation marks is a key or a variable it names, and
    // so is a letter before a comma after a word of the sentence went to the Latin layout: they are
    // corrected.
    {"Yf;vbnt ryjgre x. ", russian, u"Нажмите кнопку x. ", us_english},
    {"Lj,fdmnt \"h\" ", russian, u"Добавьте \"h\" ", us_english},
    {"Pfgecnsnm gedit |f,j h, ", ukrainian, u"Запустіть gedit або h, ", us_english, ukrainian, us_english,
     true},
    // Interjections with a vowel drawn out stay, alone and inside a sentence, though the other reading draws
    // out a known word too; a consonant drawn out in both readings is left to the verdict.
    {"yeeee ", russian, u"нуууу ", russian},
    {"fffff ", russian, u"ааааа ", russian},
    {"lffff ", russian, u"даааа ", russian},
    {"sss ", russian, u"ыыы ", russian},
    {"yeeee ", ukrainian, u"нуууу ", ukrainian, ukrainian},
    {"ye b fffff xnj ltkfnm ", russian, u"ну и ааааа что делать ", russian},
    {"ahhh ", russian, u"ahhh ", us_english},
    {"yesss ", russian, u"yesss ", us_english},
    // Short chat words and abbreviations stay wherever they stand unless their other reading is a word of
    // the other language; a Latin one with a vowel is as often an abbreviation the model does not know.
    {"rvr ", russian, u"кмк ", russian},
    {"[p xnj ltkfnm ", russian, u"хз что делать ", russian},
    {"v, ", russian, u"мб ", russian},
    {"[p v, pfdnhf ", russian, u"хз мб завтра ", russian},
    {"rvr 'nj nfr ", russian, u"кмк это так ", russian},
    {"brb ", us_english, u"brb ", us_english},
    {"ok brb ", us_english, u"ok brb ", us_english},
    {"lol ", russian, u"lol ", us_english},
    {"ns ult ", us_english, u"ты где ", russian},
    // A short word kept at a sentence's start waits for the next word, which may take it along.
    {"pfk vtvfhszke ", us_english, u"зал мемарыялу ", belarusian, belarusian},
    // Units of English after a number, whose other reading is a word of the other language.
    {"The stream is 128 kbps today ", us_english, u"The stream is 128 kbps today ", us_english},
    {"It runs at 10 Gbps ", us_english, u"It runs at 10 Gbps ", us_english},
};

INSTANTIATE_TEST_SUITE_P(EvidenceRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
