#include "running_text.h"

namespace e2e {
namespace {

// Single Latin letters of a formula typed right stay as typed, in English text and inside a Cyrillic
// sentence, where the user switches with the layout hotkey before the formula and after it.
const sentence sentences[] = {
    // English on its own, beside the Russian layout.
    {"a = b ", us_english, u"a = b ", us_english},
    {"a < b ", us_english, u"a < b ", us_english},
    {"y - 1 ", us_english, u"y - 1 ", us_english},
    {"b - a ", us_english, u"b - a ", us_english},
    {"x = y ", us_english, u"x = y ", us_english},
    {"k = 5 ", us_english, u"k = 5 ", us_english},
    {"m = 3 ", us_english, u"m = 3 ", us_english},
    {"z < 0 ", us_english, u"z < 0 ", us_english},
    {"a > 1 ", us_english, u"a > 1 ", us_english},
    {"x < y ", us_english, u"x < y ", us_english},
    {"p = 1 ", us_english, u"p = 1 ", us_english},
    {"y = x + 1 ", us_english, u"y = x + 1 ", us_english},
    {"z = x ", us_english, u"z = x ", us_english, russian, us_english, true},
    {"a - b ", us_english, u"a - b ", us_english},
    {"x + 1 ", us_english, u"x + 1 ", us_english},
    {"y + z ", us_english, u"y + z ", us_english, russian, us_english, true},
    {"n < m ", us_english, u"n < m ", us_english},
    {"q > p ", us_english, u"q > p ", us_english},
    {"v = s ", us_english, u"v = s ", us_english},
    {"d = 4 ", us_english, u"d = 4 ", us_english},
    {"u + v ", us_english, u"u + v ", us_english},
    {"g = 9 ", us_english, u"g = 9 ", us_english},
    // English beside the Ukrainian layout.
    {"Let a = b and go on. ", us_english, u"Let a = b and go on. ", us_english, ukrainian},
    {"Then a < b and we are done. ", us_english, u"Then a < b and we are done. ", us_english, ukrainian},
    {"We know that y - 1 here. ", us_english, u"We know that y - 1 here. ", us_english, ukrainian},
    {"So b - a holds for all of them. ", us_english, u"So b - a holds for all of them. ", us_english,
     ukrainian},
    {"Now check that x = y is true. ", us_english, u"Now check that x = y is true. ", us_english, ukrainian},
    {"Assume k = 5 for now. ", us_english, u"Assume k = 5 for now. ", us_english, ukrainian},
    {"m = 3 so far ", us_english, u"m = 3 so far ", us_english, ukrainian},
    {"Let z < 0 and go on. ", us_english, u"Let z < 0 and go on. ", us_english, ukrainian},
    // Inside Russian, beside the US layout.
    {"Gecnm |a = b, |njulf dc` c[jlbncz/ ", russian, u"Пусть a = b, тогда всё сходится. ", russian},
    {"Gjkexftv |a < b |b dc`/ ", russian, u"Получаем a < b и всё. ", russian},
    {"Tckb |y - 1, |nj jndtn dthysq/ ", russian, u"Если y - 1, то ответ верный. ", russian},
    {"Ghjdthbv? xnj |b - a |dsgjkyztncz/ ", russian, u"Проверим, что b - a выполняется. ", russian},
    {"Jnc.lf cktletn |x = y. ", russian, u"Отсюда следует x = y. ", us_english},
    {"Ljgecnbv? |k = 5 |gj eckjdb./ ", russian, u"Допустим, k = 5 по условию. ", russian},
    {"bnfr |m = 3 ", russian, u"итак m = 3 ", us_english},
    {"ye |z < 0 |;t ", russian, u"ну z < 0 же ", russian},
    // Inside Ukrainian, beside the US layout.
    {"Yt[fq |a > 1, |njls dct c[jlbnmcz/ ", ukrainian, u"Нехай a > 1, тоді все сходиться. ", ukrainian,
     ukrainian},
    {"Jnhbve'vj |x < y |s dct/ ", ukrainian, u"Отримуємо x < y і все. ", ukrainian, ukrainian},
    {"Zroj |p = 1, |nj dslgjdslm ghfdbkmyf/ ", ukrainian, u"Якщо p = 1, то відповідь правильна. ", ukrainian,
     ukrainian},
    {"Gthtdshbvj? oj |y = x + 1 |dbrjye'nmcz/ ", ukrainian, u"Перевіримо, що y = x + 1 виконується. ",
     ukrainian, ukrainian},
    {"Pdslcb dbgkbdf' |z = x. ", ukrainian, u"Звідси випливає z = x. ", us_english, ukrainian},
    {"Ghbgecnbvj? |a - b |pf evjdj./ ", ukrainian, u"Припустимо, a - b за умовою. ", ukrainian, ukrainian},
    {"jn;t |x + 1 ", ukrainian, u"отже x + 1 ", us_english, ukrainian},
    {"ye |y + z |; ", ukrainian, u"ну y + z ж ", ukrainian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(FormulaLetters, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
