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

// Words typed in the layout of their language, a click at their end after all but their last one or two
// letters, then those letters: the rest is part of the word before the caret, whose letters the context
// capture reads, and stays in its layout. A rest that short is never switched alone.
const sentence rests_typed_right[] = {
    {"djn vb🖱h ", russian, u"вот мир ", russian},
    {"vb🖱h ", russian, u"мир ", russian},
    {"v🖱bh ", russian, u"мир ", russian},
    {"cnj🖱k ", russian, u"стол ", russian},
    {"cn🖱jk ", russian, u"стол ", russian},
    {"ujhj🖱l ", russian, u"город ", russian},
    {"ujh🖱jl ", russian, u"город ", russian},
    {"djl🖱f ", russian, u"вода ", russian},
    {"dj🖱lf ", russian, u"вода ", russian},
    {"rybu🖱f ", russian, u"книга ", russian},
    {"ryb🖱uf ", russian, u"книга ", russian},
    {"ckjd🖱j ", russian, u"слово ", russian},
    {"ckj🖱dj ", russian, u"слово ", russian},
    {"vtcn🖱j ", russian, u"место ", russian},
    {"vtc🖱nj ", russian, u"место ", russian},
    {"dhtv🖱z ", russian, u"время ", russian},
    {"dht🖱vz ", russian, u"время ", russian},
    {";bpy🖱m ", russian, u"жизнь ", russian},
    {";bp🖱ym ", russian, u"жизнь ", russian},
    {"hf,jn🖱f ", russian, u"работа ", russian},
    {"hf,j🖱nf ", russian, u"работа ", russian},
    {"her🖱f ", russian, u"рука ", russian},
    {"he🖱rf ", russian, u"рука ", russian},
    {"lj🖱v ", russian, u"дом ", russian},
    {"l🖱jv ", russian, u"дом ", russian},
    {"vjd🖱f ", ukrainian, u"мова ", ukrainian, ukrainian},
    {"vj🖱df ", ukrainian, u"мова ", ukrainian, ukrainian},
    {"vscn🖱j ", ukrainian, u"місто ", ukrainian, ukrainian},
    {"vsc🖱nj ", ukrainian, u"місто ", ukrainian, ukrainian},
    {"k.lby🖱f ", ukrainian, u"людина ", ukrainian, ukrainian},
    {"k.lb🖱yf ", ukrainian, u"людина ", ukrainian, ukrainian},
    {";bnn🖱z ", ukrainian, u"життя ", ukrainian, ukrainian},
    {";bn🖱nz ", ukrainian, u"життя ", ukrainian, ukrainian},
    {"hj,jn🖱f ", ukrainian, u"робота ", ukrainian, ukrainian},
    {"hj,j🖱nf ", ukrainian, u"робота ", ukrainian, ukrainian},
    {"ckjd🖱j ", ukrainian, u"слово ", ukrainian, ukrainian},
    {"ckj🖱dj ", ukrainian, u"слово ", ukrainian, ukrainian},
    {"djl🖱f ", ukrainian, u"вода ", ukrainian, ukrainian},
    {"dj🖱lf ", ukrainian, u"вода ", ukrainian, ukrainian},
    {"rybu🖱f ", ukrainian, u"книга ", ukrainian, ukrainian},
    {"ryb🖱uf ", ukrainian, u"книга ", ukrainian, ukrainian},
    {"lty🖱m ", ukrainian, u"день ", ukrainian, ukrainian},
    {"lt🖱ym ", ukrainian, u"день ", ukrainian, ukrainian},
    {"her🖱f ", ukrainian, u"рука ", ukrainian, ukrainian},
    {"he🖱rf ", ukrainian, u"рука ", ukrainian, ukrainian},
    {"ptvk🖱z ", ukrainian, u"земля ", ukrainian, ukrainian},
    {"ptv🖱kz ", ukrainian, u"земля ", ukrainian, ukrainian},
    {"lhe🖱u ", ukrainian, u"друг ", ukrainian, ukrainian},
    {"lh🖱eu ", ukrainian, u"друг ", ukrainian, ukrainian},
    {"hous🖱e ", us_english, u"house ", us_english},
    {"hou🖱se ", us_english, u"house ", us_english},
    {"wor🖱ld ", us_english, u"world ", us_english},
    {"worl🖱d ", us_english, u"world ", us_english},
    {"tim🖱e ", us_english, u"time ", us_english},
    {"hous🖱e ", us_english, u"house ", us_english, ukrainian},
    {"thin🖱gs ", us_english, u"things ", us_english, ukrainian},
    // Typed in the wrong layout, the word was switched while typed: its rest follows it.
    {"ghbdt🖱n ", us_english, u"привет ", russian},
    {"ghbd🖱tn ", us_english, u"привет ", russian},
    {"ghbds🖱n ", us_english, u"привіт ", ukrainian, ukrainian},
    {"ghbd🖱sn ", us_english, u"привіт ", ukrainian, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(ShortRests, RunningText, in_both_orders(rests_typed_right));

}  // namespace
}  // namespace e2e
