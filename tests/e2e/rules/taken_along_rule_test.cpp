#include "running_text.h"

namespace e2e {
namespace {

// The program switched a word while it was typed and took the short words before it along; when the word
// goes back to the layout it was begun in, they go back with it.
const sentence sentences[] = {
    {"Vs [[jnbv eybxnj;bnm ", russian, u"Мы ххотим уничтожить ", russian},
    {"Vs ppf[dfnbkb 'nb ", russian, u"Мы ззахватили эти ", russian},
    {"Vb junjds lj ", ukrainian, u"Ми огтові до ", ukrainian, ukrainian},
    // A word switched rightly keeps the words it took along.
    {"Z nj; gjplhfdkz. ", us_english, u"Я тож поздравляю ", russian},
};

INSTANTIATE_TEST_SUITE_P(TakenAlongRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
