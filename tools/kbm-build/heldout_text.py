#!/usr/bin/env python3
"""Writes held-out sentences of ru, uk, be and en from unpacked Debian packages that the model never reads:

    heldout-LANG-sentences.txt          the sentences of every source of LANG, one a line
    heldout-LANG-SOURCE-sentences.txt   the sentences of one source

Sources (translation catalogues, whose English originals are the en text, and pages):
    wesnoth   the campaigns, unit descriptions, help and tutorial of The Battle for Wesnoth (wesnoth-1.16-*):
              story, dialogue and descriptions (ru, uk, en)
    freeciv   the legends of Freeciv's nations (freeciv-data, freeciv-nations): history in short prose
              (ru, uk, en)
    tuxpaint  the tool tips and shape lessons of Tux Paint (tuxpaint-data) (ru, uk, be, en)
    minetest  the menus and setting descriptions of Minetest (minetest-data) (ru, uk, be, en)
    stellarium  the pages on the sky cultures and landscapes of Stellarium (stellarium-data): ethnography
              and places in prose (ru, uk, be, en)
    widelands the scenarios, tribes' help and texts of Widelands (widelands-data): story, dialogue and
              descriptions (ru, uk, en)
Tux Paint and Minetest are software text, for Belarusian has little else in Debian.

Mixed-script sources, Russian and Ukrainian text that holds English words (names, acronyms, terms), written
apart as heldout-mixed-LANG-sentences.txt and heldout-mixed-LANG-SOURCE-sentences.txt for the mixed-script
mode of the sentence benchmark; a sentence of them is kept only with a word of Latin letters and a word of
Cyrillic ones (ru, uk):
    gnome-help  the GNOME desktop's help and its system administrator's guide (gnome-user-docs)
    gnome-apps  the help pages of GNOME applications: baobab, eog, evince-common, file-roller, gedit-common,
              gnome-calculator, gnome-logs, gnome-system-monitor, gnome-terminal-data, rhythmbox-data,
              seahorse, shotwell-common, simple-scan, totem-common
    inkscape  Inkscape's tutorials (inkscape-tutorials)
The help pages are Mallard (.page): their paragraphs, without those holding commands, file names or
program output; the tutorials are SVG: their text elements.

Sentences are split and normalised as general_text.py does, and kept with 3 to 40 words and an end mark
(. ! ?), so that titles and labels are left out; Freeciv's only from messages of 10 words or more (its
legends, not its nations' names). Each line once, a line already given by an earlier source left out. Of a source with more than MAX_PER_SOURCE sentences,
that many are kept, evenly spread over it, so that no source outweighs the others.

    heldout_text.py ROOT OUT_DIR    (ROOT: the folder the packages are unpacked into)
"""

import glob
import html
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import general_text  # noqa: E402

MAX_PER_SOURCE = 2500
WESNOTH = "usr/share/games/wesnoth/*/locale/%s/LC_MESSAGES/wesnoth*.mo"
SOURCES = {
    "wesnoth": [WESNOTH],
    "freeciv": ["usr/share/locale/%s/LC_MESSAGES/freeciv-nations.mo"],
    "tuxpaint": ["usr/share/locale/%s/LC_MESSAGES/tuxpaint.mo"],
    "minetest": ["usr/share/locale/%s/LC_MESSAGES/minetest.mo"],
    "stellarium": ["usr/share/stellarium/skycultures/*/description.%s.utf8",
                   "usr/share/stellarium/landscapes/*/description.%s.utf8"],
    "widelands": ["usr/share/games/widelands/data/locale/%s/LC_MESSAGES/*.mo"],
}
GNOME_APPS = ("baobab", "eog", "evince", "file-roller", "gedit", "gnome-calculator", "gnome-logs",
              "gnome-system-monitor", "gnome-terminal", "rhythmbox", "seahorse", "shotwell", "simple-scan", "totem")
MIXED_SOURCES = {
    "gnome-help": ["usr/share/help/%s/gnome-help/*.page", "usr/share/help/%s/system-admin-guide/*.page"],
    "gnome-apps": ["usr/share/help/%%s/%s/*.page" % app for app in GNOME_APPS],
    "inkscape": ["usr/share/inkscape/tutorials/tutorial-*.%s.svg"],
}
MIXED_LANGUAGES = ("ru", "uk")
# A help page's header, and its paragraphs and an SVG's text elements, each a piece of running text.
PAGE_INFO = re.compile(r"<info>.*?</info>", re.S)
PAGE_PARAGRAPH = re.compile(r"<p[ >](.*?)</p>", re.S)
SVG_TEXT = re.compile(r"<text[ >](.*?)</text>", re.S)
# Paragraphs with commands, file names or program output are not running text.
NOT_PROSE = re.compile(r"<(code|cmd|screen|input|output|file|sys|var)\b")
LATIN_WORD = re.compile(r"[A-Za-z]+")
CYRILLIC_WORD = re.compile(r"[\u0400-\u04FF]+")
# Wesnoth's catalogues of the editor and the game's own menus.
LEFT_OUT = re.compile(r"/wesnoth-(editor|lib)\.mo$")
# Freeciv's qualifier before an original: "?plural:Brazilians".
QUALIFIER = re.compile(r"^\?[^:]*:")
# A page's headings, which run into the sentence after them once the tags are gone.
HEADING = re.compile(r"<h[1-6][^>]*>.*?</h[1-6]>", re.S | re.I)
SENTENCE_END = re.compile(r"[.!?][\")]*$")
MIN_MESSAGE_WORDS = {"freeciv": 10}
# The English originals are read from the catalogues of these languages.
ORIGINALS_FROM = ("ru", "uk", "be")


