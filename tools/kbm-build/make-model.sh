#!/usr/bin/env bash
# Makes model.kbm from the declared source packages (model-sources.txt), unpacked under SOURCES by
# fetch-sources.sh, whose MANIFEST names them: hunspell dictionaries expanded to word forms, the word lists,
# and running text (translation catalogues, manual pages, help pages, the Debian Reference in English for
# the names and terms of desktop software) for the weights. Nothing of the machine's own /usr/share or
# /usr/lib is read, so every machine makes the same model of the same sources; the model's version is the
# manifest's hash.
# General running text (quotations, jokes, an educational game's texts) goes to WORK/text/general-* as
# tuning text, word counts, and tuning and held-out sentences (general_text.py tells the files); its tuning
# text weighs the words too.
# Running texts are split by file name (split_by_name.py): about one file in five is held out, never used
# for the weights, and kept with the tuning texts in WORK/text for the accuracy measurement.
# Whole sources are held out too, never tuned on: the texts that heldout-sources.sh fetches for the sentence
# benchmark, none of whose packages the declared list holds.
#
#   make-model.sh KBM_BUILD LAYOUT_DIR SOURCES MANIFEST WORK OUT
set -euo pipefail
export LC_ALL=C

kbm_build=$1
layouts=$2
sources=$3
manifest=$4
work=$5
out=$6
here=$(dirname "${BASH_SOURCE[0]}")

mkdir -p "$work/words" "$work/text" "$work/lists"
rm -f "$work"/lists/* "$work"/text/*

# unmunch mishandles Cyrillic affix conditions in UTF-8: expand in an 8-bit code page and convert back.
expand() {
  local name=$1 charset=$2
  local tmp=$work/words/$name
  grep -v -E '^(IGNORE|ICONV|OCONV)' "$sources/usr/share/hunspell/$name.aff" | sed "s/^SET UTF-8/SET $charset/" |
    iconv -c -f UTF-8 -t "$charset" >"$tmp.aff"
  iconv -c -f UTF-8 -t "$charset" "$sources/usr/share/hunspell/$name.dic" >"$tmp.dic"
  unmunch "$tmp.dic" "$tmp.aff" 2>/dev/null | iconv -c -f "$charset" -t UTF-8
  rm -f "$tmp.aff" "$tmp.dic"
}
expand ru_RU KOI8-R >"$work/words/ru.txt"
expand uk_UA CP1251 >"$work/words/uk.txt"
expand be_BY CP1251 >"$work/words/be.txt"
{
  expand en_US ISO-8859-1
  cat "$sources/usr/share/dict/american-english" "$sources/usr/share/dict/british-english"
} >"$work/words/en.txt"

# The regular files of a folder of the sources, sorted; links are left out, so that nothing outside the
# sources is read and no file counts twice.
files() {
  find "$sources/$1" -type f -name "$2" | sort
}
split_files() {
  python3 "$here/split_by_name.py" "$work/lists" "$1"
}

catalogues() {
  files "usr/share/locale/$1/LC_MESSAGES" '*.mo'
  files "usr/lib/libreoffice/program/resource/$1/LC_MESSAGES" '*.mo'
}
for lang in ru uk be; do
  catalogues "$lang" | split_files "mo-$lang"
done
for lang in ru uk be; do catalogues "$lang"; done | split_files mo-en

# Manual pages as plain text: requests and escapes removed.
man_text() {
  xargs -r zcat -f 2>/dev/null |
    sed -E "/^[.']/d; s/\\\\f(\\(..|\\[[^]]*\\]|.)//g; s/\\\\[(*].{2}//g; s/\\\\\\[[^]]*\\]//g; s/\\\\.//g"
}
files usr/share/man/ru '*' | split_files man-ru
files usr/share/man/uk '*' | split_files man-uk
files usr/share/man/man7 '*' | split_files man-en
# Help pages as plain text: tags and entities removed.
html_text() {
  xargs -r cat | sed -E 's/<[^>]*>/ /g; s/&[a-z#0-9]+;/ /g'
}
files usr/share/libreoffice/help/ru '*.html' | split_files help-ru
files usr/share/debian-reference '*.en.html' | split_files help-en

for part in train heldout; do
  for lang in ru uk be; do
    "$kbm_build" --print-catalogue translations "@$work/lists/mo-$lang-$part" >"$work/text/$lang-$part.txt"
  done
  "$kbm_build" --print-catalogue originals "@$work/lists/mo-en-$part" >"$work/text/en-$part.txt"
  man_text <"$work/lists/man-ru-$part" >>"$work/text/ru-$part.txt"
  man_text <"$work/lists/man-uk-$part" >>"$work/text/uk-$part.txt"
  man_text <"$work/lists/man-en-$part" >>"$work/text/en-$part.txt"
  html_text <"$work/lists/help-ru-$part" >>"$work/text/ru-$part.txt"
  html_text <"$work/lists/help-en-$part" >>"$work/text/en-$part.txt"
done

python3 "$here/general_text.py" "$sources" "$work/text"

args=(--out "$out.tmp" --version "kestrune sources $(sha256sum <"$manifest" | cut -c1-16)")
args+=(--layout en "$layouts/kbd_us$MODULE_SUFFIX" --layout ru "$layouts/kbd_ru$MODULE_SUFFIX")
args+=(--layout uk "$layouts/kbd_uk$MODULE_SUFFIX" --layout be "$layouts/kbd_be$MODULE_SUFFIX")
for lang in en ru uk be; do
  args+=(--words "$lang" "$work/words/$lang.txt" --text "$lang" "$work/text/$lang-train.txt")
  args+=(--general-text "$lang" "$work/text/general-$lang-train.txt")
done
args+=(--pair ru-en --pair uk-en --pair be-en --pair ru-uk)
"$kbm_build" "${args[@]}"
mv "$out.tmp" "$out"
