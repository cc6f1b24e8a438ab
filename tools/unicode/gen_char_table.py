#!/usr/bin/env python3
"""Generates src/base/char_table.cpp: the character classes and the simple lower-case mapping of every
UTF-16 code unit, from the Unicode Character Database.

The table is committed; the build never runs this script. Regenerate it after a Unicode update with
    apt-get install unicode-data
    python3 tools/unicode/gen_char_table.py /usr/share/unicode src/base/char_table.cpp
    clang-format -i src/base/char_table.cpp

Classes (bits of char_record::classes), from UnicodeData.txt (general category, simple lower-case
mapping) and PropList.txt:
    letter   Alphabetic: categories Lu Ll Lt Lm Lo Nl, and Other_Alphabetic
    upper    Uppercase: category Lu, and Other_Uppercase
    lower    Lowercase: category Ll, and Other_Lowercase
    digit    category Nd (decimal digits of every script)
    space    White_Space (tab, line feed, vertical tab, form feed, carriage return, U+0085, Zs, U+2028, U+2029)
    punct    categories P* and S*: every punctuation mark and symbol, so that in ASCII exactly the 32
             printable characters that are neither letters, digits nor the space hold it, as the C
             library's punctuation class has it, and so do signs such as U+2116 or the currency symbols
    control  category Cc
Surrogate halves, private-use and unassigned units belong to no class and lower-case to themselves.

Layout: the 65536 units are cut into blocks of 2^BLOCK_BITS; block_index maps a block to one of the
distinct blocks, whose entries index char_records.
"""

import os
import re
import sys

BLOCK_BITS = 7
BLOCK_SIZE = 1 << BLOCK_BITS
UNITS = 0x10000

LETTER, UPPER, LOWER, DIGIT, SPACE, PUNCT, CONTROL = (1 << i for i in range(7))
CLASS_NAMES = [(LETTER, "letter"), (UPPER, "upper"), (LOWER, "lower"), (DIGIT, "digit"), (SPACE, "space"),
               (PUNCT, "punct"), (CONTROL, "control")]


def read_unicode_data(path):
    """Yields (code, general category, simple lower-case mapping or None) for every BMP code point."""
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            code = int(fields[0], 16)
            name, category, lower = fields[1], fields[2], fields[13]
            if name.endswith(", First>"):
                first = code
                continue
            start = first if name.endswith(", Last>") else code
            first = None
            for c in range(start, code + 1):
                if c < UNITS:
                    yield c, category, int(lower, 16) if lower else None


def read_properties(path, wanted):
    """Maps each property in wanted to the set of BMP code points that have it."""
    result = {p: set() for p in wanted}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            codes, prop = (part.strip() for part in line.split(";"))
            if prop not in result:
                continue
            lo, _, hi = codes.partition("..")
            for c in range(int(lo, 16), int(hi or lo, 16) + 1):
                if c < UNITS:
                    result[prop].add(c)
    return result


def build(ucd):
    props = read_properties(os.path.join(ucd, "PropList.txt"),
                            ["Other_Alphabetic", "Other_Uppercase", "Other_Lowercase", "White_Space"])
    classes = [0] * UNITS
    lower = list(range(UNITS))
    for c, cat, low in read_unicode_data(os.path.join(ucd, "UnicodeData.txt")):
        bits = 0
        if cat in ("Lu", "Ll", "Lt", "Lm", "Lo", "Nl"):
            bits |= LETTER
        if cat == "Lu":
            bits |= UPPER
        if cat == "Ll":
            bits |= LOWER
        if cat == "Nd":
            bits |= DIGIT
        if cat[0] in "PS":
            bits |= PUNCT
        if cat == "Cc":
            bits |= CONTROL
        classes[c] = bits
        if low is not None:
            if low >= UNITS:
                sys.exit(f"U+{c:04X} lower-cases outside the BMP")
            lower[c] = low
    for prop, bit in (("Other_Alphabetic", LETTER), ("Other_Uppercase", UPPER), ("Other_Lowercase", LOWER),
                      ("White_Space", SPACE)):
        for c in props[prop]:
            classes[c] |= bit
    return classes, lower


def layout(classes, lower):
    records, record_ids = [], {}
    blocks, block_ids, block_index = [], {}, []
    for start in range(0, UNITS, BLOCK_SIZE):
        block = []
        for c in range(start, start + BLOCK_SIZE):
            record = (classes[c], lower[c] - c)
            if record not in record_ids:
                record_ids[record] = len(records)
                records.append(record)
            block.append(record_ids[record])
        block = tuple(block)
        if block not in block_ids:
            block_ids[block] = len(blocks)
            blocks.append(block)
        block_index.append(block_ids[block])
    if len(records) > 256 or len(blocks) > 256:
        sys.exit("table no longer fits 8-bit indexes")
    return records, blocks, block_index


def version(ucd):
    with open(os.path.join(ucd, "ReadMe.txt"), encoding="utf-8") as f:
        found = re.search(r"Version (\S+) of the Unicode Standard", f.read())
    return f"Unicode {found.group(1)} Character Database" if found else "Unicode Character Database"


def numbers(values, per_line=16):
    rows = []
    for i in range(0, len(values), per_line):
        rows.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(rows)


def emit(out, ucd, records, blocks, block_index):
    flags = " | ".join
    record_lines = []
    for bits, delta in records:
        names = [f"char_class::{n}" for bit, n in CLASS_NAMES if bits & bit]
        record_lines.append(f"    {{{flags(names) if names else '0'}, {delta}}},")
    block_values = [v for block in blocks for v in block]
    text = f"""// Generated by tools/unicode/gen_char_table.py from the {version(ucd)}; do not edit.

#include "base/char_table.h"

namespace base::detail {{

static_assert(char_block_bits == {BLOCK_BITS});

const char_record char_records[{len(records)}] = {{
{chr(10).join(record_lines)}
}};

const std::uint8_t char_block_index[{len(block_index)}] = {{
{numbers(block_index)}
}};

const std::uint8_t char_blocks[{len(block_values)}] = {{
{numbers(block_values)}
}};

}}  // namespace base::detail
"""
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_char_table.py UCD_FOLDER OUTPUT_CPP")
    ucd, out = sys.argv[1], sys.argv[2]
    classes, lower = build(ucd)
    records, blocks, block_index = layout(classes, lower)
    emit(out, ucd, records, blocks, block_index)
    print(f"{len(records)} records, {len(blocks)} distinct blocks of {BLOCK_SIZE}")


if __name__ == "__main__":
    main()