def mo_messages(path):
    """(original, first translation) of each message of a gettext catalogue (.mo)."""
    with open(path, "rb") as f:
        data = f.read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    count, originals, translations = struct.unpack(order + "III", data[8:20])

    def string(table, i):
        size, offset = struct.unpack(order + "II", data[table + 8 * i:table + 8 * i + 8])
        return data[offset:offset + size].decode("utf-8", errors="replace")

    for i in range(count):
        original = QUALIFIER.sub("", string(originals, i).split("\x04")[-1].split("\0")[0])
        translation = string(translations, i).split("\0")[0]
        if original and translation:
            yield original, translation


def catalogues(root, source, lang):
    found = []
    for pattern in SOURCES[source]:
        found += glob.glob(os.path.join(root, pattern % lang))
    return sorted(path for path in found if not LEFT_OUT.search(path))


def texts(root, source, lang):
    """The messages of a source in lang: of a catalogue its translations, or for en its originals; of a
    page its text."""
    seen = set()
    for other in ORIGINALS_FROM if lang == "en" else (lang,):
        for path in catalogues(root, source, other):
            if not path.endswith(".mo"):
                continue
            for original, translation in mo_messages(path):
                text = original if lang == "en" else translation
                if text not in seen:
                    seen.add(text)
                    yield text
    for path in catalogues(root, source, lang):
        if not path.endswith(".mo"):
            with open(path, encoding="utf-8", errors="replace") as f:
                yield html.unescape(without_markup(HEADING.sub(" ", f.read())))


def without_markup(text):
    return re.sub(r"<[^>]*>", " ", text)


def spread(lines, most):
    if len(lines) <= most:
        return lines
    return [lines[i * len(lines) // most] for i in range(most)]


def write_sources(out, name, sources, sentences_of):
    """Writes the sentences of each source (at most MAX_PER_SOURCE, spread over it, none twice) to
    name-SOURCE-sentences.txt, and all of them to name-sentences.txt."""
    every = {}
    for source in sources:
        kept = {}
        for sentence in sentences_of(source):
            if sentence not in every:
                kept.setdefault(sentence, None)
        lines = spread(list(kept), MAX_PER_SOURCE)
        if not lines:
            continue
        general_text.write_lines(os.path.join(out, "%s-%s-sentences.txt" % (name, source)), lines)
        every.update(dict.fromkeys(lines))
    general_text.write_lines(os.path.join(out, "%s-sentences.txt" % name), every)


def write_language(root, out, lang):
    def sentences_of(source):
        for text in texts(root, source, lang):
            if len(general_text.WORD.findall(text)) < MIN_MESSAGE_WORDS.get(source, 0):
                continue
            for sentence in general_text.sentences(without_markup(text), lang):
                if general_text.is_sentence(sentence) and SENTENCE_END.search(sentence):
                    yield sentence

    write_sources(out, "heldout-%s" % lang, SOURCES, sentences_of)


def mixed_texts(root, source, lang):
    """The pieces of running text of a mixed-script source's pages in lang."""
    for pattern in MIXED_SOURCES[source]:
        for path in sorted(glob.glob(os.path.join(root, pattern % lang))):
            with open(path, encoding="utf-8", errors="replace") as f:
                page = f.read()
            if path.endswith(".svg"):
                pieces = SVG_TEXT.findall(page)
            else:
                pieces = [p for p in PAGE_PARAGRAPH.findall(PAGE_INFO.sub(" ", page)) if not NOT_PROSE.search(p)]
            for piece in pieces:
                # Keys pressed together are joined by "+" and a menu path's steps by "▸", as the help shows
                # them (so that such a sentence, which the layouts cannot type, is left out).
                piece = re.sub(r"</key>\s*<key>", "+", re.sub(r"</gui>\s*<gui", " \u25b8 <gui", piece))
                # A page's inline marks ("<gui>Ввод</gui>.") stand in the sentence without a space; an SVG's
                # lines are elements of their own.
                text = without_markup(piece) if path.endswith(".svg") else re.sub(r"<[^>]*>", "", piece)
                yield html.unescape(text)


def is_mixed_sentence(sentence):
    return LATIN_WORD.search(sentence) is not None and CYRILLIC_WORD.search(sentence) is not None


def write_mixed_language(root, out, lang):
    def sentences_of(source):
        for text in mixed_texts(root, source, lang):
            for sentence in general_text.sentences(text, lang, ("en",)):
                if (general_text.is_sentence(sentence) and SENTENCE_END.search(sentence) and
                        is_mixed_sentence(sentence)):
                    yield sentence

    write_sources(out, "heldout-mixed-%s" % lang, MIXED_SOURCES, sentences_of)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: heldout_text.py ROOT OUT_DIR")
    os.makedirs(sys.argv[2], exist_ok=True)
    for lang in general_text.LETTERS:
        write_language(sys.argv[1], sys.argv[2], lang)
    for lang in MIXED_LANGUAGES:
        write_mixed_language(sys.argv[1], sys.argv[2], lang)


if __name__ == "__main__":
    main()
