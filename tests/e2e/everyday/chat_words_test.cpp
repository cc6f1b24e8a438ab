#include "running_text.h"

namespace e2e {
namespace {

// Chat words and interjections of two or three letters typed right stay as typed, and so do the words
// around them and the layout.
const sentence sentences[] = {
    // Russian beside the US layout.
    {"ga z yt pyf. ", russian, u"пф я не знаю ", russian},
    {"lf of lfdfq pfdnhf ", russian, u"да ща давай завтра ", russian},
    {"z lf yt gjyzk ", russian, u"я да не понял ", russian},
    {"eue 'nj ,skj rhenj ", russian, u"угу это было круто ", russian},
    {"kflyj '[ gjqle cgfnm ", russian, u"ладно эх пойду спать ", russian},
    {"f j[ nfr lf;t kexit ", russian, u"а ох так даже лучше ", russian},
    {"ckeifq ae ns ult ", russian, u"слушай фу ты где ", russian},
    {"rjhjxt fq dc` ckjvfkjcm ", russian, u"короче ай всё сломалось ", russian},
    // Russian beside the Ukrainian layout.
    {"kflyj [f gjqle cgfnm ", russian, u"ладно ха пойду спать ", russian, russian, ukrainian},
    {"f kjk nfr lf;t kexit ", russian, u"а лол так даже лучше ", russian, russian, ukrainian},
    {"ckeifq cgc ns ult ", russian, u"слушай спс ты где ", russian, russian, ukrainian},
    {"rjhjxt gkp dc` ckjvfkjcm ", russian, u"короче плз всё сломалось ", russian, russian, ukrainian},
    // Ukrainian beside the US layout.
    {"ga z yt pyf. ", ukrainian, u"пф я не знаю ", ukrainian, ukrainian},
    {"nfr fuf lfdfq pfdnhf ", ukrainian, u"так ага давай завтра ", ukrainian, ukrainian},
    {"z juj yt phjpevsd ", ukrainian, u"я ого не зрозумів ", ukrainian, ukrainian},
    {"f[ wt ,ekj rhenj ", ukrainian, u"ах це було круто ", ukrainian, ukrainian},
    {"lj,ht e[ gsle cgfnb ", ukrainian, u"добре ух піду спати ", ukrainian, ukrainian},
    {"f jq nfr yfdsnm rhfot ", ukrainian, u"а ой так навіть краще ", ukrainian, ukrainian},
    {"cke[fq tq nb lt ", ukrainian, u"слухай ей ти де ", ukrainian, ukrainian},
    {"rjhjnit [f dct pkfvfkjcm ", ukrainian, u"коротше ха все зламалось ", ukrainian, ukrainian},
    // Ukrainian beside the Russian layout.
    {"lj,ht [t[ gsle cgfnb ", ukrainian, u"добре хех піду спати ", ukrainian, russian, ukrainian},
    {"f rtr nfr yfdsnm rhfot ", ukrainian, u"а кек так навіть краще ", ukrainian, russian, ukrainian},
    {"cke[fq qjq nb lt ", ukrainian, u"слухай йой ти де ", ukrainian, russian, ukrainian},
    {"rjhjnit v, dct pkfvfkjcm ", ukrainian, u"коротше мб все зламалось ", ukrainian, russian, ukrainian},
    // English beside the Russian layout.
    {"brb I will check later ", us_english, u"brb I will check later ", us_english},
    {"yeah afk that was fun ", us_english, u"yeah afk that was fun ", us_english},
    {"i think btw we lost ", us_english, u"i think btw we lost ", us_english},
    {"well tbh let me know ", us_english, u"well tbh let me know ", us_english},
    {"wait np who is that ", us_english, u"wait np who is that ", us_english},
    {"nice thx see you ", us_english, u"nice thx see you ", us_english},
    {"plz that is funny ", us_english, u"plz that is funny ", us_english},
    {"me too wp lets go ", us_english, u"me too wp lets go ", us_english},
    // English beside the Ukrainian layout.
    {"wait hf who is that ", us_english, u"wait hf who is that ", us_english, ukrainian},
    {"nice smh see you ", us_english, u"nice smh see you ", us_english, ukrainian},
    {"jk that is funny ", us_english, u"jk that is funny ", us_english, ukrainian},
    {"me too ofc lets go ", us_english, u"me too ofc lets go ", us_english, ukrainian},
};

INSTANTIATE_TEST_SUITE_P(ChatWords, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
