#!/usr/bin/env python3
"""Writes general running text of ru, uk, be and en, from Debian packages unpacked under a folder, into a folder:

    general-LANG-train.txt              tuning text: every kept sentence or phrase of the tuning part, one a line
    general-LANG-train-sentences.txt    its sentences of 3 to 40 words, one a line
    general-LANG-heldout-sentences.txt  held-out sentences of 3 to 40 words, one a line; never in the tuning text
    general-LANG-words.txt              "COUNT<TAB>WORD" of the tuning text, words lower-cased, most frequent first

Sources: the fortune cookies of fortunes, fortunes-min (en) and fortunes-ru (ru): quotations, jokes,
dialogues, verse; and the texts of the educational game GCompris (gcompris-qt-data): its questions, stories
and vocabulary in its ru, uk and be translations, and its English originals.

The split is by entry (one fortune, one game text): of each language's entries, in the order of the sorted
source files, every fifth is held out. A held-out sentence that is also a tuning sentence is dropped.
Every line is normalised to characters that the language's keyboard layout types: the language's own
letters, digits, spaces and . , ! ? ; : " ( ) - % (and the apostrophe in uk, be and en); typographic quotes,
dashes and ellipses become their typed forms, and a line with any other character is left out.

    general_text.py ROOT OUT_DIR    (ROOT: the folder the packages are unpacked into)
"""

import glob
import html
import os
import re
import struct
import sys

FORTUNES = "usr/share/games/fortunes"
GCOMPRIS = "usr/share/gcompris-qt/translations"
# English fortune files of software, ASCII drawings, nonsense or several languages.
FORTUNES_LEFT_OUT = {"ascii-art", "computers", "debian", "linux", "linuxcookie", "perl", "translate-me", "zippy"}
FORTUNES_RU_LEFT_OUT = {"M$", "computer", "programming"}
# GCompris texts about the game's own versions.
GCOMPRIS_CONTEXTS_LEFT_OUT = {"ChangeLog"}

LETTERS = {
    "ru": "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    "uk": "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя'",
    "be": "абвгдеёжзійклмнопрстуўфхцчшыьэюя'",
    "en": "abcdefghijklmnopqrstuvwxyz'",
}
PUNCTUATION = ' 0123456789.,!?;:"()-%'
TYPED_FORMS = str.maketrans({
    "«": '"', "»": '"', "„": '"', "“": '"', "”": '"', "‟": '"',
    "‘": "'", "’": "'", "ʼ": "'", "`": "'",
    "—": "-", "–": "-", "‒": "-", "−": "-", "‑": "-",
    "…": "...", "\u00a0": " ", "\u202f": " ",
})
# The space after a sentence's end mark (and its closing quote or bracket), before a capital letter (after
# an opening quote, bracket or dash).
SENTENCE_GAP = re.compile(r'[.!?][")]*(\s+)["(-]*\s*([^\W\d_])')
# A piece that ends in an initial or a title is not a sentence yet: "A. S. Pushkin", "Mr. Smith".
ABBREVIATION_END = re.compile(r"(?:^|[\s(\"])(?:[A-ZА-ЯЁІЎЄЇҐ]|Mr|Mrs|Ms|Dr|St|Jr|Sr|Prof|vs|etc|т|тов|г|гр|им)\.$")
WORD = re.compile(r"[^\W\d_]+(?:'[^\W\d_]+)*")
MIN_SENTENCE_WORDS = 3
MAX_SENTENCE_WORDS = 40


def fortune_entries(folder, left_out):
    """The text of each fortune of the folder's fortune files, without its attribution lines."""
    for path in sorted(glob.glob(os.path.join(folder, "*"))):
        name = os.path.basename(path)
        if not os.path.isfile(path) or os.path.islink(path) or "." in name or name in left_out:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for entry in f.read().split("\n%\n"):
                lines = []
                for line in entry.split("\n"):
                    if re.match(r"\s*(--|—)", line):
                        break
                    lines.append(line)
                if "".join(lines).strip():
                    yield " ".join(lines)


