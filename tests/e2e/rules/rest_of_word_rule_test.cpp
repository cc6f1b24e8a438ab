#include "running_text.h"

namespace e2e {
namespace {

// Keys typed after a click ("🖱") at the caret.
const sentence sentences[] = {
    // The rest of a word, read alone, goes to the other layout only as a word in use there: "tn" and "дн" are
    // rare abbreviations.
    {"ghbd🖱tn ", russian, u"привет ", russian},
    {"ghbd🖱tn ", us_english, u"привет ", russian},
    {"quick🖱ly ", us_english, u"quickly ", us_english},
    // Longer rests are judged as before: their readings tell.
    {"ghb🖱dtn ", russian, u"привет ", russian},
    {"plhfdcn🖱deqnt ", russian, u"здравствуйте ", russian},
    {"hel🖱lo ", us_english, u"hello ", us_english},
    {"work🖱ing ", us_english, u"working ", us_english},
    // A word in use in the other language is corrected after a click as anywhere.
    {"pltcm |🖱yt ", russian, u"здесь не ", russian},
    {"ghbdtn 🖱vbh ", us_english, u"привет мир ", russian},
};

INSTANTIATE_TEST_SUITE_P(RestOfWordRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
