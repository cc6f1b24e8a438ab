#!/usr/bin/env bash
# The everyday-text table: every file of bench/everyday (see its README.md) typed in each pair of the model
# that has the file's language, in both installation orders. Prints kestrune-accuracy's line for each after
# the file's name: for text of one script the words the right-layout run changed and those the wrong-layout
# run left uncorrected; a Cyrillic file with Latin words in it is typed with --mixed, in its pair with
# English only, and gives the careful run's changed words and the forgetful run's (see accuracy.cpp).
#
#   bench/everyday-table.sh BUILD_DIR [JOBS [OPTION...]]
#
# BUILD_DIR is a build that made its model itself (one without sanitizers, e.g. build/model-host); JOBS is
# kestrune-accuracy's --jobs (3 unless told); the OPTIONs after it go to every run as they are, e.g.
# "--show 5" for the first wrong sentences of each line.
set -euo pipefail
shopt -s nullglob

# shellcheck source=bench/accuracy-lines.sh
source "$(dirname "${BASH_SOURCE[0]}")/accuracy-lines.sh"

if [ $# -lt 1 ]; then
  echo "usage: bench/everyday-table.sh BUILD_DIR [JOBS [OPTION...]]" >&2
  exit 2
fi
build=$1
jobs=${2:-3}
shift $(($# < 2 ? $# : 2))
accuracy=$build/bench/kestrune-accuracy
everyday=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/everyday

for pair in "${model_pairs[@]}"; do
  for lang in ${pair%-*} ${pair#*-}; do
    for file in "$everyday"/*-"$lang"-*.txt; do
      name=$(basename "$file" .txt)
      if [ "$lang" = en ] || ! grep -q '[A-Za-z]' "$file"; then
        accuracy_lines "$accuracy" "$name" "$file" "$pair" "$lang" --jobs "$jobs" "$@"
      elif [ "${pair#*-}" = en ]; then
        accuracy_lines "$accuracy" "$name" "$file" "$pair" "$lang" --mixed --jobs "$jobs" "$@"
      fi
    done
  done
done