def qm_messages(path):
    """(context, source text, first translation) of each message of a Qt translation file (.qm)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:16] != bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd"):
        raise ValueError(path + " is not a Qt translation file")
    pos = 16
    while pos + 5 <= len(data):
        tag, size = data[pos], struct.unpack(">I", data[pos + 1:pos + 5])[0]
        pos += 5
        if tag == 0x69:
            yield from qm_items(data[pos:pos + size])
        pos += size


def qm_items(block):
    pos, context, source, translations = 0, "", "", []
    while pos < len(block):
        tag = block[pos]
        pos += 1
        if tag == 1:
            yield context, source, translations[0] if translations else ""
            context, source, translations = "", "", []
        elif tag in (3, 6, 7, 8):
            size = struct.unpack(">I", block[pos:pos + 4])[0]
            pos += 4
            if size == 0xFFFFFFFF:
                continue
            value = block[pos:pos + size]
            pos += size
            if tag == 3:
                translations.append(value.decode("utf-16-be"))
            elif tag == 6:
                source = value.decode("utf-8")
            elif tag == 7:
                context = value.decode("utf-8")
        elif tag in (5, 9):
            pos += 4
        else:
            raise ValueError("unknown item %d in a Qt translation file" % tag)


def gcompris_entries(folder, lang):
    """The game's texts in lang: translations, or for en the originals of the Russian file."""
    path = os.path.join(folder, "gcompris_%s.qm" % ("ru" if lang == "en" else lang))
    for context, source, translation in qm_messages(path):
        text = source if lang == "en" else translation
        if context not in GCOMPRIS_CONTEXTS_LEFT_OUT and text:
            yield re.sub(r"<[^>]*>", " ", html.unescape(re.sub(r"<[^>]*>", " ", text)))


def entries(lang, fortunes, gcompris):
    """The texts of lang from the fortune files and the game's translations under the given folders."""
    if lang == "ru":
        yield from fortune_entries(os.path.join(fortunes, "ru"), FORTUNES_RU_LEFT_OUT)
    elif lang == "en":
        yield from fortune_entries(fortunes, FORTUNES_LEFT_OUT)
    yield from gcompris_entries(gcompris, lang)


def split_at_gaps(text):
    start = 0
    for gap in SENTENCE_GAP.finditer(text):
        if not gap.group(2).isupper():
            continue
        yield text[start:gap.start(1)]
        start = gap.end(1)
    yield text[start:]


def sentences(text, lang, also=()):
    """The typeable sentences of an entry, normalised: of the letters of lang and of the languages also."""
    letters = "".join(LETTERS[code] for code in (lang,) + tuple(also))
    allowed = set(letters) | set(letters.upper()) | set(PUNCTUATION)
    text = re.sub(r"\s+", " ", text.translate(TYPED_FORMS)).strip()
    pieces = []
    for piece in split_at_gaps(text):
        if pieces and ABBREVIATION_END.search(pieces[-1]):
            pieces[-1] += " " + piece
        else:
            pieces.append(piece)
    for sentence in pieces:
        sentence = sentence.strip()
        if WORD.search(sentence) and set(sentence) <= allowed and "%" not in re.sub(r"\d+\s?%", "", sentence):
            yield sentence


def write_lines(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        for line in lines:
            f.write(line + "\n")


def is_sentence(line):
    return MIN_SENTENCE_WORDS <= len(WORD.findall(line)) <= MAX_SENTENCE_WORDS


def write_language(out, lang, texts):
    """Writes the files of lang from its entries, texts."""
    train, heldout = {}, {}
    for index, entry in enumerate(texts):
        part = heldout if index % 5 == 4 else train
        for sentence in sentences(entry, lang):
            part.setdefault(sentence, None)
    heldout = [s for s in heldout if s not in train]
    counts = {}
    for line in train:
        for word in WORD.findall(line):
            counts[word.lower()] = counts.get(word.lower(), 0) + 1
    prefix = os.path.join(out, "general-" + lang)
    write_lines(prefix + "-train.txt", train)
    write_lines(prefix + "-train-sentences.txt", filter(is_sentence, train))
    write_lines(prefix + "-heldout-sentences.txt", filter(is_sentence, heldout))
    write_lines(prefix + "-words.txt",
                ("%d\t%s" % (n, w) for w, n in sorted(counts.items(), key=lambda item: (-item[1], item[0]))))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: general_text.py ROOT OUT_DIR")
    root = sys.argv[1]
    for lang in LETTERS:
        write_language(sys.argv[2], lang, entries(lang, os.path.join(root, FORTUNES), os.path.join(root, GCOMPRIS)))


if __name__ == "__main__":
    main()
