#!/usr/bin/env bash
# Makes model.kbm from the installed Debian packages: hunspell dictionaries expanded to word forms, the
# word lists, and running text (translation catalogues, manual pages, help pages, the Debian Reference in
# English for the names and terms of desktop software) for the weights.
# General running text (quotations, jokes, an educational game's texts) goes to WORK/text/general-* as
# tuning text, word counts, and tuning and held-out sentences (general_text.py tells the files); its tuning
# text weighs the words too.
# Running texts are split by file: every fifth file of a sorted list is held out, never used for the weights, and kept with
# the tuning texts in WORK/text for the accuracy measurement.
# Whole sources are held out too, never tuned on: the texts of The Battle for Wesnoth, Freeciv, Tux Paint,
# Minetest, Stellarium and Widelands, which heldout-sources.sh fetches for the sentence benchmark, and the
# mixed-script sources: the help pages of GNOME and of its applications and Inkscape's tutorials. Their
# catalogues are left out here even where their packages are installed; the others, and the help pages,
# live outside the folders read here.
#
#   make-model.sh KBM_BUILD LAYOUT_DIR WORK OUT
set -euo pipefail

kbm_build=$1
layouts=$2
work=$3
out=$4

mkdir -p "$work/words" "$work/text" "$work/lists"
rm -f "$work"/lists/* "$work"/text/*

# unmunch mishandles Cyrillic affix conditions in UTF-8: expand in an 8-bit code page and convert back.
expand() {
  local name=$1 charset=$2
  local tmp=$work/words/$name
  grep -v -E '^(IGNORE|ICONV|OCONV)' "/usr/share/hunspell/$name.aff" | sed "s/^SET UTF-8/SET $charset/" |
    iconv -c -f UTF-8 -t "$charset" >"$tmp.aff"
  iconv -c -f UTF-8 -t "$charset" "/usr/share/hunspell/$name.dic" >"$tmp.dic"
  unmunch "$tmp.dic" "$tmp.aff" 2>/dev/null | iconv -c -f "$charset" -t UTF-8
  rm -f "$tmp.aff" "$tmp.dic"
}
expand ru_RU KOI8-R >"$work/words/ru.txt"
expand uk_UA CP1251 >"$work/words/uk.txt"
expand be_BY CP1251 >"$work/words/be.txt"
{
  expand en_US ISO-8859-1
  cat /usr/share/dict/american-english /usr/share/dict/british-english
} >"$work/words/en.txt"

# Of each sorted list of source files, every fifth is held out.
split_files() {
  local name=$1
  sort | awk -v held="$work/lists/$name-heldout" -v train="$work/lists/$name-train" \
    '{ if (NR % 5 == 0) print > held; else print > train }'
  touch "$work/lists/$name-heldout" "$work/lists/$name-train"
}

# The catalogues of the held-out sources.
held_out_names='freeciv-[^/]*|tuxpaint|minetest'
held_out_names+='|baobab|eog|evince|file-roller|gedit|gnome-calculator|gnome-logs|gnome-system-monitor'
held_out_names+='|gnome-terminal|rhythmbox|seahorse|shotwell|simple-scan|totem|inkscape'
held_out="/($held_out_names)\\.mo\$"
catalogues() {
  local lang=$1
  find "/usr/share/locale/$lang/LC_MESSAGES" "/usr/lib/libreoffice/program/resource/$lang/LC_MESSAGES" \
    -name '*.mo' 2>/dev/null | { grep -v -E "$held_out" || true; }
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
find /usr/share/man/ru -type f 2>/dev/null | split_files man-ru
find /usr/share/man/uk -type f 2>/dev/null | split_files man-uk
find /usr/share/man/man7 -type f 2>/dev/null | split_files man-en
# Help pages as plain text: tags and entities removed.
html_text() {
  xargs -r cat | sed -E 's/<[^>]*>/ /g; s/&[a-z#0-9]+;/ /g'
}
find /usr/share/libreoffice/help/ru -name '*.html' 2>/dev/null | split_files help-ru
find /usr/share/debian-reference -name '*.en.html' 2>/dev/null | split_files help-en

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

python3 "$(dirname "${BASH_SOURCE[0]}")/general_text.py" "$work/text"

args=(--out "$out.tmp" --version "kestrune $(date -u +%Y%m%d)")
args+=(--layout en "$layouts/kbd_us$MODULE_SUFFIX" --layout ru "$layouts/kbd_ru$MODULE_SUFFIX")
args+=(--layout uk "$layouts/kbd_uk$MODULE_SUFFIX" --layout be "$layouts/kbd_be$MODULE_SUFFIX")
for lang in en ru uk be; do
  args+=(--words "$lang" "$work/words/$lang.txt" --text "$lang" "$work/text/$lang-train.txt")
  args+=(--general-text "$lang" "$work/text/general-$lang-train.txt")
done
args+=(--pair ru-en --pair uk-en --pair be-en --pair ru-uk)
"$kbm_build" "${args[@]}"
mv "$out.tmp" "$out"
