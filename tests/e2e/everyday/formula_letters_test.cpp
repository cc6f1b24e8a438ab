#include "running_text.h"

namespace e2e {
namespace {

// Single Latin letters of a formula typed right stay as typed, in English text and inside a Cyrillic
// sentence, where the user switches with the layout hotkey before the formula and after it.
const sentence sentences[] = {
    // English beside the Russian layout.
    {"Let a = b and go on. ", us_english, u"Let a = b and go on. ", us_english},
    {"Then a < b and we are done. ", us_english, u"Then a < b and we are done. ", us_english},
    {"We know that y - 1 here. ", us_english, u"We know that y - 1 here. ", us_english},
    {"So b - a holds for all of them. ", us_english, u"So b - a holds for all of them. ", us_english},
    {"Now check that x = y is true. ", us_english, u"Now check that x = y is true. ", us_english},
    {"Assume k = 5 for now. ", us_english, u"Assume k = 5 for now. ", us_english},
    // English beside the Ukrainian layout.
    {"So m = 3 holds for all of them. ", us_english, u"So m = 3 holds for all of them. ", us_english,
     ukrainian},
    {"Now check that z < 0 is true. ", us_english, u"Now check that z < 0 is true. ", us_english, ukrainian},
    {"Assume a > 1 for now. ", us_english, u"Assume a > 1 for now. ", us_english, ukrainian},
    {"Let x < y and go on. ", us_english, u"Let x < y and go on. ", us_english, ukrainian},
    // Inside Russian, beside the US layout.
    {"Jnc.lf cktletn |p = 1. ", russian, u"Отсюда следует p = 1. ", us_english},
    {"Ljgecnbv? |y = x + 1 |gj eckjdb./ ", russian, u"Допустим, y = x + 1 по условию. ", russian},
    {"Gecnm |z = x, |njulf dc` c[jlbncz/ ", russian, u"Пусть z = x, тогда всё сходится. ", russian},
    {"Gjkexftv |a - b |b dc`/ ", russian, u"Получаем a - b и всё. ", russian},
    {"Tckb |x + 1, |nj jndtn dthysq/ ", russian, u"Если x + 1, то ответ верный. ", russian},
    {"Ghjdthbv? xnj |y + z |dsgjkyztncz/ ", russian, u"Проверим, что y + z выполняется. ", russian},
    // Inside Ukrainian, beside the US layout.
    {"Pdslcb dbgkbdf' |n < m. ", ukrainian, u"Звідси випливає n < m. ", us_english, ukrainian},
    {"Ghbgecnbvj? |q > p |pf evjdj./ ", ukrainian, u"Припустимо, q > p за умовою. ", ukrainian, ukrainian},
    {"Yt[fq |v = s, |njls dct c[jlbnmcz/ ", ukrainian, u"Нехай v = s, тоді все сходиться. ", ukrainian,
     ukrainian},
    {"Jnhbve'vj |d = 4 |s dct/ ", ukrainian, u"Отримуємо d = 4 і все. ", ukrainian, ukrainian},
    {"Zroj |u + v, |nj dslgjdslm ghfdbkmyf/ ", ukrainian, u"Якщо u + v, то відповідь правильна. ", ukrainian,
     ukrainian},
    {"Gthtdshbvj? oj |g = 9 |dbrjye'nmcz/ ", ukrainian, u"Перевіримо, що g = 9 виконується. ", ukrainian,
     ukrainian},
};

INSTANTIATE_TEST_SUITE_P(FormulaLetters, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
