#!/usr/bin/env python3
"""Tests of the general running text step of the model build (tools/kbm-build/general_text.py)."""

import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "kbm-build"))
import general_text  # noqa: E402

QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")


def qm_item(tag, value):
    return bytes([tag]) + struct.pack(">I", len(value)) + value


def qm_file(messages):
    """A Qt translation file of (context, source, translation) messages, with a hash section before them."""
    items = b""
    for context, source, translation in messages:
        if translation is None:
            items += bytes([3]) + struct.pack(">I", 0xFFFFFFFF)
        else:
            items += qm_item(3, translation.encode("utf-16-be"))
        items += bytes([5]) + b"\0\0\0\0"
        items += qm_item(6, source.encode("utf-8")) + qm_item(7, context.encode("utf-8"))
        items += qm_item(8, b"") + bytes([1])
    hashes = bytes([0x42]) + struct.pack(">I", 8) + b"\1\2\3\4\5\6\7\10"
    return QM_MAGIC + hashes + bytes([0x69]) + struct.pack(">I", len(items)) + items


class TempFolder(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="kestrune-general-text-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def read_lines(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return f.read().splitlines()


class QtTranslationFileTest(TempFolder):
    def test_reads_context_source_and_first_translation_of_each_message(self):
        path = self.write("a.qm", qm_file([("Lang", "apple", "яблык"), ("Dataset", "Where is it?", None)]))
        self.assertEqual(list(general_text.qm_messages(path)),
                         [("Lang", "apple", "яблык"), ("Dataset", "Where is it?", "")])

    def test_refuses_a_file_that_is_no_translation_file(self):
        path = self.write("a.qm", b"\0" * 32)
        with self.assertRaises(ValueError):
            list(general_text.qm_messages(path))


class SourcesTest(TempFolder):
    def test_fortunes_lose_their_attribution_and_only_fortune_files_are_read(self):
        self.write("fortunes/b", "Second file.\n%\n")
        self.write("fortunes/a", "One line,\nand the next.\n\t\t-- Someone,\n\t\t   \"A book\"\n%\nTwo.\n%\n")
        self.write("fortunes/a.dat", "index")
        self.write("fortunes/linux", "Left out.\n%\n")
        os.symlink("a", os.path.join(self.folder, "fortunes", "a.u8"))
        self.assertEqual([e.strip() for e in general_text.entries("en", os.path.join(self.folder, "fortunes"),
                                                                self.gcompris([]))],
                         ["One line, and the next.", "Two.", "Second file."])

    def gcompris(self, messages):
        self.write("gcompris/gcompris_ru.qm", qm_file(messages))
        return os.path.join(self.folder, "gcompris")

    def test_game_texts_are_translations_without_markup_and_english_is_their_originals(self):
        folder = self.gcompris([("Dataset", "<b>Find</b> the &lt;i&gt;cat&lt;/i&gt; &amp; dog.",
                                 "<b>Найди</b> &lt;i&gt;кошку&lt;/i&gt; и собаку."),
                                ("ChangeLog", "New images.", "Новые картинки.")])
        fortunes = os.path.join(self.folder, "none")
        self.assertEqual([" ".join(e.split()) for e in general_text.entries("ru", fortunes, folder)],
                         ["Найди кошку и собаку."])
        self.assertEqual([" ".join(e.split()) for e in general_text.entries("en", fortunes, folder)],
                         ["Find the cat & dog."])


class SentencesTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("ru", "«Привет», — сказал он… Ушёл.", ['"Привет", - сказал он...', "Ушёл."]),
            ("en", 'He called it "Le Carnaval."  Then he   left!', ['He called it "Le Carnaval."', "Then he left!"]),
            ("en", "Mr. Smith met A. Brown. They spoke.", ["Mr. Smith met A. Brown.", "They spoke."]),
            ("ru", "Это сказал А. С. Пушкин. Да.", ["Это сказал А. С. Пушкин.", "Да."]),
            ("en", "It’s mine. Ça va. Done 50% of it.", ["It's mine.", "Done 50% of it."]),
            ("ru", "Файл %1 готов. Есть Linux. Всё.", ["Всё."]),
            ("uk", "Ми тут. Мы здесь. Пам’ять є.", ["Ми тут.", "Пам'ять є."]),
            ("be", "Ён ідзе ў лес. Он идёт. 42.", ["Ён ідзе ў лес."]),
            ("en", "Wait... what? 3.5 kg. fine. So.", ["Wait... what? 3.5 kg. fine.", "So."]),
        ]
        for lang, text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(list(general_text.sentences(text, lang)), expected)


class WriteLanguageTest(TempFolder):
    def test_every_fifth_entry_is_held_out_and_never_also_tuned_on(self):
        texts = ["Entry number %s is here." % n for n in "one two three four".split()]
        texts += ["Held out once more. Entry number one is here."]
        texts += ["Six is six. Cats sat."]
        texts += ["Tuned %d is here." % n for n in range(7, 10)]
        texts += ["Ten is held out."]
        general_text.write_language(self.folder, "en", texts)
        self.assertEqual(self.read_lines("general-en-heldout-sentences.txt"),
                         ["Held out once more.", "Ten is held out."])
        train = self.read_lines("general-en-train.txt")
        self.assertEqual(train[:4], ["Entry number one is here.", "Entry number two is here.",
                                     "Entry number three is here.", "Entry number four is here."])
        self.assertIn("Cats sat.", train)
        self.assertNotIn("Cats sat.", self.read_lines("general-en-train-sentences.txt"))
        self.assertTrue(set(train).isdisjoint(self.read_lines("general-en-heldout-sentences.txt")))

    def test_word_counts_are_lower_cased_and_most_frequent_first(self):
        general_text.write_language(self.folder, "uk", ["Ми тут, а ви? Ми там.", "Пам'ять, ми!"])
        self.assertEqual(self.read_lines("general-uk-words.txt"),
                         ["3\tми", "1\tа", "1\tви", "1\tпам'ять", "1\tтам", "1\tтут"])

    def test_sentence_files_hold_sentences_of_three_to_forty_words(self):
        long = " ".join(["слово"] * 41) + "."
        general_text.write_language(self.folder, "ru", ["Да.", "Мы тут были.", long, "Один два.", "Ещё раз."])
        self.assertEqual(self.read_lines("general-ru-train-sentences.txt"), ["Мы тут были."])
        self.assertEqual(self.read_lines("general-ru-train.txt"), ["Да.", "Мы тут были.", long, "Один два."])


if __name__ == "__main__":
    unittest.main()
