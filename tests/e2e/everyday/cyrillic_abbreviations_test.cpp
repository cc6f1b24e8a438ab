#include "running_text.h"

namespace e2e {
namespace {

// Abbreviations in Cyrillic capitals typed right stay as typed, and so does the layout: countries,
// states, organisations and documents, at a sentence's start and inside it.
const sentence sentences[] = {
    // Russian beside the US layout.
    {"Ghj CCCH z ybxtuj yt cksifk/ ", russian, u"Про СССР я ничего не слышал. ", russian},
    {"TC nen djj,ot yb ghb x`v/ ", russian, u"ЕС тут вообще ни при чём. ", russian},
    {"\"nj njxyj YFNJ? z ghjdthbk/ ", russian, u"Это точно НАТО, я проверил. ", russian},
    {"Yfgbib vyt gjnjv ghj AC< gjlhj,ytt/ ", russian, u"Напиши мне потом про ФСБ подробнее. ", russian},
    {"F xnj nfv c UB<LL ctqxfc& ", russian, u"А что там с ГИБДД сейчас? ", russian},
    {"Gjcvjnhb? xnj gbien ghj :R{ d yjdjcnz[/ ", russian, u"Посмотри, что пишут про ЖКХ в новостях. ",
     russian},
    {"Z cghjcbk? b vyt jndtnbkb^ VUE/ ", russian, u"Я спросил, и мне ответили: МГУ. ", russian},
    {"'nj W< bkb ytn ", russian, u"это ЦБ или нет ", russian},
    // Russian beside the Ukrainian layout.
    {"F xnj nfv c JJJ ctqxfc& ", russian, u"А что там с ООО сейчас? ", russian, russian, ukrainian},
    {"Gjcvjnhb? xnj gbien ghj GFJ d yjdjcnz[/ ", russian, u"Посмотри, что пишут про ПАО в новостях. ",
     russian, russian, ukrainian},
    {"Z cghjcbk? b vyt jndtnbkb^ YLAK/ ", russian, u"Я спросил, и мне ответили: НДФЛ. ", russian, russian,
     ukrainian},
    {"'nj CYBKC bkb ytn ", russian, u"это СНИЛС или нет ", russian, russian, ukrainian},
    // Ukrainian beside the US layout.
    {"Ghj C<E z ysxjuj yt xed/ ", ukrainian, u"Про СБУ я нічого не чув. ", ukrainian, ukrainian},
    {"VJP nen dpfufks ys lj xjuj/ ", ukrainian, u"МОЗ тут взагалі ні до чого. ", ukrainian, ukrainian},
    {"Wt njxyj \"C? z gthtdshbd/ ", ukrainian, u"Це точно ЄС, я перевірив. ", ukrainian, ukrainian},
    {"Yfgbib vtys gjnsv ghj YFNJ ljrkflysit/ ", ukrainian, u"Напиши мені потім про НАТО докладніше. ",
     ukrainian, ukrainian},
    {"F oj nfv p DHE pfhfp& ", ukrainian, u"А що там з ВРУ зараз? ", ukrainian, ukrainian},
    {"Gjlbdbcm? oj gbienm ghj WDR e yjdbyf[/ ", ukrainian, u"Подивись, що пишуть про ЦВК у новинах. ",
     ukrainian, ukrainian},
    {"Z cgbnfd? s vtys dslgjdskb^ GLD/ ", ukrainian, u"Я спитав, і мені відповіли: ПДВ. ", ukrainian,
     ukrainian},
    {"wt SGY xb ys ", ukrainian, u"це ІПН чи ні ", ukrainian, ukrainian},
    // Ukrainian beside the Russian layout.
    {"F oj nfv p NJD pfhfp& ", ukrainian, u"А що там з ТОВ зараз? ", ukrainian, russian, ukrainian},
    {"Gjlbdbcm? oj gbienm ghj PYJ e yjdbyf[/ ", ukrainian, u"Подивись, що пишуть про ЗНО у новинах. ",
     ukrainian, russian, ukrainian},
    {"Z cgbnfd? s vtys dslgjdskb^ DYP/ ", ukrainian, u"Я спитав, і мені відповіли: ВНЗ. ", ukrainian, russian,
     ukrainian},
    {"wt YFY xb ys ", ukrainian, u"це НАН чи ні ", ukrainian, russian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(CyrillicAbbreviations, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
