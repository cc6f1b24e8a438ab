#!/usr/bin/env python3
"""Splits a list of source files, one a line on standard input, into LIST_DIR/NAME-train and
LIST_DIR/NAME-heldout, in the order given:

    split_by_name.py LIST_DIR NAME

A file is held out when the CRC-32 of its base name is a multiple of 5: about one file in five, decided by
the file's own name alone, so that files added to or left out of the list move no other file between the
parts, and files of one name in several languages' folders ("grep.mo", "ls.1.gz") fall in the same part.
"""

import os
import sys
import zlib

HELD_OUT_ONE_IN = 5


def is_held_out(path):
    return zlib.crc32(os.path.basename(path).encode("utf-8")) % HELD_OUT_ONE_IN == 0


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: split_by_name.py LIST_DIR NAME")
    prefix = os.path.join(sys.argv[1], sys.argv[2])
    with open(prefix + "-train", "w", encoding="utf-8") as train, \
            open(prefix + "-heldout", "w", encoding="utf-8") as heldout:
        for line in sys.stdin:
            path = line.rstrip("\n")
            if path:
                (heldout if is_held_out(path) else train).write(path + "\n")


if __name__ == "__main__":
    main()
