#include "running_text.h"

namespace e2e {
namespace {

// Names, terms and acronyms of the Latin script typed in the Cyrillic layout inside a sentence.
const sentence sentences[] = {
    // An English word or acronym typed in the Russian layout, whose reading there is nothing Russian writes,
    // is corrected inside a sentence left as typed too, its full stop with it.
    {"Cyfxfkf ecnfyjdbnt Orca. ", russian, u"Сначала установите Orca. ", us_english},
    {"Gjlrk.xbnt ecnhjqcndj USB ", russian, u"Подключите устройство USB ", us_english},
    {"Bcgjkmpeqnt rk.x SSH ", russian, u"Используйте ключ SSH ", us_english},
    // An acronym whose Cyrillic capitals hold a letter no acronym has is corrected though the model does not
    // know it; one of letters that acronyms have stays, and so do the words before it.
    {"Epyfnm ,jkmit j DRM ", russian, u"Узнать больше о DRM ", us_english},
    {"Gjl yfpdfybtv XCAH vbhyj ", russian, u"Под названием ЧСФР мирно ", russian},
    {"Dslrhbqnt afqk PDF, ", ukrainian, u"Відкрийте файл PDF, ", us_english, ukrainian},
    // So is a name or term that the model does not know, whose reading there has nothing of the language.
    {"Pfgecnbnt ghjuhfvve Inkscape ", russian, u"Запустите программу Inkscape ", us_english},
    // So is one whose first letters begin no word of the sentence's language, the words after it going back.
    {"Gsckz wmjuj Shotwell gjrf;t ", ukrainian, u"Після цього Shotwell покаже ", ukrainian, ukrainian},
    {"Pfgecnsnm ghjuhfve Shotwell. ", ukrainian, u"Запустіть програму Shotwell. ", us_english, ukrainian},
    {"Pfgecnsnm ghjuhfve \"Inkscape\" ", ukrainian, u"Запустіть програму \"Inkscape\" ", us_english,
     ukrainian},
    // A name in quotation marks that the Cyrillic layout shows as letters is judged without them, inside a
    // sentence left as typed too.
    {"oj yf gfytks pfujkjdrf \"gedit\". ", ukrainian, u"що на панелі заголовка \"gedit\". ", us_english,
     ukrainian},
    {"Dslrhbqnt dsryj ghjuhfvb \"gedit\", ", ukrainian, u"Відкрийте вікно програми \"gedit\", ", us_english,
     ukrainian},
    // Names and terms of desktop software that the model knows from English text about it.
    {"Pfgecnbnt ghjuhfvve gedit ", russian, u"Запустите программу gedit ", us_english},
    {"Ghjnjrjk IMAP ", russian, u"Протокол IMAP ", us_english},
    // A name of the sentence's own language stays, whatever its letters read as in the other layout.
    {"D infnt Xbefef yf ctdtht ", russian, u"В штате Чиуауа на севере ", russian},
    // So is a term ended by a number, judged by its letters; a Cyrillic one stays.
    {"Drk.xbnt ibahjdfybt AES256 ", russian, u"Включите шифрование AES256 ", us_english},
    {"Afqks ajhvfnf MP3, ", russian, u"Файлы формата MP3, ", us_english},
    {"Cfvjk`n NE154 ", russian, u"Самолёт ТУ154 ", russian},
    // A hyphenated word typed in the wrong layout is retyped as one word.
    {"Dsgjkybnt rjvfyle apt-get ", russian, u"Выполните команду apt-get ", us_english},
    // The first part of a hyphenated word is corrected alone when the rest is of the sentence's script.
    {"Gjrf;bnt PIN-rjl ", russian, u"Покажите PIN-код ", russian},
    {"Djpmvbnt USB-yjcbntkm ", russian, u"Возьмите USB-носитель ", russian},
    {"Ddtlbnt IP-flhtc ", russian, u"Введите IP-адрес ", russian},
    {"Njkmrj nt PGP-rk.xb? rjnjhst ", russian, u"Только те PGP-ключи, которые ", russian},
    // A hyphenated word whose first part was left as typed is judged whole at its end.
    {"Yf;vbnt Gfhfvtnhs Wi-Fi. ", russian, u"Нажмите Параметры Wi-Fi. ", us_english},
    {"Dsgjkybnt ecnhjqcndj? Wi-Fi bkb ", russian, u"Выполните устройство, Wi-Fi или ", russian},
};

INSTANTIATE_TEST_SUITE_P(ForeignWordRule, RunningText, in_both_orders(sentences));

}  // namespace
}  // namespace e2e
