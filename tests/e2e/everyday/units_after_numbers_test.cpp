#include "running_text.h"

namespace e2e {
namespace {

// Units and abbreviations after a number typed right stay as typed, and so does the layout: money,
// measures, time and counts.
const sentence sentences[] = {
    // Russian beside the US layout.
    {"Nfv ,skj 5 rjg? yt ,jkmit/ ", russian, u"Там было 5 коп, не больше. ", russian},
    {"Gjkexbkjcm 100 nsc/? rfr b levfkb/ ", russian, u"Получилось 100 тыс., как и думали. ", russian},
    {"Dctuj 3 vkhl? z gjcxbnfk/ ", russian, u"Всего 3 млрд, я посчитал. ", russian},
    {"Ghbvthyj 1500 in/ ds[jlbn/ ", russian, u"Примерно 1500 шт. выходит. ", russian},
    {"E vtyz 7 u? f e nt,z& ", russian, u"У меня 7 г, а у тебя? ", russian},
    {"Yfgbcfyj 30 vu? ghjdthm/ ", russian, u"Написано 30 мг, проверь. ", russian},
    {"wtyf 5 k yjhv ", russian, u"цена 5 л норм ", russian},
    {"Nfv ,skj 2?5 v? yt ,jkmit/ ", russian, u"Там было 2,5 м, не больше. ", russian},
    // Russian beside the Ukrainian layout.
    {"E vtyz 5 cv? f e nt,z& ", russian, u"У меня 5 см, а у тебя? ", russian, russian, ukrainian},
    {"Yfgbcfyj 100 uf? ghjdthm/ ", russian, u"Написано 100 га, проверь. ", russian, russian, ukrainian},
    {"wtyf 3 vby yjhv ", russian, u"цена 3 мин норм ", russian, russian, ukrainian},
    {"Nfv ,skj 800 c? yt ,jkmit/ ", russian, u"Там было 800 с, не больше. ", russian, russian, ukrainian},
    // Ukrainian beside the US layout.
    {"Nfv ,ekj 5 rjg? yt ,skmit/ ", ukrainian, u"Там було 5 коп, не більше. ", ukrainian, ukrainian},
    {"Dbqikj 100 nbc/? zr s levfkb/ ", ukrainian, u"Вийшло 100 тис., як і думали. ", ukrainian, ukrainian},
    {"Ecmjuj 3 vkhl? z gjhf[edfd/ ", ukrainian, u"Усього 3 млрд, я порахував. ", ukrainian, ukrainian},
    {"Ghb,kbpyj 1500 in/ db[jlbnm/ ", ukrainian, u"Приблизно 1500 шт. виходить. ", ukrainian, ukrainian},
    {"E vtyt 7 u? f d nt,t& ", ukrainian, u"У мене 7 г, а в тебе? ", ukrainian, ukrainian},
    {"Yfgbcfyj 30 vu? gthtdsh/ ", ukrainian, u"Написано 30 мг, перевір. ", ukrainian, ukrainian},
    {"wsyf 5 k yjhv ", ukrainian, u"ціна 5 л норм ", ukrainian, ukrainian},
    {"Nfv ,ekj 2?5 v? yt ,skmit/ ", ukrainian, u"Там було 2,5 м, не більше. ", ukrainian, ukrainian},
    // Ukrainian beside the Russian layout.
    {"E vtyt 5 cv? f d nt,t& ", ukrainian, u"У мене 5 см, а в тебе? ", ukrainian, russian, ukrainian},
    {"Yfgbcfyj 100 uf? gthtdsh/ ", ukrainian, u"Написано 100 га, перевір. ", ukrainian, russian, ukrainian},
    {"wsyf 3 [d yjhv ", ukrainian, u"ціна 3 хв норм ", ukrainian, russian, ukrainian},
    {"Nfv ,ekj 800 ctr? yt ,skmit/ ", ukrainian, u"Там було 800 сек, не більше. ", ukrainian, russian,
     ukrainian},
};

INSTANTIATE_TEST_SUITE_P(UnitsAfterNumbers, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
