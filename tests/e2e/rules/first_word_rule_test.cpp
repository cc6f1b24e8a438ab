#include "running_text.h"

namespace e2e {
namespace {

// The program switched a sentence's first word, read alone; the next word goes back to the layout the user
// typed in, and so the first word goes back with it when it was a typo of a word of that layout.
const sentence sentences[] = {
    {"Rulf ;tyf eikf ", russian, u"Кгда жена ушла ", russian},
    {"Pptcm nfr;t ", russian, u"Ззесь также ", russian},
    {"Thsi perversion is ", us_english, u"Thsi perversion is ", us_english},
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

INSTANTIATE_TEST_SUITE_P(FirstWordRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
