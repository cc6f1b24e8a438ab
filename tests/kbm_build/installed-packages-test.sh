#!/usr/bin/env bash
# Installed packages do not change the language model: makes the model a second time, as the build in
# BUILD_DIR made it, in a private mount namespace where the machine looks as if it had one more package
# installed, one with a Russian catalogue (a copy of a catalogue of the model's sources under another name in
# /usr/share/locale/ru/LC_MESSAGES) and pages in the other folders of such text that the machine has, and
# checks that the model is byte for byte the one the build made. Exits 77 when this machine gives no private
# mount namespace (unshare -rm).
#
#   tests/kbm_build/installed-packages-test.sh BUILD_DIR    (a build that made its model, e.g. build/model-host)
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: installed-packages-test.sh BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
make_model=$here/../../tools/kbm-build/make-model.sh
cache=$(sed -n 's/^KESTRUNE_MODEL_SOURCES_CACHE:PATH=//p' "$build/CMakeCache.txt")
model=$build/model/model.kbm
if [ -z "$cache" ] || [ ! -f "$model" ]; then
  echo "installed-packages-test: $build has made no model from declared sources" >&2
  exit 1
fi
if ! unshare -rm true 2>/dev/null; then
  echo "installed-packages-test: SKIPPED: this machine gives no private mount namespace (unshare -rm)"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sources=$cache/root
# The first of the files found, sorted (awk reads them all, so find never writes into a closed pipe).
first() {
  find "$@" -type f | sort | awk 'NR == 1'
}
catalogue=$(first "$sources/usr/share/locale/ru/LC_MESSAGES" -name '*.mo')
page=$(first "$sources/usr/share/man/ru")
help=$(first "$sources/usr/share/libreoffice/help/ru" -name '*.html')

# Mount commands that make FOLDER, where it exists, hold one more file, NAME, a copy of FILE: a folder of
# links to everything it holds and the file, mounted over it.
mounts=()
add_file() {
  local folder=$1 name=$2 file=$3
  [ -d "$folder" ] || return 0
  local copy
  copy=$(mktemp -d "$tmp/folder.XXXXXX")
  find "$folder" -mindepth 1 -maxdepth 1 -exec ln -s {} "$copy/" \;
  cp "$file" "$copy/$name"
  mounts+=("mount --bind '$copy' '$folder'")
}
if [ ! -d /usr/share/locale/ru/LC_MESSAGES ]; then
  echo "installed-packages-test: this machine has no /usr/share/locale/ru/LC_MESSAGES to add a catalogue to" >&2
  exit 1
fi
add_file /usr/share/locale/ru/LC_MESSAGES kestrune-extra.mo "$catalogue"
add_file /usr/lib/libreoffice/program/resource/ru/LC_MESSAGES kestrune-extra.mo "$catalogue"
add_file /usr/share/man/ru/man1 kestrune-extra.1.gz "$page"
add_file /usr/share/libreoffice/help/ru kestrune-extra.html "$help"

mkdir "$tmp/work"
commands=$(printf '%s && ' "${mounts[@]}")
unshare -rm bash -c "$commands exec env MODULE_SUFFIX=.so bash '$make_model' '$build/tools/kbm-build/kbm-build' \
  '$build/layouts' '$sources' '$build/model/sources-manifest.txt' '$tmp/work' '$tmp/model.kbm'"
if ! cmp "$model" "$tmp/model.kbm"; then
  echo "installed-packages-test: FAILED: the model made with one more installed package differs from $model" >&2
  exit 1
fi
echo "installed-packages-test: passed: the model is the same with one more installed package"
