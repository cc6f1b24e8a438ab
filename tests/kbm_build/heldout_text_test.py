#!/usr/bin/env python3
"""Tests of the held-out sentences from whole sources (tools/kbm-build/heldout_text.py)."""

import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "kbm-build"))
import heldout_text  # noqa: E402


def mo_file(messages, order="<"):
    """A gettext catalogue of (original, translation) messages, in the byte order given."""
    magic = 0x950412DE
    count = len(messages)
    originals_table = 28
    translations_table = originals_table + 8 * count
    offset = translations_table + 8 * count
    tables, strings = [b"", b""], b""
    for column in (0, 1):
        for message in messages:
            data = message[column].encode("utf-8")
            tables[column] += struct.pack(order + "II", len(data), offset + len(strings))
            strings += data + b"\0"
    header = struct.pack(order + "IIIIIII", magic, 0, count, originals_table, translations_table, 0, 0)
    return header + tables[0] + tables[1] + strings


class TempRoot(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="kestrune-heldout-text-")
        self.addCleanup(folder.cleanup)
        self.root = os.path.join(folder.name, "root")
        self.out = os.path.join(folder.name, "out")
        os.makedirs(self.out)

    def write(self, name, data):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def read_lines(self, name):
        with open(os.path.join(self.out, name), encoding="utf-8") as f:
            return f.read().splitlines()


class CatalogueTest(TempRoot):
    def test_reads_each_message_without_context_qualifier_or_plural_forms(self):
        messages = [("", "Project-Id-Version: x"), ("menu\x04Open the door.", "Открой дверь."),
                    ("?plural:Brazilians", "Бразильцы"), ("One cat.\0Many cats.", "Одна кошка.\0Много кошек."),
                    ("Not translated.", "")]
        for order in "<>":
            with self.subTest(order=order):
                path = self.write("a%s.mo" % order, mo_file(messages, order))
                self.assertEqual(list(heldout_text.mo_messages(path)),
                                 [("Open the door.", "Открой дверь."), ("Brazilians", "Бразильцы"),
                                  ("One cat.", "Одна кошка.")])


class WriteLanguageTest(TempRoot):
    def wesnoth(self, lang, name, messages):
        self.write("usr/share/games/wesnoth/1.16/locale/%s/LC_MESSAGES/%s.mo" % (lang, name), mo_file(messages))

    def test_sentences_of_each_source_with_an_end_mark_and_no_markup(self):
        self.wesnoth("ru", "wesnoth-tsg", [("<i>Where are they?</i> Run home now!", "<i>Где они?</i> Бегите домой скорее!"),
                                           ("Heir to the Throne", "Наследник трона Веснота"),
                                           ("Two words.", "Два слова.")])
        self.wesnoth("ru", "wesnoth-editor", [("Open the map file.", "Откройте файл карты.")])
        self.write("usr/share/stellarium/skycultures/aztec/description.ru.utf8",
                   "<h2>Ацтеки</h2><p>Небо ацтеков &laquo;полно&raquo; звёзд. Они видели много.</p>")
        heldout_text.write_language(self.root, self.out, "ru")
        self.assertEqual(self.read_lines("heldout-ru-wesnoth-sentences.txt"), ["Бегите домой скорее!"])
        self.assertEqual(self.read_lines("heldout-ru-stellarium-sentences.txt"),
                         ['Небо ацтеков "полно" звёзд.', "Они видели много."])
        self.assertEqual(self.read_lines("heldout-ru-sentences.txt"),
                         ["Бегите домой скорее!", 'Небо ацтеков "полно" звёзд.', "Они видели много."])
        self.assertFalse(os.path.exists(os.path.join(self.out, "heldout-ru-freeciv-sentences.txt")))

    def test_english_is_the_originals_once_and_a_page_of_its_own(self):
        self.wesnoth("ru", "wesnoth", [("We ride at dawn.", "Выступаем на рассвете.")])
        self.wesnoth("uk", "wesnoth", [("We ride at dawn.", "Вирушаємо на світанку.")])
        self.write("usr/share/stellarium/landscapes/moon/description.en.utf8", "<p>The Moon is grey and dry.</p>")
        heldout_text.write_language(self.root, self.out, "en")
        self.assertEqual(self.read_lines("heldout-en-sentences.txt"), ["We ride at dawn.", "The Moon is grey and dry."])

    def test_freeciv_gives_its_legends_not_its_short_names(self):
        legend = "Они жили у моря много веков и строили лодки из дерева и кожи."
        self.write("usr/share/locale/ru/LC_MESSAGES/freeciv-nations.mo",
                   mo_file([("?plural:Old Sea People", "Старый морской народ."), ("A legend.", legend)]))
        heldout_text.write_language(self.root, self.out, "ru")
        self.assertEqual(self.read_lines("heldout-ru-freeciv-sentences.txt"), [legend])

    def test_a_large_source_is_spread_thin_and_a_line_counts_once(self):
        lines = ["Строка номер %d здесь." % n for n in range(10)]
        self.wesnoth("ru", "wesnoth", [("m%d" % n, line) for n, line in enumerate(lines)])
        self.write("usr/share/locale/ru/LC_MESSAGES/tuxpaint.mo",
                   mo_file([("a", lines[0]), ("b", lines[1]), ("c", "Нарисуй большой круг.")]))
        most = heldout_text.MAX_PER_SOURCE
        heldout_text.MAX_PER_SOURCE = 5
        self.addCleanup(setattr, heldout_text, "MAX_PER_SOURCE", most)
        heldout_text.write_language(self.root, self.out, "ru")
        self.assertEqual(self.read_lines("heldout-ru-wesnoth-sentences.txt"), lines[::2])
        self.assertEqual(self.read_lines("heldout-ru-tuxpaint-sentences.txt"), [lines[1], "Нарисуй большой круг."])


class WriteMixedLanguageTest(TempRoot):
    def test_help_paragraphs_and_tutorial_texts_with_words_of_both_scripts(self):
        self.write("usr/share/help/ru/gnome-help/a.page",
                   "<page><info><desc>Установите Orca сейчас.</desc></info>"
                   "<p>Откройте браузер <gui>Firefox</gui>. Нажмите <keyseq><key>Ctrl</key><key>S</key></keyseq> сейчас.</p>"
                   "<p>Выберите <guiseq><gui>Файл</gui><gui>Open</gui></guiseq> в меню.</p>"
                   "<p>Введите <cmd>sudo apt update</cmd> в Terminal.</p>"
                   "<p>Здесь нет английских слов вовсе.</p></page>")
        self.write("usr/share/help/ru/gedit/b.page", "<page><p>Программа gedit открывает &quot;файлы&quot; быстро.</p></page>")
        self.write("usr/share/inkscape/tutorials/tutorial-basic.ru.svg",
                   "<svg><text><tspan>Нажмите клавишу</tspan><tspan>Shift и тяните мышью.</tspan></text></svg>")
        heldout_text.write_mixed_language(self.root, self.out, "ru")
        self.assertEqual(self.read_lines("heldout-mixed-ru-gnome-help-sentences.txt"), ["Откройте браузер Firefox."])
        self.assertEqual(self.read_lines("heldout-mixed-ru-gnome-apps-sentences.txt"),
                         ['Программа gedit открывает "файлы" быстро.'])
        self.assertEqual(self.read_lines("heldout-mixed-ru-inkscape-sentences.txt"),
                         ["Нажмите клавишу Shift и тяните мышью."])
        self.assertEqual(len(self.read_lines("heldout-mixed-ru-sentences.txt")), 3)


if __name__ == "__main__":
    unittest.main()
