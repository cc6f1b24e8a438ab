#include "running_text.h"

namespace e2e {
namespace {

// The program switched a word, read with the words before it; the next word goes back to the layout the
// user typed in, and so the fixed words go back with it when the word was a typo of a word of that layout.
const sentence sentences[] = {
    {"Rulf ;tyf eikf ", russian, u"Кгда жена ушла ", russian},
    {"Pptcm nfr;t ", russian, u"Ззесь также ", russian},
    {"Ndq ljv ,eltn ", russian, u"Твй дом будет ", russian},
    {"Uyvs? rjnjhst ", russian, u"Гнмы, которые ", russian},
    {"{njz? z duzl kb d ", russian, u"Хтоя, я вгяд ли в ", russian},
    {"Thsi perversion is ", us_english, u"Thsi perversion is ", us_english},
    // So they do when the word's other reading is a rarer word of the other language.
    {"Dns? vb vfkj pyf'vj ", ukrainian, u"Вті, ми мало знаємо ", ukrainian, ukrainian},
    {"Z lev. vtys nht,f ", ukrainian, u"Я думю мені треба ", ukrainian, ukrainian},
    // The short words the first word's switch took along go back too, and so do the words waiting for the
    // phrase rule between them and the next word.
    {"F rrelf gjltdfkfcm nf ", russian, u"А ккуда подевалась та ", russian},
    {"Zrroj nb gslti ", ukrainian, u"Яккщо ти підеш ", ukrainian, ukrainian},
    // A first word rightly switched stays: the next word stays in its layout, or the first is no typo of a
    // word of the layout it was typed in.
    {"Hello world ", russian, u"Hello world ", us_english},
    {"Hello vbh ", russian, u"Hello мир ", russian},
    {"Ghbdtn vbh ", us_english, u"Привет мир ", russian},
};

INSTANTIATE_TEST_SUITE_P(LastFixRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
