# shellcheck shell=bash
# Sourced by the table scripts: the model's language pairs, and kestrune-accuracy's lines for one file of
# sentences told after a label.

# shellcheck disable=SC2034 # read by the scripts that source this one
model_pairs=(ru-en uk-en be-en ru-uk)

# accuracy_lines ACCURACY LABEL FILE PAIR LANG OPTION...: types FILE, sentences of LANG, in PAIR with the
# OPTIONs, and prints each line of figures after LABEL.
accuracy_lines() {
  local accuracy=$1 label=$2 file=$3 pair=$4 lang=$5
  shift 5
  "$accuracy" --sentences "$file" --pair "$pair" --lang "$lang" "$@" | sed "s/^/$label /"
}
