#!/usr/bin/env bash
# The README's accuracy figures in one command: builds kestrune-accuracy in build/model-host, the Release
# build without sanitizers that makes the model every preset ships (configured here when missing), fetches
# the held-out sources into HELDOUT_DIR when it holds none (tools/kbm-build/heldout-sources.sh: about 830 MB
# of Debian packages, fetched and unpacked, never installed), and prints bench/sentence-table.sh's table.
#
#   bench/readme-figures.sh [HELDOUT_DIR [JOBS [OPTION...]]]
#
# HELDOUT_DIR is build/heldout unless told; JOBS and the OPTIONs go to sentence-table.sh as they are, e.g.
# "build/heldout 3 --start hotkey" for the figures with the layout hotkey pressed before each sentence.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/model-host
heldout=${1:-$root/build/heldout}
shift $(($# < 1 ? $# : 1))

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_SANITIZE=OFF
fi
cmake --build "$build" --target kestrune-accuracy kestrune_model
if ! compgen -G "$heldout/heldout-*-sentences.txt" >/dev/null; then
  "$root/tools/kbm-build/heldout-sources.sh" "$heldout"
fi
"$root/bench/sentence-table.sh" "$build" "$heldout" "$@"
