#include "running_text.h"

namespace e2e {
namespace {

// Where the layouts type letters alike, the sentence's language decides.
const sentence sentences[] = {
    // Russian beside Ukrainian, where most words read alike in both layouts: the language of the words so far
    // decides a word whose readings are both possible, in either layout.
    {"Vs ,eltv gjvybnm ;thnde \"cfye/ ", russian, u"Мы будем помнить жертву Эсану. ", russian, russian,
     ukrainian},
    {"Ehjdtym gjdth[yjcnb djls vbhf/ ", ukrainian, u"Уровень поверхности воды мира. ", russian, russian,
     ukrainian},
    {"Vfub - wt dfis velhtws/ ", ukrainian, u"Маги - це ваші мудреці. ", ukrainian, russian, ukrainian},
    {"Lzre. dfv pf ljgjvjue? lheps/ ", russian, u"Дякую вам за допомогу, друзі. ", ukrainian, russian,
     ukrainian},
    // Once the language is known, the words before that it was not known for are retyped in it.
    // The words retyped are those the screen shows: a word's capitals mended on the way stay mended.
    {"Vs pyftv? xnj UYjvs ;bden d ujhf[ b gtothf[? gjxnb dctulf ", ukrainian,
     u"Мы знаем, что Гномы живут в горах и пещерах, почти всегда ", russian, russian, ukrainian},
    // Words switched together with the word after them are retyped back with the sentence's language.
    {"Ecs vjkjls dj]yb xtrf.nm yf cdsq lheubq rkbyjr/ ", ukrainian,
     u"Усі молоді воїни чекають на свій другий клинок. ", ukrainian, russian, ukrainian},
    // An abbreviation's full stop ("н.") ends no sentence there.
    {"D 146 ujle lj y/ '/ d htpekmnfnt cthbb djqy ", ukrainian,
     u"В 146 году до н. э. в результате серии войн ", russian, russian, ukrainian},
    {"Cbkmys ,sqws le;t rjhbcys? rjkb ", ukrainian, u"Сильні бійці дуже корисні, коли ", ukrainian, russian,
     ukrainian},
    {"Cnjkbws 'nb[ cnhfy gjxnb dctulf kt;fn e vjhz/ ", russian,
     u"Столицы этих стран почти всегда лежат у моря. ", russian, russian, ukrainian},
    {"Cnjkbws 'nb[ cnhfy gjxnb dctulf kt;fn e vjhz/ ", ukrainian,
     u"Столицы этих стран почти всегда лежат у моря. ", russian, russian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(SentenceRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
