#include "running_text.h"

namespace e2e {
namespace {

// A user who forgot to switch for the English words of a Cyrillic sentence types on whichever layout is on:
// after a term that the program corrected, the keys of the next word are meant for the sentence's layout.
const sentence sentences[] = {
    // A short word of the sentence's language that English uses far less goes back, whatever follows it.
    {"Bvtyf Debra b Ian Murdock ", russian, u"Имена Debra и Ian Murdock ", us_english},
    {"Bvtyf Debra b Ian Murdock ", us_english, u"Имена Debra и Ian Murdock ", us_english},
    {"Ghjnjrjks Telnet b FTP ", russian, u"Протоколы Telnet и FTP ", us_english},
    {"Cbcntvs DOS b Windows ", russian, u"Системы DOS и Windows ", us_english},
    {"Gjlrk.xbnt POT b PO ", russian, u"Подключите POT и PO ", us_english},
    {"Hf,jnftn DOS c Windows ", russian, u"Работает DOS с Windows ", us_english},
    {"Hf,jnftn DOS d Windows ", russian, u"Работает DOS в Windows ", us_english},
    {"Hf,jnftn DOS r Windows ", russian, u"Работает DOS к Windows ", us_english},
    {"Hf,jnftn DOS f Windows ", russian, u"Работает DOS а Windows ", us_english},
    {"Ghfw.' DOS e Windows ", ukrainian, u"Працює DOS у Windows ", us_english, ukrainian},
    {"Ghfw.' DOS p Windows ", ukrainian, u"Працює DOS з Windows ", us_english, ukrainian},
    {"Ghfw.' DOS s Windows ", ukrainian, u"Працює DOS і Windows ", us_english, ukrainian},
    // Longer words go back by their own verdict.
    {"Hf,jnftn DOS yt Windows ", russian, u"Работает DOS не Windows ", us_english},
    {"Ghfw.' DOS nf Windows ", ukrainian, u"Працює DOS та Windows ", us_english, ukrainian},
    // English words typed after the term stay: those that English uses more than the sentence's language
    // uses their other reading, and capitals, which more often go on with the term.
    {"Pfgecnbnt Inkscape on Linux ", russian, u"Запустите Inkscape on Linux ", us_english},
    {"Pfgecnbnt Inkscape in Linux ", russian, u"Запустите Inkscape in Linux ", us_english},
    {"Pfgecnbnt GNU C Library ", russian, u"Запустите GNU C Library ", us_english},
    {"Gjrf;t Authentication is ", ukrainian, u"Покаже Authentication is ", us_english, ukrainian},
    {"Gjrf;t Authentication to ", ukrainian, u"Покаже Authentication to ", us_english, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(OwnSwitchRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
