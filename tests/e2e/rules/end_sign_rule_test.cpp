#include "running_text.h"

namespace e2e {
namespace {

// A reading that turns the word's own end signs into letters wins only as a whole word.
const sentence sentences[] = {
    // English words typed in the US layout inside Russian text keep their end signs, which are Russian
    // letters in the other layout.
    {"HSV, ", us_english, u"HSV, ", us_english},
    {"vcgt. ", us_english, u"vcgt. ", us_english},
};

INSTANTIATE_TEST_SUITE_P(EndSignRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
