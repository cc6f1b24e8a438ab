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
    {"100 v yjhv& ", russian, u"100 м норм? ", russian},
    {"gj 3 cv ,hfkb ", russian, u"по 3 см брали ", russian},
    {"Nfv ,skj 64 uf? yt ,jkmit/ ", russian, u"Там было 64 га, не больше. ", russian},
    {"Gjkexbkjcm 800 vby? rfr b levfkb/ ", russian, u"Получилось 800 мин, как и думали. ", russian},
    {"Dctuj 12 c? z gjcxbnfk/ ", russian, u"Всего 12 с, я посчитал. ", russian},
    {"Ghbvthyj 250 ly ds[jlbn/ ", russian, u"Примерно 250 дн выходит. ", russian},
    {"E vtyz 40 vtc? f e nt,z& ", russian, u"У меня 40 мес, а у тебя? ", russian},
    {"Yfgbcfyj 2?5 Dn? ghjdthm/ ", russian, u"Написано 2,5 Вт, проверь. ", russian},
    {"wtyf 64 vF yjhv ", russian, u"цена 64 мА норм ", russian},
    {"800 V, yjhv& ", russian, u"800 Мб норм? ", russian},
    {"gj 12 N, ,hfkb ", russian, u"по 12 Тб брали ", russian},
    {"Nfv ,skj 1500 UUw? yt ,jkmit/ ", russian, u"Там было 1500 ГГц, не больше. ", russian},
    {"Gjkexbkjcm 7 cnh? rfr b levfkb/ ", russian, u"Получилось 7 стр, как и думали. ", russian},
    {"Dctuj 30 eg? z gjcxbnfk/ ", russian, u"Всего 30 уп, я посчитал. ", russian},
    {"Ghbvthyj 5 ljkk ds[jlbn/ ", russian, u"Примерно 5 долл выходит. ", russian},
    {"Yfgbcfyj 3 rd/ v? ghjdthm/ ", russian, u"Написано 3 кв. м, проверь. ", russian},
    {"wtyf 1500 h yjhv ", russian, u"цена 1500 р норм ", russian},
    {"\"nj ,skj d 1990-1995 uu/? lfdyj/ ", russian, u"Это было в 1990-1995 гг., давно. ", russian},
    // Russian beside the Ukrainian layout.
    {"E vtyz 3 rjg? f e nt,z& ", russian, u"У меня 3 коп, а у тебя? ", russian, russian, ukrainian},
    {"Yfgbcfyj 1500 nsc/? ghjdthm/ ", russian, u"Написано 1500 тыс., проверь. ", russian, russian, ukrainian},
    {"wtyf 7 vkhl yjhv ", russian, u"цена 7 млрд норм ", russian, russian, ukrainian},
    {"30 in/ yjhv& ", russian, u"30 шт. норм? ", russian, russian, ukrainian},
    {"gj 5 u ,hfkb ", russian, u"по 5 г брали ", russian, russian, ukrainian},
    {"Nfv ,skj 40 vu? yt ,jkmit/ ", russian, u"Там было 40 мг, не больше. ", russian, russian, ukrainian},
    {"Gjkexbkjcm 2?5 k? rfr b levfkb/ ", russian, u"Получилось 2,5 л, как и думали. ", russian, russian,
     ukrainian},
    {"Dctuj 64 v? z gjcxbnfk/ ", russian, u"Всего 64 м, я посчитал. ", russian, russian, ukrainian},
    // Ukrainian beside the US layout.
    {"Nfv ,ekj 5 rjg? yt ,skmit/ ", ukrainian, u"Там було 5 коп, не більше. ", ukrainian, ukrainian},
    {"Dbqikj 100 nbc/? zr s levfkb/ ", ukrainian, u"Вийшло 100 тис., як і думали. ", ukrainian, ukrainian},
    {"Ecmjuj 3 vkhl? z gjhf[edfd/ ", ukrainian, u"Усього 3 млрд, я порахував. ", ukrainian, ukrainian},
    {"Ghb,kbpyj 1500 in/ db[jlbnm/ ", ukrainian, u"Приблизно 1500 шт. виходить. ", ukrainian, ukrainian},
    {"E vtyt 7 u? f d nt,t& ", ukrainian, u"У мене 7 г, а в тебе? ", ukrainian, ukrainian},
    {"Yfgbcfyj 30 vu? gthtdsh/ ", ukrainian, u"Написано 30 мг, перевір. ", ukrainian, ukrainian},
    {"wsyf 5 k yjhv ", ukrainian, u"ціна 5 л норм ", ukrainian, ukrainian},
    {"100 v yjhv& ", ukrainian, u"100 м норм? ", ukrainian, ukrainian},
    {"gj 3 cv ,hfkb ", ukrainian, u"по 3 см брали ", ukrainian, ukrainian},
    {"Nfv ,ekj 64 uf? yt ,skmit/ ", ukrainian, u"Там було 64 га, не більше. ", ukrainian, ukrainian},
    {"Dbqikj 800 [d? zr s levfkb/ ", ukrainian, u"Вийшло 800 хв, як і думали. ", ukrainian, ukrainian},
    {"Ecmjuj 12 ctr? z gjhf[edfd/ ", ukrainian, u"Усього 12 сек, я порахував. ", ukrainian, ukrainian},
    {"Ghb,kbpyj 250 ly db[jlbnm/ ", ukrainian, u"Приблизно 250 дн виходить. ", ukrainian, ukrainian},
    {"E vtyt 40 vsc? f d nt,t& ", ukrainian, u"У мене 40 міс, а в тебе? ", ukrainian, ukrainian},
    {"Yfgbcfyj 2?5 Dn? gthtdsh/ ", ukrainian, u"Написано 2,5 Вт, перевір. ", ukrainian, ukrainian},
    {"wsyf 64 vF yjhv ", ukrainian, u"ціна 64 мА норм ", ukrainian, ukrainian},
    {"800 V, yjhv& ", ukrainian, u"800 Мб норм? ", ukrainian, ukrainian},
    {"gj 12 N, ,hfkb ", ukrainian, u"по 12 Тб брали ", ukrainian, ukrainian},
    {"Nfv ,ekj 1500 UUw? yt ,skmit/ ", ukrainian, u"Там було 1500 ГГц, не більше. ", ukrainian, ukrainian},
    {"Dbqikj 7 cnjh? zr s levfkb/ ", ukrainian, u"Вийшло 7 стор, як і думали. ", ukrainian, ukrainian},
    {"Ecmjuj 30 eg? z gjhf[edfd/ ", ukrainian, u"Усього 30 уп, я порахував. ", ukrainian, ukrainian},
    {"Ghb,kbpyj 5 ljk db[jlbnm/ ", ukrainian, u"Приблизно 5 дол виходить. ", ukrainian, ukrainian},
    {"E vtyt 100 rrfk? f d nt,t& ", ukrainian, u"У мене 100 ккал, а в тебе? ", ukrainian, ukrainian},
    {"Yfgbcfyj 3 vrv? gthtdsh/ ", ukrainian, u"Написано 3 мкм, перевір. ", ukrainian, ukrainian},
    {"wsyf 1500 vky uhy yjhv ", ukrainian, u"ціна 1500 млн грн норм ", ukrainian, ukrainian},
    {"7 rd yjhv& ", ukrainian, u"7 кв норм? ", ukrainian, ukrainian},
    {"Wt ,ekj d 1990-1995 hh/? lfdyj/ ", ukrainian, u"Це було в 1990-1995 рр., давно. ", ukrainian,
     ukrainian},
    // Ukrainian beside the Russian layout.
    {"E vtyt 3 rjg? f d nt,t& ", ukrainian, u"У мене 3 коп, а в тебе? ", ukrainian, russian, ukrainian},
    {"Yfgbcfyj 1500 nbc/? gthtdsh/ ", ukrainian, u"Написано 1500 тис., перевір. ", ukrainian, russian,
     ukrainian},
    {"wsyf 7 vkhl yjhv ", ukrainian, u"ціна 7 млрд норм ", ukrainian, russian, ukrainian},
    {"30 in/ yjhv& ", ukrainian, u"30 шт. норм? ", ukrainian, russian, ukrainian},
    {"gj 5 u ,hfkb ", ukrainian, u"по 5 г брали ", ukrainian, russian, ukrainian},
    {"Nfv ,ekj 40 vu? yt ,skmit/ ", ukrainian, u"Там було 40 мг, не більше. ", ukrainian, russian, ukrainian},
    {"Dbqikj 2?5 k? zr s levfkb/ ", ukrainian, u"Вийшло 2,5 л, як і думали. ", ukrainian, russian, ukrainian},
    {"Ecmjuj 64 v? z gjhf[edfd/ ", ukrainian, u"Усього 64 м, я порахував. ", ukrainian, russian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(UnitsAfterNumbers, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
