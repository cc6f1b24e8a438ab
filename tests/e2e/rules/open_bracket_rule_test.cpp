#include "running_text.h"

namespace e2e {
namespace {

// No language writes an opening bracket right after a word: a word whose last letter the Latin layout types
// as one stays as typed, and so does one the program switched while it was typed. Typed in the Latin layout,
// such a word is corrected.
const sentence sentences[] = {
    {"Rkfdbif hee[ ektdf ", belarusian, u"Клавіша руух улева ", belarusian, belarusian},
    {"GyP[ yf Gsdltyyf <e[nf ", ukrainian, u"ПнЗх на Південна Бухта ", ukrainian, ukrainian},
    {"GyP[ - Gsdltyyf <e[nf ", ukrainian, u"ПнЗх - Південна Бухта ", ukrainian, ukrainian},
    {"Rkfdbif hee[ ektdf ", us_english, u"Клавіша руух улева ", belarusian, belarusian},
    {"Vyjuj b[ ", us_english, u"Много их ", russian},
};

INSTANTIATE_TEST_SUITE_P(OpenBracketRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
