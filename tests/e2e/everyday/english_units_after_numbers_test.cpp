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
    {"Only 4 kbps, not bad. ", us_english, u"Only 4 kbps, not bad. ", us_english, russian, us_english, true},
    {"You need at least 16 kWh for that. ", us_english, u"You need at least 16 kWh for that. ", us_english},
    {"A 5 MW one is enough. ", us_english, u"A 5 MW one is enough. ", us_english},
    {"100 mph is fine ", us_english, u"100 mph is fine ", us_english},
    {"about 3 dpi tops ", us_english, u"about 3 dpi tops ", us_english},
    {"We got 120 ms in the end. ", us_english, u"We got 120 ms in the end. ", us_english},
    {"It says 1 mm on the box. ", us_english, u"It says 1 mm on the box. ", us_english},
    {"That is about 12 km, I think. ", us_english, u"That is about 12 km, I think. ", us_english},
    {"Mine shows 250 mg right now. ", us_english, u"Mine shows 250 mg right now. ", us_english},
    {"Only 40 oz, not bad. ", us_english, u"Only 40 oz, not bad. ", us_english},
    {"You need at least 60 yd for that. ", us_english, u"You need at least 60 yd for that. ", us_english},
    {"A 120 dB one is enough. ", us_english, u"A 120 dB one is enough. ", us_english},
    {"1 gal is fine ", us_english, u"1 gal is fine ", us_english},
    {"about 12 pts tops ", us_english, u"about 12 pts tops ", us_english},
    {"We got 10 mins in the end. ", us_english, u"We got 10 mins in the end. ", us_english},
    {"It says 4 GiB on the box. ", us_english, u"It says 4 GiB on the box. ", us_english},
    {"That is about 16 Wh, I think. ", us_english, u"That is about 16 Wh, I think. ", us_english},
    {"Mine shows 5 BTU right now. ", us_english, u"Mine shows 5 BTU right now. ", us_english},
    {"Only 100 mW, not bad. ", us_english, u"Only 100 mW, not bad. ", us_english},
    {"You need at least 3 nm for that. ", us_english, u"You need at least 3 nm for that. ", us_english},
    {"A 10 mpg one is enough. ", us_english, u"A 10 mpg one is enough. ", us_english},
    {"4 PB is fine ", us_english, u"4 PB is fine ", us_english},
    {"about 16 sq ft tops ", us_english, u"about 16 sq ft tops ", us_english},
    // English beside the Ukrainian layout.
    {"Only 3 MHz, not bad. ", us_english, u"Only 3 MHz, not bad. ", us_english, ukrainian},
    {"You need at least 10 Hz for that. ", us_english, u"You need at least 10 Hz for that. ", us_english,
     ukrainian},
    {"A 4 GB one is enough. ", us_english, u"A 4 GB one is enough. ", us_english, ukrainian},
    {"16 TB is fine ", us_english, u"16 TB is fine ", us_english, ukrainian},
    {"about 5 kbps tops ", us_english, u"about 5 kbps tops ", us_english, ukrainian, us_english, true},
    {"We got 40 kWh in the end. ", us_english, u"We got 40 kWh in the end. ", us_english, ukrainian},
    {"It says 60 MW on the box. ", us_english, u"It says 60 MW on the box. ", us_english, ukrainian},
    {"That is about 120 mph, I think. ", us_english, u"That is about 120 mph, I think. ", us_english,
     ukrainian},
};

INSTANTIATE_TEST_SUITE_P(EnglishUnitsAfterNumbers, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
