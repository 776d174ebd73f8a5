#!/usr/bin/env bash
# Writes resources/NOTICES.txt: the licence of every font and of the pronouncing
# dictionary that ship inside QUILLOX. Run again whenever a font or licence changes;
# a test checks that the notices still carry every licence text verbatim.
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources/NOTICES.txt
{
  echo "QUILLOX by Orvalle - third-party notices"
  echo
  echo "QUILLOX contains the typefaces and the pronouncing dictionary listed below."
  echo "Each is distributed under its own licence, reproduced in full."
  for family in Inter JetBrainsMono Michroma ChakraPetch VT323 ShareTechMono; do
    files=$(cd resources/fonts && ls "$family"-*.ttf | paste -sd, - | sed "s/,/, /g")
    echo
    echo "================================================================================"
    echo "Font: $family ($files)"
    echo "================================================================================"
    echo
    cat "resources/fonts/$family-OFL.txt"
  done
  echo
  echo "================================================================================"
  echo "The CMU Pronouncing Dictionary (cmudict.dict.gz)"
  echo "================================================================================"
  echo
  cat resources/cmudict/LICENSE
} > "$out"
echo "wrote $out"
