#!/usr/bin/env bash
# The sentence benchmark over every pair of the model, each language of the pair, both installation orders
# and both kinds of held-out text: "entries", the held-out entries of the general text the build tunes on
# (BUILD_DIR/model-work/text), and "sources", the sentences of whole sources the model never reads
# (HELDOUT_DIR, as tools/kbm-build/heldout-sources.sh writes it). Prints kestrune-accuracy's line for each,
# after the kind of text; a language with no file of a kind is left out of it.
#
#   bench/sentence-table.sh BUILD_DIR HELDOUT_DIR [JOBS [OPTION...]]
#
# BUILD_DIR is a build that made its model itself (one without sanitizers, e.g. a Release build); JOBS is
# kestrune-accuracy's --jobs (3 unless told); the OPTIONs after it go to every kestrune-accuracy run as they
# are, e.g. "--start hotkey --timing rollover:1".
set -euo pipefail

# shellcheck source=bench/accuracy-lines.sh
source "$(dirname "${BASH_SOURCE[0]}")/accuracy-lines.sh"

if [ $# -lt 2 ]; then
  echo "usage: bench/sentence-table.sh BUILD_DIR HELDOUT_DIR [JOBS [OPTION...]]" >&2
  exit 2
fi
build=$1
heldout=$2
jobs=${3:-3}
shift $(($# < 3 ? $# : 3))
accuracy=$build/bench/kestrune-accuracy
if ! compgen -G "$heldout/heldout-*-sentences.txt" >/dev/null; then
  echo "bench/sentence-table.sh: no held-out sources in $heldout: make them with" \
    "tools/kbm-build/heldout-sources.sh $heldout" >&2
  exit 1
fi

for pair in "${model_pairs[@]}"; do
  for lang in ${pair%-*} ${pair#*-}; do
    for kind in entries sources; do
      if [ "$kind" = entries ]; then
        file=$build/model-work/text/general-$lang-heldout-sentences.txt
      else
        file=$heldout/heldout-$lang-sentences.txt
      fi
      [ -s "$file" ] || continue
      accuracy_lines "$accuracy" "$kind" "$file" "$pair" "$lang" --jobs "$jobs" "$@"
    done
  done
done
