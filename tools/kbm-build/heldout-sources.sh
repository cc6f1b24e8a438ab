#!/usr/bin/env bash
# Held-out sentences for the sentence benchmark, from whole sources that the model never reads: the Debian
# packages below are fetched with apt-get download and unpacked into a temporary folder, never installed,
# and heldout_text.py (which tells the sources) writes OUT_DIR/heldout-LANG-sentences.txt and one file for
# each source. The model's declared sources (model-sources.txt) never hold these packages. About 830 MB
# is fetched, so this is a step of its own for the accuracy measurement (bench/sentence-table.sh), not of
# the build or its tests. With "mixed" only the mixed-script sources are fetched (help pages and tutorials
# of Russian and Ukrainian text with English words, about 25 MB).
#
#   heldout-sources.sh OUT_DIR [mixed]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != mixed ]; }; then
  echo "usage: heldout-sources.sh OUT_DIR [mixed]" >&2
  exit 2
fi
out=$1
packages=(
  gnome-user-docs baobab eog evince-common file-roller gedit-common gnome-calculator gnome-logs
  gnome-system-monitor gnome-terminal-data rhythmbox-data seahorse shotwell-common simple-scan totem-common
  inkscape-tutorials
)
if [ $# -eq 1 ]; then
  packages+=(
    wesnoth-1.16-data wesnoth-1.16-httt wesnoth-1.16-trow wesnoth-1.16-tsg wesnoth-1.16-nr wesnoth-1.16-ei
    wesnoth-1.16-utbs freeciv-data tuxpaint-data minetest-data stellarium-data widelands-data
  )
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Root fetches into its own temporary folder, which apt's download user cannot write to.
(cd "$tmp" && apt-get download -qq -o APT::Sandbox::User=root "${packages[@]}")
for deb in "$tmp"/*.deb; do
  dpkg-deb -x "$deb" "$tmp/root"
done
mkdir -p "$out"
python3 "$(dirname "${BASH_SOURCE[0]}")/heldout_text.py" "$tmp/root" "$out"
