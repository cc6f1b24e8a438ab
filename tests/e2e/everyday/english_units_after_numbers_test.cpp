#include "running_text.h"

namespace e2e {
namespace {

// English units and abbreviations after a number typed right stay as typed, and so does the layout.
const sentence sentences[] = {
    // English beside the Russian layout.
    {"We got 5 MHz in the end. ", us_english, u"We got 5 MHz in the end. ", us_english},
    {"It says 100 Hz on the box. ", us_english, u"It says 100 Hz on the box. ", us_english},
    {"That is about 3 GB, I think. ", us_english, u"That is about 3 GB, I think. ", us_english},
    {"Mine shows 10 TB right now. ", us_english, u"Mine shows 10 TB right now. ", us_english},
    {"Only 4 kbps, not bad. ", us_english, u"Only 4 kbps, not bad. ", us_english},
    {"You need at least 16 kWh for that. ", us_english, u"You need at least 16 kWh for that. ", us_english},
    {"A 5 MW one is enough. ", us_english, u"A 5 MW one is enough. ", us_english},
    {"We got 60 mph in the end. ", us_english, u"We got 60 mph in the end. ", us_english},
    {"It says 120 dpi on the box. ", us_english, u"It says 120 dpi on the box. ", us_english},
    {"That is about 1 ms, I think. ", us_english, u"That is about 1 ms, I think. ", us_english},
    // English beside the Ukrainian layout.
    {"A 3 mm one is enough. ", us_english, u"A 3 mm one is enough. ", us_english, ukrainian},
    {"We got 1 km in the end. ", us_english, u"We got 1 km in the end. ", us_english, ukrainian},
    {"It says 12 mg on the box. ", us_english, u"It says 12 mg on the box. ", us_english, ukrainian},
    {"That is about 250 oz, I think. ", us_english, u"That is about 250 oz, I think. ", us_english,
     ukrainian},
    {"Mine shows 40 yd right now. ", us_english, u"Mine shows 40 yd right now. ", us_english, ukrainian},
    {"Only 60 dB, not bad. ", us_english, u"Only 60 dB, not bad. ", us_english, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(EnglishUnitsAfterNumbers, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
