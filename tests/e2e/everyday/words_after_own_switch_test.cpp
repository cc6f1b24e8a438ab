#include "running_text.h"

namespace e2e {
namespace {

// A user who forgot to switch for the English words of a Cyrillic sentence types every word on its
// keys, whichever layout is on: the program corrects the first term and switches to English, and the
// short Cyrillic word typed next on the keys of the sentence's layout comes out as meant.
const sentence sentences[] = {
    // Russian beside the US layout.
    {"Gjllth;bdf.ncz TCP b UDP ", russian, u"Поддерживаются TCP и UDP ", us_english},
    {"Vj;yj ds,hfnm Windows bkb Linux ", russian, u"Можно выбрать Windows или Linux ", us_english},
    {"Rjydthnbheqnt MP4 d AVI ", russian, u"Конвертируйте MP4 в AVI ", us_english},
    {"Gthtqlbnt c Windows yf Ubuntu ", russian, u"Перейдите с Windows на Ubuntu ", us_english},
    {"Chfdybnt Nginx c Apache ", russian, u"Сравните Nginx с Apache ", us_english},
    {"Crfxfqnt Telegram lkz Android ", russian, u"Скачайте Telegram для Android ", us_english},
    {"\"rcgjhnbheqnt XML bp SAP ", russian, u"Экспортируйте XML из SAP ", us_english},
    {"Gjlrk.xbnt Xbox xthtp HDMI ", russian, u"Подключите Xbox через HDMI ", us_english},
    {"Pfgecnbnt Chrome ,tp GPU ", russian, u"Запустите Chrome без GPU ", us_english},
    {"Ye;ty Java, f yt JavaScript ", russian, u"Нужен Java, а не JavaScript ", us_english},
    {"Tcnm Git, SVN b Mercurial ", russian, u"Есть Git, SVN и Mercurial ", us_english},
    {"Afqks EPUB bkb MOBI gjljqlen ", russian, u"Файлы EPUB или MOBI подойдут ", russian},
    {"Gjllth;bdf.ncz GIF b WebP ", russian, u"Поддерживаются GIF и WebP ", us_english},
    {"Vj;yj ds,hfnm Python bkb Ruby ", russian, u"Можно выбрать Python или Ruby ", us_english},
    {"Rjydthnbheqnt FLAC d MP3 ", russian, u"Конвертируйте FLAC в MP3 ", us_english},
    {"Gthtqlbnt c Vim yf Emacs ", russian, u"Перейдите с Vim на Emacs ", us_english},
    {"Chfdybnt Chrome c Firefox ", russian, u"Сравните Chrome с Firefox ", us_english},
    {"Crfxfqnt Office lkz Mac ", russian, u"Скачайте Office для Mac ", us_english},
    {"\"rcgjhnbheqnt SVG bp Figma ", russian, u"Экспортируйте SVG из Figma ", us_english},
    {"Gjlrk.xbnt iPad xthtp USB ", russian, u"Подключите iPad через USB ", us_english},
    {"Vj;yj ds,hfnm ZIP bkb RAR ", russian, u"Можно выбрать ZIP или RAR ", us_english},
    {"Gthtqlbnt c Intel yf AMD ", russian, u"Перейдите с Intel на AMD ", us_english},
    // Ukrainian beside the US layout.
    {"Gslnhbve.nmcz TCP s UDP ", ukrainian, u"Підтримуються TCP і UDP ", us_english, ukrainian},
    {"Ghfw..nm Zoom nf Skype ", ukrainian, u"Працюють Zoom та Skype ", us_english, ukrainian},
    {"Vj;yf db,hfnb Windows f,j Linux ", ukrainian, u"Можна вибрати Windows або Linux ", us_english,
     ukrainian},
    {"Oj rhfot Android xb iOS ", ukrainian, u"Що краще Android чи iOS ", us_english, ukrainian},
    {"Rjydthneqnt DOCX e PDF ", ukrainian, u"Конвертуйте DOCX у PDF ", us_english, ukrainian, us_english,
     true},
    {"Rjydthneqnt WAV d OGG ", ukrainian, u"Конвертуйте WAV в OGG ", us_english, ukrainian},
    {"Gthtqlsnm p Vim yf Emacs ", ukrainian, u"Перейдіть з Vim на Emacs ", us_english, ukrainian},
    {"Gjhsdyzqnt React p Vue ", ukrainian, u"Порівняйте React з Vue ", us_english, ukrainian, us_english,
     true},
    {"Pfdfynf;nt Telegram lkz Android ", ukrainian, u"Завантажте Telegram для Android ", us_english,
     ukrainian},
    {"Trcgjhneqnt CSV sp Excel ", ukrainian, u"Експортуйте CSV із Excel ", us_english, ukrainian, us_english,
     true},
    {"Gslrk.xsnm Xbox xthtp HDMI ", ukrainian, u"Підключіть Xbox через HDMI ", us_english, ukrainian},
    {"Pfgecnsnm Docker ,tp sudo ", ukrainian, u"Запустіть Docker без sudo ", us_english, ukrainian},
    {"Ljlfqnt Gmail lj Outlook ", ukrainian, u"Додайте Gmail до Outlook ", us_english, ukrainian},
    {"\" HTML, CSS s JavaScript ", ukrainian, u"Є HTML, CSS і JavaScript ", us_english, ukrainian},
    {"Gslnhbve.nmcz GIF s WebP ", ukrainian, u"Підтримуються GIF і WebP ", us_english, ukrainian},
    {"Vj;yf db,hfnb SSD f,j HDD ", ukrainian, u"Можна вибрати SSD або HDD ", us_english, ukrainian},
    {"Rjydthneqnt FLAC e MP3 ", ukrainian, u"Конвертуйте FLAC у MP3 ", us_english, ukrainian},
    {"Gjhsdyzqnt Docker p Podman ", ukrainian, u"Порівняйте Docker з Podman ", us_english, ukrainian},
    {"Trcgjhneqnt SVG sp Figma ", ukrainian, u"Експортуйте SVG із Figma ", us_english, ukrainian, us_english,
     true},
};

INSTANTIATE_TEST_SUITE_P(WordsAfterOwnSwitch, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
